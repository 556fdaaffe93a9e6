#pragma once

#include "palettes/ui/controls/DragableView.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shell/ui/navigation/HwButtonManager.h"
#include "shell/ui/theme/Theme.h"
#include "variables/TypedVariables.h"

#include <functional>
#include <string>

namespace Game::Src::Palettes::UI {

// A panel that slides up from the bottom edge over a dimmed screen. The dimmed area, the close
// button, the back button and a swipe down close it; a shorter swipe lets it spring back.
class BottomSheet : public Platform::Ui::View {
public:
    struct Dependencies {
        Platform::Tween::TweenManager& Tweens;
        const Game::Src::UI::Theme& Theme;
        Game::Src::UI::Common::HwButtonManager& HwButtons;
        const Game::Src::UI::SnapReusableScrollList::IPointerState& Pointer;
        const Platform::Text::Localization& Localization;
        // True exactly while the sheet is shown (may be null).
        Brelk::Variables::BoolVariable* IsDisplayed = nullptr;
        float CloseDistance = 100; // canvas units of a swipe down that close
        float RestOffset = -12; // the panel's bottom edge when shown, canvas units
    };

    static constexpr double SlideSeconds = 0.3;

    BottomSheet(Dependencies dependencies, std::string name, const std::string& titleTerm);
    ~BottomSheet() override;

    void Show();
    void Hide();
    bool IsShown() const { return _shown; }
    // A close asked for by the user (dimmed area, close button, back, swipe): Hide unless replaced.
    std::function<void()> OnCancel;

    // Where the sheet's own content goes, under the title row.
    Platform::Ui::View& Body() { return *_body; }
    Platform::Ui::Image& Panel() { return *_panel; }
    Platform::Ui::Button& CloseButton() { return *_close; }
    Platform::Ui::Label& Title() { return *_title; }
    DragableView& Dragable() { return *_drag; }
    // The body's height; the panel adds its title row and padding.
    void SetBodyHeight(float height, bool animated);
    float PanelHeight() const;

protected:
    virtual void OnShowing() { }
    virtual void OnHiding() { }
    const Dependencies& Deps() const { return _d; }

private:
    float ScaleFactor() const;
    void Cancel();
    void MovePanel(float y, Platform::Tween::Ease ease);
    void OnDragMoved(float pixels);
    void OnDragFinished(float pixels);

    Dependencies _d;
    Platform::Ui::Button* _scrim = nullptr;
    Platform::Ui::Image* _panel = nullptr;
    Platform::Ui::View* _body = nullptr;
    Platform::Ui::Button* _close = nullptr;
    Platform::Ui::Label* _title = nullptr;
    DragableView* _drag = nullptr;
    Platform::Tween::Tween _animation;
    bool _shown = false;
    Platform::Rx::DisposableBag _bag;
};

} // namespace Game::Src::Palettes::UI
