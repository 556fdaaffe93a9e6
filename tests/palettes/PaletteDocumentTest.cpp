/*
 * Checks the path from palette text to model objects and back: ParsePaletteSetData turns JSON into
 * plain records, a Palette is built from one record plus the document version, and
 * WritePaletteSetData turns records into text again. Parsing is strict about structure and rejects
 * a whole document, while building a Palette is lenient and replaces a bad colour or drops an
 * unpaired one, with a log line to say so. MasterPalette takes its JSON directly and pairs colours
 * in the same way. The last test covers the shared, observable colours that an entry holds.
 */
#include "PalettesTestSupport.h"
#include "palettes/model/MasterPalette.h"
#include "palettes/model/Palette.h"
#include "palettes/model/PaletteData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace Game::Src::Palettes;
using Platform::Core::Color;
using Platform::Core::LogLevel;

// Also the stand-by colour that tests below expect for a missing or unparsable string, so alpha
// must be 1.
constexpr Color White { 1, 1, 1, 1 };
constexpr Color Red { 1, 0, 0, 1 };
constexpr Color Blue { 0, 0, 1, 1 };

// The header is valid and fixed, so a test varies only the colour list and the version. Id 7 and
// index 3 differ on purpose: a mix-up of the two would show.
Palette ColorsPalette(std::vector<std::string> colors, int version = 2)
{
    PaletteData data;
    data.Id = 7;
    data.Name = "palette_test";
    data.Color = "#F00";
    data.ColorSecondary = "#0000FF";
    data.Colors = std::move(colors);
    return Palette(data, version, Palette::Origin::BuiltIn, {}, 3);
}

TEST(PaletteDocument, ReadsHeaderAndColourPairs)
{
    // Strings are taken two at a time as main and secondary: the first two make entry 0 and the
    // last two make entry 1.
    const Palette palette = ColorsPalette({ "#F00", "#00F", "#FFFFFF", "#FFFFFF" });
    EXPECT_EQ(palette.Type, Palette::PaletteType::Colors);
    EXPECT_EQ(palette.Id, 7);
    EXPECT_EQ(palette.Index, 3);
    EXPECT_FALSE(palette.IsDynamic);
    EXPECT_EQ(palette.NameLocalizationId, "palette_test");
    EXPECT_EQ(palette.Color, Red);
    EXPECT_EQ(palette.ColorSecondary, Blue);
    // ASSERT ends the test on a wrong size, so the indexing below cannot run past the end of the
    // list.
    ASSERT_EQ(palette.Colors.size(), 2u);
    EXPECT_EQ(palette.Colors[0].Index, 0);
    EXPECT_EQ(palette.Colors[0].MainColor->CurrentValue(), Red);
    EXPECT_EQ(palette.Colors[0].SecondaryColor->CurrentValue(), Blue);
    EXPECT_EQ(palette.Colors[1].Index, 1);
    EXPECT_EQ(palette.Colors[1].MainColor->CurrentValue(), White);
}

// An odd last element has no partner: reading it as one would read past the end of the list.
TEST(PaletteDocument, OddColoursCountReadsWholePairsOnly)
{
    struct Case {
        std::vector<std::string> Colors;
        std::size_t Entries;
    };
    // The entry count is the string count halved and rounded down: 1 gives 0, 3 gives 1 and 5
    // gives 2.
    const Case cases[]
        = { { { "#F00" }, 0 }, { { "#F00", "#00F", "#0F0" }, 1 }, { { "#F00", "#00F", "#0F0", "#FFF", "#000" }, 2 } };
    for (const Case& c : cases) {
        // A new capture for each case, so a warning from an earlier case cannot satisfy the check
        // of a later one.
        PalettesTest::LogCapture log;
        const Palette palette = ColorsPalette(c.Colors);
        EXPECT_EQ(palette.Colors.size(), c.Entries) << c.Colors.size() << " colours";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Odd number of colours in palette palette_test"));
    }
}

