/*
 * Loads fonts through FontLibrary, shapes strings with them and checks the glyph indices, advances
 * and atlas bitmaps that come back. A library takes its fonts either from the shared font folder
 * or from a TempFolder that the test fills beforehand with broken or copied files. Shape writes
 * into a vector owned by the caller, and a glyph index found there, together with the pixel size,
 * is the key for asking Glyph for the bitmap. Where load messages matter, the LogCapture is
 * created before the library, so that lines logged by the constructor are caught too.
 */
#include "TempFolder.h"
#include "TextTestSupport.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Text;
using Tintara::Testing::FontFolder;
using Tintara::Testing::LogCapture;
using Tintara::Testing::TempFolder;

TEST(FontLibrary, LoadsTheAppFonts)
{
    LogCapture log;
    FontLibrary fonts(FontFolder());
    for (const char* name : { "regular", "bold", "icons" })
        EXPECT_TRUE(fonts.HasFont(name)) << name;
    EXPECT_EQ(log.Count("Fonts - "), 0);
    // The descender is a signed distance from the baseline, so it is negative for the part below
    // it.
    EXPECT_GT(fonts.Metrics("regular").Ascender, 0.5f);
    EXPECT_LT(fonts.Metrics("regular").Descender, 0.f);
}

TEST(FontLibrary, IconNamesShapeToOneIconGlyph)
{
    FontLibrary fonts(FontFolder());
    std::vector<ShapedGlyph> glyphs;
    for (const char* name : { "home", "undo", "redo", "arrow_back", "close" }) {
        ASSERT_TRUE(fonts.Shape("icons", IconGlyph(name), 32, glyphs));
        // Stops the test when a name did not collapse into one glyph, because the lines below read
        // glyphs[0]. A name left as letters would give four glyphs for "home".
        ASSERT_EQ(glyphs.size(), 1u) << name;
        // Index 0 is the missing-glyph entry of a TrueType or OpenType font, so a name the font
        // does not know fails here.
        EXPECT_NE(glyphs[0].GlyphIndex, 0u) << name;
        EXPECT_NEAR(glyphs[0].AdvanceX, 32.f, 0.5f) << name; // icons are one em wide
        const AtlasGlyph* glyph = fonts.Glyph("icons", glyphs[0].GlyphIndex, 32);
        ASSERT_NE(glyph, nullptr);
        EXPECT_GT(glyph->Pixels.Width, 10) << name;
    }
    // The codepoint of "home" draws the same glyph as its name.
    std::vector<ShapedGlyph> byName, byCodepoint;
    fonts.Shape("icons", IconGlyph("home"), 32, byName);
    fonts.Shape("icons", IconGlyph(U'\uE88A'), 32, byCodepoint);
    ASSERT_EQ(byCodepoint.size(), 1u);
    EXPECT_EQ(byCodepoint[0].GlyphIndex, byName[0].GlyphIndex);
    // Spaces between icons draw nothing (the icons font has no space glyph, only its missing-glyph box).
    TextStyle icons;
    icons.Font = "icons";
    EXPECT_EQ(Layout(fonts, "home undo", icons, { 500, 50 }, 1).Glyphs.size(), 2u);
    // The same letters in the text font stay letters.
    ASSERT_TRUE(fonts.Shape("regular", "home", 32, glyphs));
    EXPECT_EQ(glyphs.size(), 4u);
}

TEST(FontLibrary, IconCodepointsEncodeAsUtf8)
{
    struct Case {
        char32_t Codepoint;
        const char* Utf8;
    };
    // The first four cases need one, two, three and four bytes. A surrogate (0xD800) and a value
    // above 0x10FFFF cannot be encoded and come out as U+FFFD, which is EF BF BD in UTF-8.
    for (const Case c : { Case { U'A', "A" }, Case { 0xE9, "\xC3\xA9" }, Case { 0xE88A, "\xEE\xA2\x8A" },
             Case { 0x1F600, "\xF0\x9F\x98\x80" }, Case { 0xD800, "\xEF\xBF\xBD" }, Case { 0x110000, "\xEF\xBF\xBD" } })
        EXPECT_EQ(IconGlyph(c.Codepoint), c.Utf8) << static_cast<unsigned>(c.Codepoint);
}

