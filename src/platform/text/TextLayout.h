#pragma once

#include "platform/core/Math.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Texture.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Text {

class FontLibrary;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
// Overflow: one line per paragraph, running out of the box. Wrap: lines break at spaces (words longer
// than the box break anywhere) and may run below the box. Ellipsis: one line per paragraph, cut with
// "…" where it leaves the box. WrapEllipsis: wrapped, and the last line that fits ends with "…".
enum class Overflow { Overflow, Wrap, Ellipsis, WrapEllipsis };

struct TextStyle {
    std::string Font = "regular"; // "regular", "bold", "icons"
    float Size = 16; // em size in layout units
    HorizontalAlign HAlign = HorizontalAlign::Left;
    VerticalAlign VAlign = VerticalAlign::Middle;
    Overflow Wrap = Overflow::Wrap;
    float LineSpacing = 1.2f; // line advance as a multiple of Size
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct GlyphQuad {
    float X = 0, Y = 0, Width = 0, Height = 0; // box-local units, origin bottom-left
    Gfx::UvRect Uv;
};

struct TextLayout {
    std::vector<GlyphQuad> Glyphs;
    Gfx::TexturePtr Atlas; // nullptr when nothing is drawn
    float Width = 0, Height = 0; // extent of the laid-out text, units
    int LineCount = 0;
    bool Truncated = false; // an ellipsis replaced part of the text
};

// Shapes (HarfBuzz) and lays out text in a box, in units of the given pixel scale (pixels per unit).
// Glyphs are rasterised at FontLibrary::QuantisePixelSize(Size × pixelScale); "\n" starts a new line.
TextLayout Layout(
    FontLibrary& fonts, std::string_view utf8, const TextStyle& style, Core::Vector2 boxSize, float pixelScale);
// The same, refilling `out` so a caller that lays out often reuses its buffers.
void LayoutInto(TextLayout& out, FontLibrary& fonts, std::string_view utf8, const TextStyle& style,
    Core::Vector2 boxSize, float pixelScale);

// The size the text wants: its widest line and its height, wrapped at maxWidth when the style wraps.
Core::Vector2 Measure(FontLibrary& fonts, std::string_view utf8, const TextStyle& style, float pixelScale,
    float maxWidth = std::numeric_limits<float>::infinity());

} // namespace Platform::Text
