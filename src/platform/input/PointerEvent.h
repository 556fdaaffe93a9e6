#pragma once

#include "platform/core/Math.h"

namespace Platform::Input {

// Screen pixels of the app's drawable, origin top-left, y down (as SDL and the script use).
struct PointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    Phase Kind;
    int PointerId; // -1 the mouse (one finger); 0,1,2… touch fingers
    Core::Vector2 Position; // pixels, top-left origin
};

struct WheelEvent {
    Core::Vector2 Position;
    float Delta; // > 0: wheel up / pinch out = zoom in
};

struct PinchEvent {
    Core::Vector2 Center;
    float Scale; // trackpad pinch: > 1 zooms in
};

} // namespace Platform::Input
