#pragma once

#include "platform/rx/Subject.h"
#include "platform/ui/Button.h"

namespace Game::Src::UI::Common {

// A button whose clicks count only when the press did not turn into a drag, so releasing a swipe
// that began on it (a carousel's arrow) does not click. Drags still go on to the views behind it.
class DragIgnoreButton : public Platform::Ui::Button {
public:
    explicit DragIgnoreButton(std::string name = "DragIgnoreButton");

    // The accepted clicks.
    Platform::Rx::Observable<Platform::Rx::Unit> OnClickStream() const { return _subject.AsObservable(); }

    bool OnPointerDown(const Platform::Ui::PointerEventData& data) override;
    bool OnBeginDrag(const Platform::Ui::PointerEventData& data) override;
    bool OnDrag(const Platform::Ui::PointerEventData& data) override;

protected:
    void Clicked() override;

private:
    bool _dragging = false;
    Platform::Rx::Subject<Platform::Rx::Unit> _subject;
};

} // namespace Game::Src::UI::Common
