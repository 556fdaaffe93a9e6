/*
 * Converts between world units and drawable pixels through a normalised position in the view,
 * where 0 to 1 spans the visible rect. Both directions and the projection matrix start from the
 * same half extents, so drawing and picking agree. The setters keep sizes above zero because the
 * conversions divide by them.
 */
#include "platform/camera/OrthographicCamera.h"

#include <algorithm>

namespace Platform::Camera {

namespace {
constexpr float SmallestSize = 1e-4f;
}

void OrthographicCamera::SetOrthographicSize(float size)
{
    _orthographicSize = std::max(size, SmallestSize);
}

void OrthographicCamera::SetScreenSize(int widthPixels, int heightPixels)
{
    _screenWidth = std::max(widthPixels, 1);
    _screenHeight = std::max(heightPixels, 1);
}

Core::Vector2 OrthographicCamera::WorldToScreen(Core::Vector2 world) const
{
    const Core::Vector2 half = HalfExtents();
    const float u = (world.x - _position.x) / (2.f * half.x) + 0.5f;
    const float v = (world.y - _position.y) / (2.f * half.y) + 0.5f;
    // The flip of v turns y up into y down: with size 5 and the camera at 0, world y 5 gives v = 1
    // and screen y 0.
    return { u * static_cast<float>(_screenWidth), (1.f - v) * static_cast<float>(_screenHeight) };
}

Core::Vector2 OrthographicCamera::ScreenToWorld(Core::Vector2 screen) const
{
    const Core::Vector2 half = HalfExtents();
    const float u = screen.x / static_cast<float>(_screenWidth);
    const float v = 1.f - screen.y / static_cast<float>(_screenHeight);
    return { _position.x + (u - 0.5f) * 2.f * half.x, _position.y + (v - 0.5f) * 2.f * half.y };
}

Gfx::Matrix4 OrthographicCamera::ViewProjection() const
{
    const Core::Vector2 half = HalfExtents();
    return Gfx::Matrix4::Ortho(_position.x - half.x, _position.x + half.x, _position.y - half.y, _position.y + half.y);
}

} // namespace Platform::Camera
