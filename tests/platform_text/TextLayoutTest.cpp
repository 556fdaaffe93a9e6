/*
 * Lays out short strings with the app's real fonts and checks line counts, widths, positions and
 * glyphs. Where a box has to hold just one word, the word is measured first, so the tests do not
 * depend on written-down glyph widths. The fixture supplies a style of 20 units, whose lines are
 * 24 units high at the default spacing, and helpers that measure text and recognise a glyph by its
 * place in the atlas. Y grows upwards in a layout, so the first line has the largest Y.
 */
#include "TextTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Text;
using Tintara::Testing::Bounds;
using Tintara::Testing::FontFolder;
using Tintara::Testing::InkBounds;

// Holds one FontLibrary for the length of a test, so all its layouts take glyphs from the same
// atlas and their uvs can be compared.
class TextLayoutTest : public ::testing::Test {
protected:
    static TextStyle Style(Overflow wrap = Overflow::Wrap, HorizontalAlign h = HorizontalAlign::Left,
        VerticalAlign v = VerticalAlign::Middle)
    {
        TextStyle style;
        style.Size = 20;
        style.Wrap = wrap;
        style.HAlign = h;
        style.VAlign = v;
        return style;
    }
    // Measured in Overflow mode, so neither wrapping nor cutting shortens the width.
    float WidthOf(std::string_view text) { return Measure(_fonts, text, Style(Overflow::Overflow), 1).x; }
    // The glyph quad a text of one glyph lays out to (for recognising "…").
    GlyphQuad Single(std::string_view text)
    {
        const TextLayout layout = Layout(_fonts, text, Style(Overflow::Overflow), { 500, 100 }, 1);
        EXPECT_EQ(layout.Glyphs.size(), 1u);
        // The EXPECT above does not end the function, so an empty layout is handled here instead
        // of calling front() on an empty vector.
        return layout.Glyphs.empty() ? GlyphQuad {} : layout.Glyphs.front();
    }
    static bool SameGlyph(const GlyphQuad& a, const GlyphQuad& b)
    {
        // Position is left out, since the same glyph can stand anywhere in a box. Uvs are
        // fractions of the atlas size, so the exact comparison works only if the atlas has not
        // grown between the two layouts.
        return a.Width == b.Width && a.Height == b.Height && a.Uv.U0 == b.Uv.U0 && a.Uv.V0 == b.Uv.V0;
    }

    FontLibrary _fonts { FontFolder() };
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords)
{
    const float hello = WidthOf("Hello");
    // Four units more than the wider word: either word fits on a line, but both together do not.
    const float word = std::max(hello, WidthOf("world")) + 4;
    struct Case {
        const char* Text;
        Overflow Mode;
        float BoxWidth;
        int Lines;
    };
    // In Overflow mode only a newline starts a new line, whatever the box width. An empty line
    // counts too, so "Hello\n\nworld" has three.
    const Case cases[] = {
        { "Hello world", Overflow::Wrap, 1000, 1 }, { "Hello world", Overflow::Wrap, word, 2 },
        { "Hello     world", Overflow::Wrap, word, 2 }, // the run of spaces goes with the break
        { "Hello world again", Overflow::Wrap, word, 3 },
        { "Supercalifragilistic", Overflow::Wrap, hello, 4 }, // no space: the word breaks inside
        { "Hello world", Overflow::Overflow, hello, 1 }, { "Hello\nworld", Overflow::Overflow, 1000, 2 },
        { "Hello\n\nworld", Overflow::Wrap, 1000, 3 },
        { "W", Overflow::Wrap, 1, 1 }, // a box narrower than one glyph still shows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const TextLayout layout = Layout(_fonts, c.Text, Style(c.Mode), { c.BoxWidth, 200 }, 1);
        EXPECT_EQ(layout.LineCount, c.Lines);
        // Leaves out the 1-unit box, where the "W" has to stick out.
        if (c.Mode == Overflow::Wrap && c.BoxWidth > 20) {
            EXPECT_LE(InkBounds(layout).MaxX, c.BoxWidth + 1.f);
        }
        // Lines times size times the default spacing of 1.2: two lines of 20-unit text take 48
        // units, whatever is drawn on them.
        EXPECT_NEAR(layout.Height, static_cast<float>(c.Lines) * 20 * 1.2f, 0.01f);
    }
}

