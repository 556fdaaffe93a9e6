#pragma once

#include "platform/core/Math.h"
#include "platform/gfx/Geometry.h"

namespace Platform::Camera {

// A 2D orthographic camera looking at the world plane, y up. The orthographic size is half the
// visible height in world units; the visible width follows the screen's aspect.
// Screen points are pixels of the drawable, origin top-left, y down.
class OrthographicCamera {
public:
    Core::Vector2 Position() const { return _position; }
    void SetPosition(Core::Vector2 position) { _position = position; }
    float OrthographicSize() const { return _orthographicSize; }
    // Sizes below a tiny positive value are raised to it, so conversions never divide by zero.
    void SetOrthographicSize(float size);

    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    // Sizes below 1 pixel count as 1.
    void SetScreenSize(int widthPixels, int heightPixels);
    float Aspect() const { return static_cast<float>(_screenWidth) / static_cast<float>(_screenHeight); }

    // Half the visible width and height, in world units.
    Core::Vector2 HalfExtents() const { return { _orthographicSize * Aspect(), _orthographicSize }; }

    Core::Vector2 WorldToScreen(Core::Vector2 world) const;
    Core::Vector2 ScreenToWorld(Core::Vector2 screen) const;
    // World to clip space, for the u_Matrix of a draw on the drawable.
    Gfx::Matrix4 ViewProjection() const;

private:
    Core::Vector2 _position { 0, 0 };
    float _orthographicSize = 5;
    int _screenWidth = 1080;
    int _screenHeight = 1920;
};

} // namespace Platform::Camera
