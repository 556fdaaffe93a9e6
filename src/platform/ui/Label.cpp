#include "platform/ui/Label.h"

#include "platform/text/FontLibrary.h"
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {

namespace {
// Scale animations (a popping window, a pressed button) would otherwise rasterise the text at every
// size they pass through. Powers of two at or above the drawn scale keep it sharp with few sizes.
float RasterScale(Core::Vector2 worldScale)
{
    const float scale = std::max(std::abs(worldScale.x), std::abs(worldScale.y));
    if (!(scale > 0.125f))
        return 0.125f;
    return std::exp2(std::ceil(std::log2(scale) - 1e-4f));
}
// Glyph quads turned about the pivot, as images are.
void DrawTurned(UiRenderer& renderer, const Text::TextLayout& layout, Rect area, Core::Color color, Core::Vector2 scale,
    float rotation, Core::Vector2 pivot)
{
    UiQuad quad;
    quad.Texture = layout.Atlas;
    quad.Mode = UiQuad::Sampling::Alpha;
    quad.Colors = { color, color, color, color };
    quad.Rotation = rotation;
    quad.Pivot = pivot;
    for (const auto& glyph : layout.Glyphs) {
        quad.Area
            = { area.X + glyph.X * scale.x, area.Y + glyph.Y * scale.y, glyph.Width * scale.x, glyph.Height * scale.y };
        quad.Uv = glyph.Uv;
        renderer.DrawQuad(quad);
    }
}
} // namespace

Label::Label(std::string name)
    : View(std::move(name))
{
}

void Label::RefreshTranslation() const
{
    const std::uint64_t revision = Localization->Revision();
    if (_translatedFrom == Localization && _translatedRevision == revision && _translatedTerm == LocalizedTerm)
        return;
    _translated = Localization->Translate(LocalizedTerm);
    _translatedTerm = LocalizedTerm;
    _translatedFrom = Localization;
    _translatedRevision = revision;
}

const std::string& Label::ShownText() const
{
    if (LocalizedTerm.empty() || !Localization)
        return Text;
    RefreshTranslation();
    return _translated;
}

Core::Vector2 Label::PreferredSize(Text::FontLibrary& fonts, float pixelScale, float maxWidth) const
{
    return Text::Measure(fonts, ShownText(), Style, pixelScale, maxWidth);
}

bool Label::KeyMatches(const std::string& text, Core::Vector2 box, int pixelSize) const
{
    return _key.Valid && _key.PixelSize == pixelSize && _key.Box == box && _key.Style == Style && _key.Text == text;
}

void Label::Draw(UiRenderer& renderer) const
{
    const std::string& text = ShownText();
    const Core::Vector2 scale = WorldScale();
    const float pixelScale = renderer.ScaleFactor() * RasterScale(scale);
    const Core::Vector2 box = Size();
    const int pixelSize = Text::FontLibrary::QuantisePixelSize(Style.Size * pixelScale);
    Text::FontLibrary& fonts = renderer.Fonts();
    // A layout on an older atlas page still draws, but laying out again keeps every label on the
    // current page, so they batch together and old pages can be freed.
    const bool staleAtlas = _layout.Atlas && _layout.Atlas != fonts.Atlas().Texture();
    if (!KeyMatches(text, box, pixelSize) || staleAtlas) {
        Text::LayoutInto(_layout, fonts, text, Style, box, pixelScale);
        _key.Text = text;
        _key.Style = Style;
        _key.Box = box;
        _key.PixelSize = pixelSize;
        _key.Valid = true;
        ++_layoutCount;
    }
    if (_layout.Glyphs.empty())
        return;
    if (Transform.Rotation == 0) {
        renderer.DrawGlyphs(_layout, WorldRect(), Color, scale);
        return;
    }
    DrawTurned(renderer, _layout, WorldRect(), Color, scale, Transform.Rotation, WorldPivot());
}

bool Label::PollVisualChange()
{
    bool changed = View::PollVisualChange();
    const auto update = [&changed](auto& seen, const auto& now) {
        if (seen == now)
            return;
        seen = now;
        changed = true;
    };
    update(_seenText, Text);
    update(_seenTerm, LocalizedTerm);
    update(_seenStyle, Style);
    update(_seenColor, Color);
    update(_seenLocalization, Localization);
    update(_seenRevision, Localization ? Localization->Revision() : 0);
    return changed;
}

} // namespace Platform::Ui
