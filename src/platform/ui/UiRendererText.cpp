/*
 * Draws laid-out text as one alpha-sampled quad per glyph, all sharing the layout's atlas texture
 * and a single colour.
 */
#include "platform/text/TextLayout.h"
#include "platform/ui/UiRenderer.h"

namespace Platform::Ui {

void UiRenderer::DrawGlyphs(const Text::TextLayout& layout, Rect box, Core::Color color, Core::Vector2 boxScale)
{
    UiQuad quad;
    quad.Texture = layout.Atlas;
    quad.Mode = UiQuad::Sampling::Alpha;
    quad.Colors = { color, color, color, color };
    for (const auto& glyph : layout.Glyphs) {
        // Scaling applies to the glyph offsets too, while the box corner stays unscaled.
        quad.Area = { box.X + glyph.X * boxScale.x, box.Y + glyph.Y * boxScale.y, glyph.Width * boxScale.x,
            glyph.Height * boxScale.y };
        quad.Uv = glyph.Uv;
        DrawQuad(quad);
    }
}

} // namespace Platform::Ui
