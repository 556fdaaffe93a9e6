/*
 * Checks a PaletteSet from loading to saving and lookup. Built-in palettes come from JSON text,
 * custom ones are appended from a file, and an edit to a custom colour writes that file again once
 * a whole frame has passed without another edit. The frames come from a ManualFrameScheduler, so
 * each Step ends one frame and the tests decide exactly when a save falls due. The remaining tests
 * cover bad input and lookups with positions that do not fit the set.
 */
#include "palettes/model/PaletteSet.h"

#include "PalettesTestSupport.h"
#include "palettes/model/PaletteData.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace Game::Src::Palettes;
using Platform::Core::Color;
using Platform::Core::LogLevel;

constexpr Color Red { 1, 0, 0, 1 };
constexpr Color Blue { 0, 0, 1, 1 };
// What "#FFFFFF00" parses to: white with zero alpha, the value of the custom slots before any
// edit.
constexpr Color Empty { 1, 1, 1, 0 };

// The palettes hold two, one and no entries. The lookup cases below depend on these sizes and on
// there being three palettes.
constexpr const char* BuiltIn = R"({"Version":2,"Items":[
    {"Id":1,"Name":"one","Color":"#F00","ColorSecondary":"#00F","Colors":["#F00","#F00","#0F0","#0F0"]},
    {"Id":2,"Name":"two","Color":"#F00","ColorSecondary":"#00F","Colors":["#00F","#00F"]},
    {"Id":3,"Name":"none","Color":"#F00","ColorSecondary":"#00F","Colors":[]}]})";

// Loaded after the three built-ins, these take positions 3 and 4, with two entries and one entry.
constexpr const char* Custom = R"({"Version":2,"Items":[
    {"Id":5,"Name":"custom_a","Color":"#FFF","ColorSecondary":"#CCC","Colors":["#FFFFFF00","#FFFFFF00","#FFFFFF00","#FFFFFF00"]},
    {"Id":6,"Name":"custom_b","Color":"#FFF","ColorSecondary":"#CCC","Colors":["#FFFFFF00","#FFFFFF00"]}]})";

// Counts writes of the custom file by watching the "Saving dynamic palette" log line.
struct CustomSetFixture : ::testing::Test {
    CustomSetFixture()
        : path(folder.File("custom_palettesv2"))
    {
        // The file must exist before AddPalettes reads it. The set already holds the built-ins
        // here, since members are built before this body runs.
        PalettesTest::WriteFile(path, Custom);
        set.AddPalettes(path);
    }
    int Saves() const
    {
        int saves = 0;
        // rfind with start 0 can match only at the beginning, so this is a prefix test. Its result
        // adds 1 for a save of this file and 0 for any other line.
        for (const auto& line : log.Lines)
            saves += line.Text.rfind("Saving dynamic palette " + path, 0) == 0;
        return saves;
    }
    nlohmann::json SavedDocument() const { return nlohmann::json::parse(PalettesTest::ReadFile(path)); }
    // Returns a copy, but copies share their colours, so setting one edits the palette inside the
    // set. Neither index is checked.
    PaletteColor Entry(int palette, int entry) const { return set.Palettes()[palette]->Colors[entry]; }

    // Order matters here. The path is made from the folder, and the set uses the scheduler, so
    // both must come earlier. Destruction runs backwards: the set goes first, while its scheduler,
    // the log and the folder still exist.
    PalettesTest::TempFolder folder;
    PalettesTest::LogCapture log;
    Platform::Rx::ManualFrameScheduler scheduler;
    std::string path;
    PaletteSet set { BuiltIn, scheduler };
};

TEST_F(CustomSetFixture, CustomPalettesFollowTheBuiltInOnesWithoutAGap)
{
    ASSERT_EQ(set.Palettes().size(), 5u);
    // Index is the position in the whole set, not in the source file: the custom palettes get 3
    // and 4 although their Ids are 5 and 6.
    for (std::size_t i = 0; i < set.Palettes().size(); ++i)
        EXPECT_EQ(set.Palettes()[i]->Index, static_cast<int>(i));
    EXPECT_FALSE(set.Palettes()[2]->IsDynamic);
    EXPECT_TRUE(set.Palettes()[3]->IsDynamic);
    EXPECT_EQ(set.Palettes()[3]->Path, path);
    EXPECT_EQ(set.Palettes()[3]->NameLocalizationId, "custom_a");
    EXPECT_EQ(Entry(3, 1).MainColor->CurrentValue(), Empty);
}

