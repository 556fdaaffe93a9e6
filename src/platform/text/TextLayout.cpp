#include "platform/text/TextLayout.h"

#include "platform/text/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace Platform::Text {

namespace {

constexpr std::string_view EllipsisText = "\xE2\x80\xA6"; // "…"
constexpr std::string_view EllipsisFallback = "..."; // fonts without "…"

// A line: shaped glyphs [Begin, End) and an optional ellipsis after them. Widths in shaping pixels.
struct Line {
    int Begin = 0, End = 0;
    float Width = 0;
    bool Ellipsis = false;
};

// Shaped text broken into lines, in pixels of the size it was shaped at.
struct Lines {
    int PixelSize = 1;
    float UnitsPerPixel = 1;
    std::vector<ShapedGlyph> Glyphs;
    std::vector<Line> List;
    std::vector<ShapedGlyph> Ellipsis;
    float EllipsisWidth = 0;
};

bool Wraps(Overflow mode)
{
    return mode == Overflow::Wrap || mode == Overflow::WrapEllipsis;
}

float Advance(const Lines& lines, int begin, int end)
{
    float width = 0;
    for (int i = begin; i < end; ++i)
        width += lines.Glyphs[i].AdvanceX;
    return width;
}

// Width without the spaces that end the line.
float TrimmedWidth(const Lines& lines, const Line& line)
{
    int end = line.End;
    while (end > line.Begin && lines.Glyphs[end - 1].Space)
        --end;
    return Advance(lines, line.Begin, end);
}

// Appends one paragraph's glyphs (shaped already) as lines no wider than maxWidth.
void BreakParagraph(Lines& lines, int begin, int end, float maxWidth, Overflow mode)
{
    const bool wrap = Wraps(mode);
    int start = begin;
    while (true) {
        Line line { start, end };
        float x = 0;
        int lastSpace = -1;
        for (int i = start; i < end && wrap; ++i) {
            const float advance = lines.Glyphs[i].AdvanceX;
            if (lines.Glyphs[i].Space) {
                lastSpace = i; // spaces may hang past the edge
            } else if (x + advance > maxWidth && i > start) {
                line.End = lastSpace >= start ? lastSpace : i; // break at the last space, else inside the word
                break;
            }
            x += advance;
        }
        line.Width = TrimmedWidth(lines, line);
        lines.List.push_back(line);
        if (line.End >= end)
            return;
        start = line.End;
        while (start < end && lines.Glyphs[start].Space)
            ++start;
        if (start >= end)
            return;
    }
}

// Cuts the line so that it and an ellipsis fit maxWidth.
void AddEllipsis(Lines& lines, Line& line, float maxWidth)
{
    line.Ellipsis = true;
    while (line.End > line.Begin) {
        while (line.End > line.Begin && lines.Glyphs[line.End - 1].Space)
            --line.End;
        if (Advance(lines, line.Begin, line.End) + lines.EllipsisWidth <= maxWidth)
            break;
        --line.End;
    }
    line.Width = Advance(lines, line.Begin, line.End) + lines.EllipsisWidth;
}

void ShapeEllipsis(Lines& lines, FontLibrary& fonts, const std::string& font)
{
    const auto missing = [&lines] {
        return std::any_of(
            lines.Ellipsis.begin(), lines.Ellipsis.end(), [](const ShapedGlyph& g) { return g.GlyphIndex == 0; });
    };
    fonts.Shape(font, EllipsisText, lines.PixelSize, lines.Ellipsis);
    if (missing())
        fonts.Shape(font, EllipsisFallback, lines.PixelSize, lines.Ellipsis);
    if (missing()) // no dots at all (the icons font): the text is only cut
        lines.Ellipsis.clear();
    lines.EllipsisWidth = 0;
    for (const auto& g : lines.Ellipsis)
        lines.EllipsisWidth += g.AdvanceX;
}

void ApplyEllipsis(Lines& lines, const TextStyle& style, float maxWidth, float maxHeight)
{
    if (style.Wrap == Overflow::Ellipsis) {
        for (auto& line : lines.List)
            if (line.Width > maxWidth)
                AddEllipsis(lines, line, maxWidth);
    } else if (style.Wrap == Overflow::WrapEllipsis && std::isfinite(maxHeight)) {
        const float lineAdvance = static_cast<float>(lines.PixelSize) * style.LineSpacing;
        const float fit = std::max(1.f, std::floor((maxHeight + 1e-3f) / std::max(lineAdvance, 1e-3f)));
        if (static_cast<float>(lines.List.size()) > fit) { // compared as floats: a huge fit never overflows
            lines.List.resize(static_cast<std::size_t>(fit));
            AddEllipsis(lines, lines.List.back(), maxWidth);
        }
    }
}

// Shapes every paragraph and breaks it into lines for a box in units.
bool BuildLines(Lines& lines, FontLibrary& fonts, std::string_view utf8, const TextStyle& style, Core::Vector2 box,
    float pixelScale)
{
    lines.Glyphs.clear();
    lines.List.clear();
    if (!(style.Size > 0) || !(pixelScale > 0) || !fonts.HasFont(style.Font))
        return false;
    lines.PixelSize = FontLibrary::QuantisePixelSize(style.Size * pixelScale);
    lines.UnitsPerPixel = style.Size / static_cast<float>(lines.PixelSize);
    const float maxWidth = box.x / lines.UnitsPerPixel, maxHeight = box.y / lines.UnitsPerPixel;
    std::vector<ShapedGlyph> run;
    std::size_t offset = 0;
    while (offset <= utf8.size()) {
        const std::size_t newline = std::min(utf8.find('\n', offset), utf8.size());
        const std::string_view paragraph = utf8.substr(offset, newline - offset);
        fonts.Shape(style.Font, paragraph, lines.PixelSize, run);
        const int begin = static_cast<int>(lines.Glyphs.size());
        lines.Glyphs.insert(lines.Glyphs.end(), run.begin(), run.end());
        BreakParagraph(lines, begin, static_cast<int>(lines.Glyphs.size()), maxWidth, style.Wrap);
        offset = newline + 1;
    }
    if (style.Wrap == Overflow::Ellipsis || style.Wrap == Overflow::WrapEllipsis) {
        ShapeEllipsis(lines, fonts, style.Font);
        ApplyEllipsis(lines, style, maxWidth, maxHeight);
    }
    return true;
}

float LineAdvance(const Lines& lines, const TextStyle& style)
{
    return static_cast<float>(lines.PixelSize) * style.LineSpacing;
}

// Places the glyphs of one run at a pen position; quads in shaping pixels, uvs filled in later.
void EmitRun(TextLayout& out, std::vector<Gfx::PixelRect>& rects, FontLibrary& fonts, const std::string& font,
    int pixelSize, const ShapedGlyph* glyphs, int count, float& penX, float baseline)
{
    for (int i = 0; i < count; ++i) {
        const ShapedGlyph& shaped = glyphs[i];
        // Fonts without a space glyph (the icons font) would draw their missing-glyph box.
        const AtlasGlyph* glyph = shaped.Space ? nullptr : fonts.Glyph(font, shaped.GlyphIndex, pixelSize);
        if (glyph && glyph->Pixels.Width > 0) {
            const float x = std::round(penX + shaped.OffsetX) + static_cast<float>(glyph->BearingX);
            const float top = baseline + std::round(shaped.OffsetY) + static_cast<float>(glyph->BearingY);
            const auto w = static_cast<float>(glyph->Pixels.Width), h = static_cast<float>(glyph->Pixels.Height);
            out.Glyphs.push_back({ x, top - h, w, h, {} });
            rects.push_back(glyph->Pixels);
        }
        penX += shaped.AdvanceX;
    }
}

// Places every line in the box; false when the atlas began a new page meanwhile (the glyphs placed
// before it are on the old page, so their uvs are wrong).
bool Emit(TextLayout& out, const Lines& lines, FontLibrary& fonts, const TextStyle& style, Core::Vector2 box)
{
    std::vector<Gfx::PixelRect> rects;
    const std::uint64_t page = fonts.Atlas().Page();
    const float unit = lines.UnitsPerPixel;
    const float boxWidth = box.x / unit, boxHeight = box.y / unit;
    const float lineAdvance = LineAdvance(lines, style);
    const float blockHeight = lineAdvance * static_cast<float>(lines.List.size());
    const float blockTop = style.VAlign == VerticalAlign::Top ? boxHeight
        : style.VAlign == VerticalAlign::Bottom               ? blockHeight
                                                              : (boxHeight + blockHeight) / 2;
    const FaceMetrics metrics = fonts.Metrics(style.Font);
    const float ascent = metrics.Ascender * static_cast<float>(lines.PixelSize);
    const float fontHeight = (metrics.Ascender - metrics.Descender) * static_cast<float>(lines.PixelSize);
    float widest = 0;
    for (std::size_t i = 0; i < lines.List.size(); ++i) {
        const Line& line = lines.List[i];
        widest = std::max(widest, line.Width);
        const float slack = boxWidth - line.Width;
        float penX = std::round(style.HAlign == HorizontalAlign::Left ? 0.f
                : style.HAlign == HorizontalAlign::Right              ? slack
                                                                      : slack / 2);
        // The font's ascent-to-descent band sits in the middle of its line.
        const float baseline
            = std::round(blockTop - static_cast<float>(i) * lineAdvance - (lineAdvance - fontHeight) / 2 - ascent);
        EmitRun(out, rects, fonts, style.Font, lines.PixelSize, lines.Glyphs.data() + line.Begin, line.End - line.Begin,
            penX, baseline);
        if (line.Ellipsis)
            EmitRun(out, rects, fonts, style.Font, lines.PixelSize, lines.Ellipsis.data(),
                static_cast<int>(lines.Ellipsis.size()), penX, baseline);
    }
    // Uvs last: the page may have grown while glyphs were added.
    for (std::size_t i = 0; i < out.Glyphs.size(); ++i) {
        GlyphQuad& quad = out.Glyphs[i];
        quad = { quad.X * unit, quad.Y * unit, quad.Width * unit, quad.Height * unit, fonts.Atlas().Uv(rects[i]) };
    }
    out.Atlas = out.Glyphs.empty() ? nullptr : fonts.Atlas().Texture();
    out.Width = widest * unit;
    out.Height = blockHeight * unit;
    return fonts.Atlas().Page() == page;
}

} // namespace

