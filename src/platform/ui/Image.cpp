/*
 * Draws an image by turning its fields into one quad in world space, or into up to nine when a
 * sprite has nine-slice borders. Nine-slicing takes precedence over aspect fitting, and both need
 * a sprite. Sizes given in canvas units are multiplied by the world scale before they reach the
 * renderer. Separately, a snapshot of the visual fields is compared on each poll to tell whether a
 * redraw is needed.
 */
#include "platform/ui/Image.h"

#include "platform/ui/UiRenderer.h"

#include <algorithm>

namespace Platform::Ui {
namespace {

bool SameUv(const Gfx::UvRect& a, const Gfx::UvRect& b)
{
    return a.U0 == b.U0 && a.V0 == b.V0 && a.U1 == b.U1 && a.V1 == b.V1;
}

Core::Color Multiply(Core::Color a, Core::Color b)
{
    return { a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a };
}

// The largest rect of the sprite's aspect that fits in `area`, centred.
Rect FitAspect(const Rect& area, const Gfx::Texture& sprite, const Gfx::UvRect& uv)
{
    // The uv rect may cover part of the texture or be flipped, hence the absolute extent. A 200 by
    // 100 sprite in a 100 by 100 area gets scale 0.5, so it is drawn 100 by 50, moved up by 25.
    const float spriteWidth = static_cast<float>(sprite.Width()) * std::abs(uv.U1 - uv.U0);
    const float spriteHeight = static_cast<float>(sprite.Height()) * std::abs(uv.V1 - uv.V0);
    // An empty sprite or area has no aspect to keep, and this also avoids dividing by zero.
    if (spriteWidth <= 0 || spriteHeight <= 0 || area.Width <= 0 || area.Height <= 0)
        return area;
    const float scale = std::min(area.Width / spriteWidth, area.Height / spriteHeight);
    const float width = spriteWidth * scale, height = spriteHeight * scale;
    return { area.X + (area.Width - width) / 2, area.Y + (area.Height - height) / 2, width, height };
}

// Nine quads: corners keep their size (shrunk together when the rect is too small), edges stretch
// along one axis, the centre along both.
void DrawNineSlice(UiRenderer& renderer, UiQuad quad, const Image::Border& border, Core::Vector2 worldScale)
{
    // The caller must have set a texture.
    const Gfx::Texture& sprite = *quad.Texture;
    const Rect area = quad.Area;
    const Gfx::UvRect uv = quad.Uv;
    float left = border.Left * worldScale.x, right = border.Right * worldScale.x;
    float bottom = border.Bottom * worldScale.y, top = border.Top * worldScale.y;
    // Each axis shrinks on its own. Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20
    // each, leaving no centre column. The uvs below keep the full border, so a corner is squeezed,
    // not cropped.
    const float fitX = left + right > area.Width && left + right > 0 ? area.Width / (left + right) : 1;
    const float fitY = bottom + top > area.Height && bottom + top > 0 ? area.Height / (bottom + top) : 1;
    left *= fitX, right *= fitX, bottom *= fitY, top *= fitY;
    const float du = (uv.U1 - uv.U0) / static_cast<float>(sprite.Width());
    const float dv = (uv.V1 - uv.V0) / static_cast<float>(sprite.Height());
    const float xs[4] = { area.X, area.X + left, area.X + area.Width - right, area.X + area.Width };
    const float ys[4] = { area.Y, area.Y + bottom, area.Y + area.Height - top, area.Y + area.Height };
    const float us[4] = { uv.U0, uv.U0 + border.Left * du, uv.U1 - border.Right * du, uv.U1 };
    const float vs[4] = { uv.V0, uv.V0 + border.Bottom * dv, uv.V1 - border.Top * dv, uv.V1 };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Skips strips without area, such as those of a zero border or a squeezed-out centre.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row])
                continue;
            // Only area and uv change per piece. Rotation and the shared pivot stay, so the nine
            // pieces turn as one shape.
            quad.Area = { xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row] };
            quad.Uv = { us[col], vs[row], us[col + 1], vs[row + 1] };
            renderer.DrawQuad(quad);
        }
}

} // namespace

