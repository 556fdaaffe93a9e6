/*
 * Fills glyph atlases with small generated bitmaps and checks where they land by reading the
 * texture back. Bitmap derives a coverage value from the glyph's number, HoldsGlyph looks for that
 * value inside the rectangle that Add returned, and Overlap compares rectangles including their
 * padding. InitialSize and MaxSize decide which path a test drives: growing within a page,
 * starting a new page or refusing a glyph. The last test goes through FontLibrary and Layout with
 * a small atlas instead and follows the uvs back to the texels.
 */
#include "platform/text/GlyphAtlas.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace Platform::Text;
using Platform::Gfx::PixelRect;
using Tintara::Testing::FontFolder;
using Tintara::Testing::LogCapture;

// A glyph whose coverage encodes its number, so a moved or overwritten glyph shows.
std::vector<std::uint8_t> Bitmap(int size, int id)
{
    // The value runs from 1 to 250, so a glyph always differs from empty texels. Numbers 250 apart
    // would share a value, which the tests avoid by staying below 200.
    return std::vector<std::uint8_t>(size * size, 1 + id % 250);
}

bool HoldsGlyph(const Platform::Gfx::Texture& texture, const PixelRect& rect, int id)
{
    // Texels must be white with the coverage in alpha, so a wrong colour channel fails as well. A
    // rectangle without area has nothing to compare and counts as held.
    for (int y = rect.Y; y < rect.Y + rect.Height; ++y)
        for (int x = rect.X; x < rect.X + rect.Width; ++x)
            if (texture.GetPixel(x, y)
                != Platform::Core::Color32 { 255, 255, 255, static_cast<std::uint8_t>(1 + id % 250) })
                return false;
    return true;
}

bool Overlap(const PixelRect& a, const PixelRect& b, int padding)
{
    // The far edges are extended by the padding, so rectangles that merely stand too close count
    // as overlapping. With padding 1, a rectangle at X 0 of width 6 needs its neighbour at X 7 or
    // beyond, since 7 < 0 + 6 + 1 is false.
    return a.X < b.X + b.Width + padding && b.X < a.X + a.Width + padding && a.Y < b.Y + b.Height + padding
        && b.Y < a.Y + a.Height + padding;
}

TEST(GlyphAtlas, GrowsKeepingGlyphsThenStartsANewPage)
{
    GlyphAtlas atlas({ .InitialSize = 32, .MaxSize = 64, .Padding = 1 });
    // Taken before the first Add, so it can be checked after the atlas has grown and moved on to
    // another page.
    const auto first = atlas.Texture();
    std::vector<PixelRect> rects;
    std::set<int> sizes { atlas.Width() };
    // Declared outside the loop so that the check on id below can tell a break on a new page from
    // running out of glyphs.
    int id = 0;
    for (; id < 200; ++id) {
        PixelRect rect;
        const auto coverage = Bitmap(6, id);
        // The glyph that opens the new page is not recorded: its rectangle lies on page 1 and
        // could seem to clash with those of page 0.
        if (atlas.Add(6, 6, coverage, 6, rect) == GlyphAtlas::Placement::NewPage)
            break;
        rects.push_back(rect);
        sizes.insert(atlas.Width());
        EXPECT_EQ(atlas.Page(), 0u);
    }
    EXPECT_EQ(sizes, (std::set<int> { 32, 64 }));
    ASSERT_GT(rects.size(), 40u); // a 64 page holds 64 padded 8x8 cells
    ASSERT_LT(id, 200);
    EXPECT_EQ(atlas.Page(), 1u);
    EXPECT_EQ(atlas.Width(), 32); // the fresh page starts small again
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            ASSERT_FALSE(Overlap(rects[i], rects[j], 1)) << i << " " << j;
    // The first texture still holds what it had when handed out; the grown one holds everything.
    EXPECT_TRUE(HoldsGlyph(*first, rects[0], 0));
    EXPECT_EQ(first->Width(), 32);
    EXPECT_EQ(atlas.Texture()->Width(), 32);
}

TEST(GlyphAtlas, GrownPageKeepsEveryGlyphInPlace)
{
    GlyphAtlas atlas({ .InitialSize = 32, .MaxSize = 128, .Padding = 1 });
    std::vector<PixelRect> rects;
    // Sixty glyphs of 7 by 5 texels cover 2100 texels, more than the 1024 of a 32 page, so the
    // page has to grow. A 128 page has 16384, so no second page is needed.
    for (int id = 0; id < 60; ++id) {
        PixelRect rect;
        ASSERT_EQ(atlas.Add(7, 5, Bitmap(7, id), 7, rect), GlyphAtlas::Placement::Placed);
        rects.push_back(rect);
    }
    EXPECT_GT(atlas.Width(), 32);
    for (int id = 0; id < 60; ++id)
        EXPECT_TRUE(HoldsGlyph(*atlas.Texture(), rects[id], id)) << id;
    // Uvs follow the current size.
    const auto uv = atlas.Uv(rects[0]);
    EXPECT_FLOAT_EQ(uv.U0, static_cast<float>(rects[0].X) / static_cast<float>(atlas.Width()));
    EXPECT_FLOAT_EQ(uv.V1, static_cast<float>(rects[0].Y + 5) / static_cast<float>(atlas.Height()));
}