TEST(FontLibrary, ShapingAppliesKerningAndScalesWithPixelSize)
{
    FontLibrary fonts(FontFolder());
    std::vector<ShapedGlyph> pair, single;
    fonts.Shape("regular", "AV", 40, pair);
    fonts.Shape("regular", "A", 40, single);
    ASSERT_EQ(pair.size(), 2u);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_LT(pair[0].AdvanceX, single[0].AdvanceX); // "AV" is kerned tighter
    std::vector<ShapedGlyph> large;
    fonts.Shape("regular", "A", 80, large);
    EXPECT_NEAR(large[0].AdvanceX, 2 * single[0].AdvanceX, 0.1f);
}

// A font that cannot be used is one log line; its text lays out empty and nothing breaks.
TEST(FontLibrary, UnusableFontsAreLoggedAndDrawNothing)
{
    TempFolder folder;
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a library opens it.
        std::ofstream(folder / "Garbage.ttf") << "this is not a font at all";
    }
    {
        std::ifstream real(FontLibrary::DefaultFonts()[0].SystemFolder / "NotoSans-Regular.ttf", std::ios::binary);
        // Keeps only the first 2000 bytes of a real font, so the file starts like a valid one but
        // the data past that point is gone.
        std::string head(2000, '\0');
        real.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(folder / "Truncated.ttf", std::ios::binary) << head;
    }
    struct Case {
        const char* FileName;
    };
    for (const Case c : { Case { "Missing.ttf" }, Case { "Garbage.ttf" }, Case { "Truncated.ttf" } }) {
        SCOPED_TRACE(c.FileName);
        LogCapture log;
        FontLibrary fonts(folder.Path(), { { "regular", c.FileName, folder.Path() } });
        const TextLayout layout = Layout(fonts, "Hello", TextStyle {}, { 200, 50 }, 1);
        EXPECT_TRUE(layout.Glyphs.empty());
        EXPECT_EQ(layout.Atlas, nullptr);
        // A font cut short may still be accepted by the loader, so the log line and the zero width
        // are checked only if the font was refused. The empty layout above is required in either
        // case.
        if (!fonts.HasFont("regular")) {
            EXPECT_EQ(log.Count("Fonts - font \"regular\""), 1);
            EXPECT_EQ(Measure(fonts, "Hello", TextStyle {}, 1).x, 0.f);
        }
    }
}

TEST(FontLibrary, AFontInTheAssetFolderComesFirst)
{
    TempFolder folder;
    std::filesystem::copy_file(FontLibrary::DefaultFonts()[1].SystemFolder / "NotoSans-Bold.ttf", folder / "Face.ttf");
    // The system folder given here does not exist, so the font can only be found through the first
    // argument.
    FontLibrary fonts(folder.Path(), { { "regular", "Face.ttf", "/nonexistent" } });
    EXPECT_TRUE(fonts.HasFont("regular"));
}

TEST(FontLibrary, PixelSizesAreQuantised)
{
    struct Case {
        float Pixels;
        int Expected;
    };
    // Zero, negative and NaN sizes become 1 and huge ones stop at 256. Small sizes drop to whole
    // pixels, while larger ones land on coarser steps: 31.2 gives 32, 50 gives 52 and 100 gives
    // 104.
    const Case cases[] = { { 0.f, 1 }, { -3.f, 1 }, { NAN, 1 }, { 1.4f, 1 }, { 10.4f, 10 }, { 23.4f, 23 },
        { 30.9f, 30 }, { 31.2f, 32 }, { 50.f, 52 }, { 100.f, 104 }, { 200.f, 208 }, { 1e6f, 256 } };
    for (const Case& c : cases)
        EXPECT_EQ(FontLibrary::QuantisePixelSize(c.Pixels), c.Expected) << c.Pixels;
    // Neighbouring zoom steps share raster sizes, and the raster size stays within 5% of the asked one.
    for (float p = 1.f; p < 256.f; p += 0.37f) {
        const int q = FontLibrary::QuantisePixelSize(p);
        // Up to 10 pixels the half pixel is the larger bound; above that the 5% rules, so a size
        // of 100 may be off by 5.
        EXPECT_LE(std::abs(static_cast<float>(q) - p), std::max(0.5f, p * 0.05f)) << p;
    }
}

} // namespace