TEST_F(CustomSetFixture, AnEditIsWrittenAfterAFrameWithoutChange)
{
    Entry(3, 1).MainColor->SetCurrentValue(Red);
    EXPECT_EQ(Saves(), 0);
    scheduler.Step(); // the frame of the edit ends
    EXPECT_EQ(Saves(), 0);
    scheduler.Step(); // a whole frame without change
    EXPECT_EQ(Saves(), 1);
    // Further quiet frames must not write again: one edit gives one save, not one for each idle
    // frame.
    scheduler.Step();
    scheduler.Step();
    EXPECT_EQ(Saves(), 1);
}

// A colour dragged across the wheel changes every frame: one write once the edits pause.
TEST_F(CustomSetFixture, EditsOnEveryFrameWaitForAFrameWithoutChange)
{
    // Each pass edits before and after its Step, so no frame is free of edits. The last pass
    // leaves a secondary edit in the frame still open: the next Step ends that frame, and the one
    // after it ends the first quiet frame.
    for (const Color color : { Red, Blue, Red, Blue }) {
        Entry(3, 0).MainColor->SetCurrentValue(color);
        scheduler.Step();
        Entry(3, 0).SecondaryColor->SetCurrentValue(color);
    }
    scheduler.Step();
    EXPECT_EQ(Saves(), 0);
    scheduler.Step();
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(SavedDocument()["Items"][0]["Colors"][0], "#0000FFFF");
}

// A picked colour sets main and secondary together; a burst within one frame is one write.
TEST_F(CustomSetFixture, EditsWithinOneFrameMakeOneWrite)
{
    // Three edits on two entries share one wait, so the save is counted for the file and not for
    // each colour.
    Entry(3, 0).MainColor->SetCurrentValue(Red);
    Entry(3, 0).SecondaryColor->SetCurrentValue(Blue);
    Entry(3, 1).MainColor->SetCurrentValue(Blue);
    scheduler.Step();
    scheduler.Step();
    EXPECT_EQ(Saves(), 1);
}