TEST(GlyphAtlas, BitmapRowsRunTopToBottom)
{
    GlyphAtlas atlas({ .InitialSize = 32, .MaxSize = 32, .Padding = 1 });
    const std::vector<std::uint8_t> coverage { 200, 0, 0, // top row, with two bytes of row padding
        10, 0, 0 };
    PixelRect rect;
    // The glyph is 1 wide but its rows are 3 bytes apart, so the second row starts at index 3 with
    // the value 10.
    atlas.Add(1, 2, coverage, 3, rect);
    EXPECT_EQ(atlas.Texture()->GetPixel(rect.X, rect.Y + 1).a, 200); // top row is the higher texture row
    EXPECT_EQ(atlas.Texture()->GetPixel(rect.X, rect.Y).a, 10);
    EXPECT_EQ(atlas.Texture()->GetPixel(rect.X + 1, rect.Y).a, 0); // padding stays empty
}

TEST(GlyphAtlas, OversizedAndEmptyGlyphsAreNotPlaced)
{
    GlyphAtlas atlas({ .InitialSize = 32, .MaxSize = 64, .Padding = 1 });
    LogCapture log;
    // Starts with an area so that the check below shows Add itself empties it.
    PixelRect rect { 1, 1, 1, 1 };
    // With its padding a 64-wide glyph exceeds the largest page. The result is still Placed, but
    // with an empty rectangle and one log line, and the atlas neither grows nor changes page for
    // it.
    EXPECT_EQ(atlas.Add(64, 10, Bitmap(64, 1), 64, rect), GlyphAtlas::Placement::Placed);
    EXPECT_EQ(rect, PixelRect {});
    EXPECT_EQ(log.Count("does not fit the atlas"), 1);
    EXPECT_EQ(atlas.Page(), 0u);
    EXPECT_EQ(atlas.Width(), 32);
    EXPECT_EQ(atlas.Add(0, 0, {}, 0, rect), GlyphAtlas::Placement::Placed);
    EXPECT_EQ(rect, PixelRect {});
}

// Text laid out after the library's atlas started a new page points at glyphs on that page.
TEST(GlyphAtlas, LayoutsAfterANewPageUseTheNewPage)
{
    FontLibrary fonts(FontFolder(), FontLibrary::DefaultFonts(), { .InitialSize = 64, .MaxSize = 128, .Padding = 1 });
    TextStyle style;
    const std::string text = "Tintara colours pictures";
    std::uint64_t pages = fonts.Atlas().Page();
    // Each new size rasterises the same text again, which fills the small atlas until its page
    // number changes. The limit of 60 ends the loop if that does not happen, and the assertion
    // after it then fails.
    for (int size = 10; size < 60 && fonts.Atlas().Page() == pages; ++size) {
        style.Size = static_cast<float>(size);
        Layout(fonts, text, style, { 2000, 200 }, 1);
    }
    ASSERT_GT(fonts.Atlas().Page(), pages);
    // Both sizes lie in the range used above, so their glyphs may already have been rasterised on
    // the earlier page. Uvs kept from there would point at the wrong texels.
    for (float size : { 12.f, 30.f }) {
        style.Size = size;
        const TextLayout layout = Layout(fonts, text, style, { 2000, 200 }, 1);
        ASSERT_EQ(layout.Atlas, fonts.Atlas().Texture());
        const auto& atlas = *layout.Atlas;
        for (const GlyphQuad& g : layout.Glyphs) {
            // Some coverage inside each glyph's rect: it was drawn where its uvs point.
            const int x0 = static_cast<int>(g.Uv.U0 * atlas.Width()), x1 = static_cast<int>(g.Uv.U1 * atlas.Width());
            const int y0 = static_cast<int>(g.Uv.V0 * atlas.Height()), y1 = static_cast<int>(g.Uv.V1 * atlas.Height());
            int covered = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    covered += atlas.GetPixel(x, y).a > 0;
            EXPECT_GT(covered, 0);
            EXPECT_LE(g.Uv.U1, 1.f);
            EXPECT_LE(g.Uv.V1, 1.f);
        }
    }
}

} // namespace
