#pragma once

#include "platform/core/Math.h"

namespace Game::Src::UI::SnapReusableScrollList {

// Raw pointer state of the current frame, for controls that read input themselves instead of
// through the UI event system. Positions are screen pixels of the drawable, origin top-left.
class IPointerState {
public:
    struct Touch {
        int FingerId = 0;
        Platform::Core::Vector2 Position;
        bool BeganThisFrame = false;
    };

    virtual ~IPointerState() = default;

    virtual Platform::Core::Vector2 MousePosition() const = 0;
    // The primary mouse button is down now.
    virtual bool MouseButtonHeld() const = 0;
    // The primary mouse button went down in this frame.
    virtual bool MouseButtonPressedThisFrame() const = 0;
    // Fingers on the screen now, in the order they touched.
    virtual int TouchCount() const = 0;
    virtual Touch GetTouch(int index) const = 0;
};

} // namespace Game::Src::UI::SnapReusableScrollList