TEST_F(TextLayoutTest, WrappedLinesStartAtTheWordNotAtASpace)
{
    const float hello = WidthOf("Hello"), world = WidthOf("world");
    const float box = std::max(hello, world) + 4;
    const TextLayout wrapped = Layout(_fonts, "Hello     world", Style(), { box, 200 }, 1);
    const TextLayout word = Layout(_fonts, "world", Style(), { box, 200 }, 1);
    ASSERT_EQ(wrapped.Glyphs.size(), 10u); // spaces draw nothing
    ASSERT_EQ(word.Glyphs.size(), 5u);
    // Glyph 5 is the "w". A space carried over to the second line would push it to the right of
    // where "world" starts on its own.
    EXPECT_FLOAT_EQ(wrapped.Glyphs[5].X, word.Glyphs[0].X);
    // The width is that of the widest line, without the spaces dropped at the break.
    EXPECT_FLOAT_EQ(wrapped.Width, std::max(hello, world));
}

TEST_F(TextLayoutTest, EllipsisCutsWhatLeavesTheBox)
{
    const GlyphQuad ellipsis = Single("\xE2\x80\xA6");
    const char* longText = "The quick brown fox jumps over the lazy dog";
    struct Case {
        const char* Text;
        Overflow Mode;
        Platform::Core::Vector2 Box;
        bool Truncated;
        int Lines;
    };
    // A line takes 24 units, so a height of 2 * 24 + 1 holds two lines but not a third. Plain
    // Ellipsis keeps to one line even where the box has room for more.
    const Case cases[] = {
        { longText, Overflow::Ellipsis, { 120, 100 }, true, 1 }, { "Fox", Overflow::Ellipsis, { 120, 100 }, false, 1 },
        { longText, Overflow::WrapEllipsis, { 120, 2 * 24 + 1 }, true, 2 },
        { longText, Overflow::WrapEllipsis, { 120, 5 }, true, 1 }, // even a low box shows one line
        { "The quick", Overflow::WrapEllipsis, { 120, 2 * 24 + 1 }, false, 1 },
        { longText, Overflow::Ellipsis, { 4, 100 }, true, 1 }, // only the ellipsis is left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Text << " in " << c.Box.x << "x" << c.Box.y);
        const TextLayout layout = Layout(_fonts, c.Text, Style(c.Mode), c.Box, 1);
        EXPECT_EQ(layout.Truncated, c.Truncated);
        EXPECT_EQ(layout.LineCount, c.Lines);
        ASSERT_FALSE(layout.Glyphs.empty());
        // The last glyph must be the ellipsis exactly when the text was cut; a text that fits ends
        // in its own letter.
        EXPECT_EQ(SameGlyph(layout.Glyphs.back(), ellipsis), c.Truncated);
        // The 4-unit box is left out because the ellipsis is shown there even if it does not fit.
        if (c.Truncated && c.Box.x > 20) {
            EXPECT_LE(InkBounds(layout).MaxX, c.Box.x + 1.f);
        }
    }
}

TEST_F(TextLayoutTest, EllipsisInAFontWithoutItUsesDots)
{
    TextStyle style = Style(Overflow::Ellipsis);
    style.Font = "icons";
    const TextLayout layout = Layout(_fonts, "home home home home", style, { 50, 40 }, 1);
    EXPECT_TRUE(layout.Truncated);
    // Whatever replaces the ellipsis counts towards the width as well, so the text has to be cut
    // far enough to make room for it.
    EXPECT_LE(layout.Width, 50.f);
}

