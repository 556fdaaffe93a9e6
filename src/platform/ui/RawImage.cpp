/*
 * Draws the texture as one quad in a single colour, and finds changes to its public fields by
 * comparing them with the values kept from the last poll.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/UiRenderer.h"

namespace Platform::Ui {

RawImage::RawImage(std::string name)
    : View(std::move(name))
{
}

void RawImage::Draw(UiRenderer& renderer) const
{
    if (!Texture)
        return;
    UiQuad quad;
    quad.Area = WorldRect();
    quad.Rotation = Transform.Rotation;
    quad.Pivot = WorldPivot();
    quad.Texture = Texture;
    quad.Uv = Uv;
    quad.Colors = { Color, Color, Color, Color };
    renderer.DrawQuad(quad);
}

bool RawImage::PollVisualChange()
{
    // Called first and unconditionally, so the base's own check runs even when the image's fields
    // differ.
    bool changed = View::PollVisualChange();
    const bool same = Texture.get() == _seenTexture && Uv.U0 == _seenUv.U0 && Uv.V0 == _seenUv.V0 && Uv.U1 == _seenUv.U1
        && Uv.V1 == _seenUv.V1 && Color == _seenColor;
    if (!same) {
        _seenTexture = Texture.get();
        _seenUv = Uv;
        _seenColor = Color;
        changed = true;
    }
    return changed;
}

} // namespace Platform::Ui
