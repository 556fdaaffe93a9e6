#pragma once

#include "platform/input/PointerEvent.h"
#include "shell/ui/snap_list/IPointerState.h"

#include <vector>

namespace Game::Src::UI::SnapReusableScrollList {

// The pointer state the composition root keeps from the window's pointer events: feed every event
// with Process, and call EndFrame once the frame's views have run.
class PointerState : public IPointerState {
public:
    PointerState();

    void Process(const Platform::Input::PointerEvent& event);
    // Presses seen so far stop counting as "this frame".
    void EndFrame();

    Platform::Core::Vector2 MousePosition() const override { return _mousePosition; }
    bool MouseButtonHeld() const override { return _mouseHeld; }
    bool MouseButtonPressedThisFrame() const override { return _mousePressedThisFrame; }
    int TouchCount() const override { return static_cast<int>(_touches.size()); }
    Touch GetTouch(int index) const override { return _touches.at(index); }

private:
    Touch* FindTouch(int fingerId);

    Platform::Core::Vector2 _mousePosition;
    bool _mouseHeld = false;
    bool _mousePressedThisFrame = false;
    std::vector<Touch> _touches;
};

} // namespace Game::Src::UI::SnapReusableScrollList