TEST(PaletteDocument, EmptyPaletteHasNoEntries)
{
    PalettesTest::LogCapture log;
    // Zero colours is a valid list, so it must yield no entries without an error in the log.
    EXPECT_TRUE(ColorsPalette({}).Colors.empty());
    EXPECT_FALSE(log.HasErrors());
}

TEST(PaletteDocument, MissingHeaderColoursAndBadEntriesBecomeOpaqueWhite)
{
    PalettesTest::LogCapture log;
    PaletteData data;
    data.Name = "palette_broken";
    // Only the second half of the pair is bad. The entry is kept with white in that half, so one
    // bad string does not cost its partner.
    data.Colors = { "#F00", "nonsense" };
    const Palette palette(data, 2, Palette::Origin::BuiltIn, {}, 0);
    EXPECT_EQ(palette.Color, White);
    EXPECT_EQ(palette.ColorSecondary, White);
    ASSERT_EQ(palette.Colors.size(), 1u);
    EXPECT_EQ(palette.Colors[0].MainColor->CurrentValue(), Red);
    EXPECT_EQ(palette.Colors[0].SecondaryColor->CurrentValue(), White);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing \"Color\" property on palette with name palette_broken"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Missing \"ColorSecondary\" property on palette with name palette_broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to parse hex color string \"nonsense\""));
}

TEST(PaletteDocument, UnsupportedVersionGivesAnEmptyPalette)
{
    PalettesTest::LogCapture log;
    // Both strings are valid, so only version 3 can explain the missing entries. The name stays
    // empty too, which shows that the header is not taken over either.
    const Palette palette = ColorsPalette({ "#F00", "#F00" }, 3);
    EXPECT_TRUE(palette.Colors.empty());
    EXPECT_TRUE(palette.NameLocalizationId.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unsupported json version 3"));
}

TEST(PaletteDocument, TexturePaletteEntriesNameTheirPackagedImage)
{
    // This document pairs Version -1 with a Textures list. The second texture leaves out Scalable
    // to show that it defaults to false.
    auto data = ParsePaletteSetData(R"({"Version":-1,"Items":[{"Id":4,"Name":"palette_patterns","Color":"#FFF",
        "ColorSecondary":"#000","Textures":[{"Id":"dots","Tiling":3,"Color":"#00F","Scalable":true},
        {"Id":"stars","Tiling":5,"Color":"#F00"}]}]})");
    ASSERT_TRUE(data);
    // The last argument is the asset root. A texture's path is that root, then
    // TextureBrushTextures, then its Id with .png added, so "dots" gives
    // /pkg/assets/TextureBrushTextures/dots.png.
    const Palette palette(data->Items[0], data->Version, Palette::Origin::BuiltIn, {}, 0, "/pkg/assets");
    EXPECT_EQ(palette.Type, Palette::PaletteType::Textures);
    EXPECT_TRUE(palette.Colors.empty());
    ASSERT_EQ(palette.Textures.size(), 2u);
    const PaletteTexture& dots = palette.Textures[0];
    EXPECT_EQ(dots.Index, 0);
    EXPECT_EQ(dots.Tiling, 3);
    EXPECT_EQ(dots.Color, Blue);
    EXPECT_TRUE(dots.Scalable);
    EXPECT_EQ(dots.FullTextureFilename(), "dots.png");
    EXPECT_EQ(dots.FullTextureLocalPath(), "/pkg/assets/TextureBrushTextures/dots.png");
    EXPECT_EQ(palette.Textures[1].Index, 1);
    EXPECT_FALSE(palette.Textures[1].Scalable);
}

TEST(PaletteDocument, MissingMembersTakeDefaultsAndUnknownOnesAreIgnored)
{
    // Unknown members appear both at the top level and inside an item, and neither may make the
    // parse fail. The item has only a name, so the other members show their defaults.
    auto data = ParsePaletteSetData(R"({"Version":2,"Extra":[1,2],"Items":[{"Name":"a","Later":{"x":1}}]})");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->Items.size(), 1u);
    EXPECT_EQ(data->Items[0].Id, 0);
    EXPECT_TRUE(data->Items[0].Colors.empty());
    EXPECT_TRUE(data->Items[0].Color.empty());
}