void LayoutInto(TextLayout& out, FontLibrary& fonts, std::string_view utf8, const TextStyle& style,
    Core::Vector2 boxSize, float pixelScale)
{
    out.Glyphs.clear();
    out.Atlas = nullptr;
    out.Width = out.Height = 0;
    out.LineCount = 0;
    out.Truncated = false;
    Lines lines;
    if (!BuildLines(lines, fonts, utf8, style, boxSize, pixelScale))
        return;
    out.LineCount = static_cast<int>(lines.List.size());
    out.Truncated = std::any_of(lines.List.begin(), lines.List.end(), [](const Line& l) { return l.Ellipsis; });
    // One retry: on a fresh page every glyph of one text fits (the atlas holds far more than a screen).
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.Glyphs.clear();
        if (Emit(out, lines, fonts, style, boxSize))
            return;
    }
}

TextLayout Layout(
    FontLibrary& fonts, std::string_view utf8, const TextStyle& style, Core::Vector2 boxSize, float pixelScale)
{
    TextLayout layout;
    LayoutInto(layout, fonts, utf8, style, boxSize, pixelScale);
    return layout;
}

Core::Vector2 Measure(
    FontLibrary& fonts, std::string_view utf8, const TextStyle& style, float pixelScale, float maxWidth)
{
    Lines lines;
    const Core::Vector2 box { maxWidth, std::numeric_limits<float>::infinity() };
    if (!BuildLines(lines, fonts, utf8, style, box, pixelScale))
        return {};
    float widest = 0;
    for (const auto& line : lines.List)
        widest = std::max(widest, line.Width);
    const float height = LineAdvance(lines, style) * static_cast<float>(lines.List.size());
    return { widest * lines.UnitsPerPixel, height * lines.UnitsPerPixel };
}

} // namespace Platform::Text