TEST_F(TextLayoutTest, AlignsInTheBox)
{
    const Platform::Core::Vector2 box { 200, 100 };
    for (auto h : { HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right })
        for (auto v : { VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom }) {
            SCOPED_TRACE(testing::Message() << "h " << static_cast<int>(h) << " v " << static_cast<int>(v));
            const Bounds ink = InkBounds(Layout(_fonts, "HH", Style(Overflow::Wrap, h, v), box, 1));
            // Picks the part of the ink that the alignment pins down: the left edge, the right
            // edge or the centre.
            const float x = h == HorizontalAlign::Left ? ink.MinX
                : h == HorizontalAlign::Right          ? ink.MaxX
                                                       : ink.CenterX();
            const float expectedX = h == HorizontalAlign::Left ? 0 : h == HorizontalAlign::Right ? box.x : box.x / 2;
            EXPECT_NEAR(x, expectedX, 3);
            // Capitals of 20-unit text in a 24-unit line.
            const float y = v == VerticalAlign::Top ? ink.MaxY : v == VerticalAlign::Bottom ? ink.MinY : ink.CenterY();
            // The line leaves about 5.5 units above the capitals and 4.5 below, which makes them
            // 24 - 5.5 - 4.5 = 14 units tall. At the top of the 100-unit box their upper edge is
            // therefore expected at 94.5.
            const float expectedY = v == VerticalAlign::Top ? box.y - 5.5f
                : v == VerticalAlign::Bottom                ? 4.5f
                                                            : box.y / 2;
            EXPECT_NEAR(y, expectedY, 2);
        }
}

TEST_F(TextLayoutTest, LineSpacingSetsTheDistanceBetweenLines)
{
    for (float spacing : { 1.f, 1.2f, 2.f }) {
        TextStyle style = Style();
        style.LineSpacing = spacing;
        const TextLayout layout = Layout(_fonts, "H\nH\nH", style, { 100, 100 }, 1);
        ASSERT_EQ(layout.Glyphs.size(), 3u);
        // The upper line has the larger Y, so the difference is positive: 24 units at a spacing of
        // 1.2.
        EXPECT_NEAR(layout.Glyphs[0].Y - layout.Glyphs[1].Y, 20 * spacing, 1.f) << spacing;
        EXPECT_NEAR(layout.Glyphs[1].Y - layout.Glyphs[2].Y, 20 * spacing, 1.f) << spacing;
        EXPECT_FLOAT_EQ(layout.Height, 3 * 20 * spacing);
    }
}

// Glyphs are rasterised at the pixels they cover, while the layout in units stays the same.
TEST_F(TextLayoutTest, PixelScaleSetsRasterSizeNotLayoutSize)
{
    const TextLayout one = Layout(_fonts, "Tintara", Style(), { 300, 50 }, 1);
    const TextLayout three = Layout(_fonts, "Tintara", Style(), { 300, 50 }, 3);
    // Allows a small difference between raster sizes; a layout that wrongly grew with the scale
    // would be three times as wide.
    EXPECT_NEAR(three.Width, one.Width, one.Width * 0.03f);
    ASSERT_EQ(one.Glyphs.size(), three.Glyphs.size());
    // Read after the second layout, because that layout's uvs are fractions of the size the atlas
    // has by then, and new glyphs may have made it grow.
    const auto atlasWidth = static_cast<float>(_fonts.Atlas().Width());
    for (const GlyphQuad& g : three.Glyphs)
        EXPECT_NEAR(g.Width * 3, (g.Uv.U1 - g.Uv.U0) * atlasWidth, 0.01f); // one texel per screen pixel
}