TEST_F(CustomSetFixture, SavedFileHoldsEveryPaletteOfThatFileInItsCurrentState)
{
    Entry(3, 0).MainColor->SetCurrentValue(Red);
    Entry(3, 0).SecondaryColor->SetCurrentValue(Blue);
    scheduler.Step();
    scheduler.Step();
    const auto document = SavedDocument();
    EXPECT_EQ(document["Version"], 2);
    ASSERT_EQ(document["Items"].size(), 2u);
    const auto& first = document["Items"][0];
    // The file was read with Id 5, but the save writes 0, so an Id does not survive the first
    // edit.
    EXPECT_EQ(first["Id"], 0);
    EXPECT_EQ(first["Name"], "custom_a");
    // Colours are written with eight digits whatever form they were read in: "#CCC" comes back as
    // "#CCCCCCFF".
    EXPECT_EQ(first["Color"], "#FFFFFFFF");
    EXPECT_EQ(first["ColorSecondary"], "#CCCCCCFF");
    EXPECT_EQ(first["Colors"], nlohmann::json({ "#FF0000FF", "#0000FFFF", "#FFFFFF00", "#FFFFFF00" }));
    EXPECT_EQ(first["Textures"], nlohmann::json::array());
    EXPECT_EQ(document["Items"][1]["Name"], "custom_b");
    // The custom file must be the only thing in the folder, so a save may not leave a helper file
    // next to it.
    for (const auto& file : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(file.path().filename(), "custom_palettesv2") << "left behind";
}

// A gradient whose only change is its second end must survive a restart.
TEST_F(CustomSetFixture, SecondaryColourEditAloneIsSaved)
{
    // Position 4 in the set is the second palette of the file, after three built-ins and custom_a,
    // hence Items[1] below.
    Entry(4, 0).SecondaryColor->SetCurrentValue(Blue);
    scheduler.Step();
    scheduler.Step();
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(SavedDocument()["Items"][1]["Colors"], nlohmann::json({ "#FFFFFF00", "#0000FFFF" }));
}

TEST_F(CustomSetFixture, SettingTheSameColourWritesNothing)
{
    // Both halves already hold this value, so no change is reported and no save is scheduled.
    Entry(3, 0).MainColor->SetCurrentValue(Empty);
    Entry(3, 0).SecondaryColor->SetCurrentValue(Empty);
    scheduler.Step();
    scheduler.Step();
    EXPECT_EQ(Saves(), 0);
}

TEST_F(CustomSetFixture, EditsOfBuiltInPalettesWriteNothing)
{
    Entry(0, 0).MainColor->SetCurrentValue(Blue);
    scheduler.Step();
    scheduler.Step();
    EXPECT_EQ(Saves(), 0);
}

TEST_F(CustomSetFixture, NoSaveAfterTheSetIsGone)
{
    // Starts as the fixture's entry only to have a value, then takes over an entry of the inner
    // set. Its shared colours outlive that set, so the edit below reaches a live colour that no
    // set should still be watching.
    PaletteColor kept = Entry(3, 0);
    const std::string before = PalettesTest::ReadFile(path);
    {
        PaletteSet other { scheduler };
        other.AddPalettes(path);
        PaletteColor entry = other.Palettes()[0]->Colors[0];
        kept = entry;
    }
    kept.MainColor->SetCurrentValue(Red);
    scheduler.Step();
    scheduler.Step();
    EXPECT_EQ(PalettesTest::ReadFile(path), before);
}

TEST_F(CustomSetFixture, AFailedWriteIsLoggedAndChangesNothing)
{
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    // The file inside keeps the folder from being empty, so it cannot simply be removed or
    // replaced. Its content is read back below to show that the failed save left it alone.
    PalettesTest::WriteFile(path + "/keep", "x");
    Entry(3, 0).MainColor->SetCurrentValue(Red);
    scheduler.Step();
    scheduler.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to save dynamic palette " + path));
    EXPECT_EQ(PalettesTest::ReadFile(path + "/keep"), "x");
}

TEST(PaletteSetFiles, MissingFileLogsAWarningAndAddsNothing)
{
    PalettesTest::TempFolder folder;
    PalettesTest::LogCapture log;
    Platform::Rx::ManualFrameScheduler scheduler;
    PaletteSet set { BuiltIn, scheduler };
    set.AddDynamicPalette(folder.File("absent"));
    EXPECT_EQ(set.Palettes().size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Palette does not exists " + folder.File("absent")));
}

TEST(PaletteSetFiles, UnreadableDocumentLogsAnErrorAndAddsNothing)
{
    PalettesTest::LogCapture log;
    Platform::Rx::ManualFrameScheduler scheduler;
    PaletteSet set { "{\"Version\":2,\"Items\":[", scheduler };
    EXPECT_TRUE(set.Palettes().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to read palettes"));
}

// Remembered positions come from an earlier run or another tool's set: they may not fit this one.
TEST(PaletteSetLookup, RememberedPositionsThatDoNotFitFallBack)
{
    Platform::Rx::ManualFrameScheduler scheduler;
    const PaletteSet set { BuiltIn, scheduler };
    struct Case {
        int Palette, Entry;
        std::optional<Color> Expected;
    };
    // The palette index wraps over three palettes: 4 becomes 1, and -2 becomes 1 as well. The C++
    // remainder of -2 by 3 is -2, so negative input needs a correction. An entry index does not
    // wrap: -1, or 5 in a palette of one, gives the first entry.
    const Case cases[] = {
        { 0, 1, Color { 0, 1, 0, 1 } }, // in range
        { 0, 2, Red }, // entry past the end: the first entry
        { 0, -1, Red }, { 1, 5, Blue }, { 4, 0, Blue }, // palette index wraps around the set
        { -2, 0, Blue }, { 2, 0, std::nullopt }, // an empty palette has no entry to give
    };
    for (const Case& c : cases) {
        auto entry = set.ColorAt(c.Palette, c.Entry);
        ASSERT_EQ(entry.has_value(), c.Expected.has_value()) << c.Palette << "," << c.Entry;
        if (entry) {
            EXPECT_EQ(entry->MainColor->CurrentValue(), *c.Expected) << c.Palette << "," << c.Entry;
        }
    }
    EXPECT_FALSE(set.TextureAt(0, 0).has_value());
    // With no palettes there is nothing to wrap around, and a remainder by zero is undefined in
    // C++, so an empty set must answer with no value.
    EXPECT_FALSE(PaletteSet(scheduler).ColorAt(0, 0).has_value());
}

} // namespace