TEST(PaletteDocument, RejectsDocumentsThatAreNotPaletteSets)
{
    // In order: no text, a cut-off document, a list as root, a string as version, an object as
    // Items, a number as item, a number as colour and a string as tiling. One member of the wrong
    // type, however deep, rejects the whole document.
    for (const char* text :
        { "", "{\"Version\":2,\"Items\":[{\"Id\":1,", "[1,2]", "{\"Version\":\"2\"}", "{\"Items\":{}}",
            "{\"Items\":[3]}", "{\"Items\":[{\"Colors\":[1]}]}", "{\"Items\":[{\"Textures\":[{\"Tiling\":\"x\"}]}]}" })
        EXPECT_FALSE(ParsePaletteSetData(text)) << text;
}

TEST(PaletteDocument, WritesCompactJsonWithMembersInRecordOrder)
{
    PaletteSetData data;
    data.Version = 2;
    PaletteData item;
    item.Name = "mine";
    item.Color = "#FFFFFFFF";
    item.ColorSecondary = "#000000FF";
    item.Colors = { "#FF0000FF", "#0000FFFF" };
    data.Items.push_back(item);
    // The text is compared whole, so member order, the lack of spaces and the empty Textures list
    // all count. Reordering the written members breaks this test even though the JSON would mean
    // the same.
    EXPECT_EQ(WritePaletteSetData(data),
        R"({"Version":2,"Items":[{"Id":0,"Name":"mine","Color":"#FFFFFFFF","ColorSecondary":"#000000FF",)"
        R"("Colors":["#FF0000FF","#0000FFFF"],"Textures":[]}]})");
}

TEST(MasterPaletteDocument, ReadsPairsInOrder)
{
    // Five strings make two entries, and the unpaired "#000" is left out.
    const MasterPalette master(R"({"Colors":["#F00","#00F","#FFF","#FFF","#000"]})");
    ASSERT_EQ(master.Colors.size(), 2u);
    EXPECT_EQ(master.Colors[0].Index, 0);
    EXPECT_EQ(master.Colors[0].MainColor->CurrentValue(), Red);
    EXPECT_EQ(master.Colors[0].SecondaryColor->CurrentValue(), Blue);
    EXPECT_EQ(master.Colors[1].Index, 1);
    EXPECT_EQ(master.Colors[1].MainColor->CurrentValue(), White);
}

TEST(MasterPaletteDocument, UnreadableDocumentLeavesItEmpty)
{
    // The last text is valid JSON, but a bare string instead of an object, so being parsable is
    // not enough.
    for (const char* text : { "", "{\"Colors\":", "{\"Colors\":[1,2]}", "\"#F00\"" }) {
        PalettesTest::LogCapture log;
        EXPECT_TRUE(MasterPalette(text).Colors.empty()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to read master palette")) << text;
    }
}

// Copies of an entry share its colours, so a view's copy sees the edits made through another.
TEST(PaletteColorEntry, CopiesShareTheirColours)
{
    PaletteColor entry(Red, Red, 0);
    PaletteColor copy = entry;
    std::vector<Color> seen;
    auto subscription = copy.MainColor->AsObservable().Subscribe([&](const Color& c) { seen.push_back(c); });
    entry.MainColor->SetCurrentValue(Blue);
    entry.MainColor->SetCurrentValue(Blue);
    EXPECT_EQ(copy.MainColor->CurrentValue(), Blue);
    // Subscribing delivers the current value at once, which puts Red first. The second write of
    // Blue equals the current value and is not delivered, so two writes add one element.
    EXPECT_EQ(seen, (std::vector<Color> { Red, Blue }));
}

} // namespace