Image::Image(std::string name)
    : View(std::move(name))
{
    // Makes an image stop presses from reaching what lies beneath it, unless the owner turns this
    // off.
    RaycastTarget = true;
}

// Colours, material and outline are left at their defaults for the caller to fill in. A
// nine-sliced image gives its whole rect. The geometry must stay in step with Draw, or effects
// will not line up with the image.
UiQuad Image::ShapeQuad() const
{
    UiQuad quad;
    quad.Area = WorldRect();
    quad.Rotation = Transform.Rotation;
    quad.Pivot = WorldPivot();
    quad.Texture = Sprite;
    quad.Uv = Uv;
    const Core::Vector2 worldScale = WorldScale();
    // The smaller axis decides, and the sign is dropped so that mirrored views work: radius 8 at
    // scale (-2, 1) stays 8.
    quad.CornerRadius = CornerRadius * std::min(std::abs(worldScale.x), std::abs(worldScale.y));
    if (Sprite && PreserveAspect && !NineSlice)
        quad.Area = FitAspect(quad.Area, *Sprite, Uv);
    return quad;
}

void Image::Draw(UiRenderer& renderer) const
{
    const Core::Vector2 worldScale = WorldScale();
    UiQuad quad;
    quad.Area = WorldRect();
    quad.Rotation = Transform.Rotation;
    quad.Pivot = WorldPivot();
    quad.Texture = Sprite;
    quad.Uv = Uv;
    quad.Material = CustomMaterial.get();
    const Core::Color color = EffectiveColor();
    if (TwoColorGradient) {
        // The gradient is multiplied by the effective colour, so tints and fades apply to it too.
        const Core::Color from = Multiply(TwoColorGradient->From, color), to = Multiply(TwoColorGradient->To, color);
        // Corners run bottom-left, bottom-right, top-right, top-left, so From fills the first two
        // when vertical and the first and last when horizontal.
        if (TwoColorGradient->Dir == Gradient::Direction::Vertical)
            quad.Colors = { from, from, to, to };
        else
            quad.Colors = { from, to, to, from };
    } else {
        quad.Colors = { color, color, color, color };
    }
    const float unit = std::min(std::abs(worldScale.x), std::abs(worldScale.y));
    quad.CornerRadius = CornerRadius * unit;
    if (Outline) {
        quad.OutlineWidth = Outline->Width * unit;
        quad.OutlineColor = Outline->Color;
    }
    if (Sprite && NineSlice) {
        DrawNineSlice(renderer, quad, *NineSlice, worldScale);
        return;
    }
    if (Sprite && PreserveAspect)
        quad.Area = FitAspect(quad.Area, *Sprite, Uv);
    renderer.DrawQuad(quad);
}

// The base poll runs first and unconditionally, so its own tracking stays current. Sprite and
// material are compared by address only and the snapshot does not own them. Color is compared, not
// EffectiveColor, so a subclass whose tint changes has to report that itself.
bool Image::PollVisualChange()
{
    bool changed = View::PollVisualChange();
    Seen now { Color, Sprite.get(), Uv, CornerRadius, NineSlice, PreserveAspect, CustomMaterial.get(), TwoColorGradient,
        Outline };
    const bool same = now.Color == _seen.Color && now.Sprite == _seen.Sprite && SameUv(now.Uv, _seen.Uv)
        && now.CornerRadius == _seen.CornerRadius && now.NineSlice == _seen.NineSlice
        && now.PreserveAspect == _seen.PreserveAspect && now.CustomMaterial == _seen.CustomMaterial
        && now.TwoColorGradient == _seen.TwoColorGradient && now.Outline == _seen.Outline;
    if (!same) {
        _seen = now;
        changed = true;
    }
    return changed;
}

} // namespace Platform::Ui