TEST_F(TextLayoutTest, MeasureMatchesLayout)
{
    const char* text = "Continue your last work or start over?";
    for (Overflow mode : { Overflow::Overflow, Overflow::Wrap })
        for (float width : { 80.f, 150.f, 1000.f }) {
            // The last argument is the width to wrap at. The layout box is 1000 units high, so its
            // height does not affect the comparison.
            const Platform::Core::Vector2 size = Measure(_fonts, text, Style(mode), 2, width);
            const TextLayout layout = Layout(_fonts, text, Style(mode), { width, 1000 }, 2);
            EXPECT_FLOAT_EQ(size.x, layout.Width) << width;
            EXPECT_FLOAT_EQ(size.y, layout.Height) << width;
        }
    // Without a width Measure does not wrap, even though the style asks for it, so the text
    // measures as a single line.
    EXPECT_FLOAT_EQ(Measure(_fonts, "Hello world", Style(), 1).x, WidthOf("Hello world"));
}

TEST_F(TextLayoutTest, EmptyAndDegenerateInputLaysOutNothing)
{
    struct Case {
        const char* Text;
        float Size;
        float Scale;
    };
    for (const Case c : { Case { "", 20, 1 }, Case { "   ", 20, 1 }, Case { "Hi", 0, 1 }, Case { "Hi", 20, 0 },
             Case { "Hi", NAN, 1 } }) {
        TextStyle style = Style();
        style.Size = c.Size;
        const TextLayout layout = Layout(_fonts, c.Text, style, { 100, 100 }, c.Scale);
        EXPECT_TRUE(layout.Glyphs.empty()) << "'" << c.Text << "' " << c.Size << " " << c.Scale;
        // A layout without glyphs carries no atlas either, so code that draws layouts has to
        // expect a null pointer here.
        EXPECT_EQ(layout.Atlas, nullptr);
    }
    for (float spacing : { 0.f, -1.f, NAN }) { // broken line spacing: lines stack, nothing breaks
        // This mode depends on how many lines fit the box, which is where a zero, negative or NaN
        // line height could do harm.
        TextStyle style = Style(Overflow::WrapEllipsis);
        style.LineSpacing = spacing;
        const TextLayout layout = Layout(_fonts, "The quick brown fox jumps over the lazy dog", style, { 60, 100 }, 1);
        EXPECT_GE(layout.LineCount, 1) << spacing;
    }
    TextStyle unknown = Style();
    unknown.Font = "italic";
    Tintara::Testing::LogCapture log;
    EXPECT_TRUE(Layout(_fonts, "Hi", unknown, { 100, 100 }, 1).Glyphs.empty());
    EXPECT_TRUE(Layout(_fonts, "Hi", unknown, { 100, 100 }, 1).Glyphs.empty());
    // The same missing font was asked for twice but is logged once.
    EXPECT_EQ(log.Count("no font named \"italic\""), 1);
}

TEST_F(TextLayoutTest, InvalidUtf8DoesNotBreakLayout)
{
    // 0xFF never occurs in UTF-8, 0xC3 lacks its second byte because "(" follows, and the last two
    // bytes begin a three-byte sequence that the end of the text cuts off.
    const TextLayout layout = Layout(_fonts, "ab\xFF\xC3(cd\xE2\x82", Style(), { 100, 100 }, 1);
    // The letters a, b, c and d have to survive; what is drawn for the bad bytes is left open.
    EXPECT_GE(layout.Glyphs.size(), 4u);
}

TEST_F(TextLayoutTest, UmlautsAndAccentsHaveGlyphs)
{
    std::vector<ShapedGlyph> glyphs;
    // The literal is broken before "ckg" and "charger" because their first letter is a hex digit
    // and would be read into the escape in front of it.
    _fonts.Shape("regular",
        "R\xC3\xBC"
        "ckg\xC3\xA4ngig t\xC3\xA9l\xC3\xA9"
        "charger",
        20, glyphs);
    for (const auto& g : glyphs)
        EXPECT_NE(g.GlyphIndex, 0u);
}

} // namespace
