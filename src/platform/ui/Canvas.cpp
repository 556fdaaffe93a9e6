/*
 * Root of a view tree: it sizes the canvas from the screen, updates and draws the views, and finds
 * the view under a point. Canvas units have their origin at the bottom left, while screen pixels
 * count from the top left, and ScaleFactor links the two. UpdateTree and SetScreenSize can raise
 * the redraw flags; Render draws the tree and then clears them through MarkDrawn.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {
namespace {

// Pushes and pops must mirror each other, or state leaks into sibling views. Alpha and scale cover
// the view and its subtree, while the clip is pushed after the view's own Draw and limits only its
// children.
void DrawTree(const View& view, UiRenderer& renderer)
{
    if (!view.IsActiveSelf() || view.IsDestroyed() || view.Alpha <= 0)
        return;
    renderer.PushAlpha(view.Alpha);
    const bool scaled = view.DrawScale() != Core::Vector2 { 1, 1 };
    if (scaled)
        renderer.PushScale(view.WorldPivot(), view.DrawScale());
    view.Draw(renderer);
    if (view.ClipChildren)
        renderer.PushClip(view.WorldRect());
    for (const auto& child : view.Children())
        DrawTree(*child, renderer);
    if (view.ClipChildren)
        renderer.PopClip();
    if (scaled)
        renderer.PopScale();
    renderer.PopAlpha();
}

// Children are tried last to first, the reverse of drawing, so the topmost view wins, and a parent
// is tried after them. Without ClipChildren a child can be hit outside its parent's rectangle.
// Turning BlocksRaycasts off hides the whole subtree from hits.
View* HitTest(const View& view, Core::Vector2 point)
{
    if (!view.IsActiveSelf() || view.IsDestroyed() || !view.BlocksRaycasts)
        return nullptr;
    if (view.ClipChildren && !view.WorldRect().Contains(point))
        return nullptr;
    const auto& children = view.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (View* hit = HitTest(**it, point))
            return hit;
    if (view.RaycastTarget && view.WorldRect().Contains(point))
        return const_cast<View*>(&view);
    return nullptr;
}

} // namespace

Canvas::Canvas()
    : View("Canvas")
{
    Transform.Stretch();
}

void Canvas::SetScreenSize(int widthPixels, int heightPixels)
{
    // A size of 0 would break the logarithms and divisions in the scale computation.
    widthPixels = std::max(widthPixels, 1);
    heightPixels = std::max(heightPixels, 1);
    if (widthPixels == _screenWidth && heightPixels == _screenHeight)
        return;
    _screenWidth = widthPixels;
    _screenHeight = heightPixels;
    MarkDirty();
}

float Canvas::ScaleFactor() const
{
    if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0)
        return 1;
    // Blending logarithms makes doubling and halving cancel out. With a 1920x1080 reference, a
    // 3840x1080 screen gives 1 and 0; a match of 0.5 yields 2^0.5, about 1.41, while a match of 0
    // follows the width and yields 2.
    const float logWidth = std::log2(static_cast<float>(_screenWidth) / ReferenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(_screenHeight) / ReferenceResolution.y);
    const float match = std::clamp(MatchWidthOrHeight, 0.f, 1.f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Core::Vector2 Canvas::CanvasSize() const
{
    const float scale = ScaleFactor();
    return { static_cast<float>(_screenWidth) / scale, static_cast<float>(_screenHeight) / scale };
}

Rect Canvas::RootRect() const
{
    const Core::Vector2 size = CanvasSize();
    return { 0, 0, size.x, size.y };
}

Core::Vector2 Canvas::ScreenToCanvas(Core::Vector2 pixelsTopLeft) const
{
    const float scale = ScaleFactor();
    // Flips y before scaling: on a 1080-pixel-high screen at scale 2, pixel y = 80 becomes 500.
    return { pixelsTopLeft.x / scale, (static_cast<float>(_screenHeight) - pixelsTopLeft.y) / scale };
}

Core::Vector2 Canvas::CanvasToScreen(Core::Vector2 canvas) const
{
    const float scale = ScaleFactor();
    return { canvas.x * scale, static_cast<float>(_screenHeight) - canvas.y * scale };
}

void Canvas::UpdateTree(double deltaSeconds)
{
    // Only ever sets the flag, so a change from an earlier update is kept until the canvas is
    // drawn.
    if (UpdateSubtree(deltaSeconds))
        _changed = true;
    FlushDestroyed();
}

void Canvas::Render(UiRenderer& renderer)
{
    renderer.Begin(ScaleFactor());
    DrawTree(*this, renderer);
    renderer.End();
    MarkDrawn();
}

void Canvas::MarkDrawn()
{
    _changed = false;
    _dirty = false;
}

bool Canvas::NeedsRedraw() const
{
    return _changed || _dirty;
}

View* Canvas::Raycast(Core::Vector2 canvasPoint) const
{
    return HitTest(*this, canvasPoint);
}

} // namespace Platform::Ui
