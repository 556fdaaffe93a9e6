/*
 * Loads palettes into a page of swatches and into the master sheet, taps the buttons and checks
 * which colours, remembered positions and picker requests result. The palettes come from small
 * JSON texts made here: built-in ones go through the PaletteSet constructor, and an editable one
 * is read from a file. A tap ends either in the world's colour variables or in its list of picker
 * requests, and the tests tell the two apart by reading both. Swatches follow the colour variables
 * of their palette entry, so writing to an entry is enough to change a button.
 */
#include "ControlsTestSupport.h"
#include "coloring/model/ColoringBookConstants.h"
#include "palettes/ui/controls/MasterPaletteView.h"
#include "palettes/ui/controls/PaletteView.h"
#include "platform/rx/Subject.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Tintara::Testing {
namespace {

using Game::Src::Palettes::PaletteSet;
using Game::Src::Palettes::UI::PaletteButton;
using Game::Src::Palettes::UI::PaletteView;
using Platform::Core::Color;
using ToolType = Game::Src::ColoringBook::Model::ToolType;

constexpr Color Red { 1, 0, 0, 1 }, Green { 0, 1, 0, 1 }, Blue { 0, 0, 1, 1 };
constexpr Color Empty = Game::Src::ColoringBook::ColoringBookConstants::DefaultCustomPaletteColor;

// Writes each colour twice, as main and secondary colour of one entry: "#F00" becomes
// "#F00","#F00". The entries are therefore plain colours, and three names give three swatches out
// of six strings.
std::string Pairs(const std::vector<std::string>& colours)
{
    std::string list;
    for (const auto& colour : colours)
        list += (list.empty() ? "\"" : ",\"") + colour + "\",\"" + colour + "\"";
    return list;
}

// Every item gets the same Id and header colours, so the name is the one thing that tells the
// palettes apart.
std::string Document(const std::vector<std::pair<std::string, std::string>>& palettes)
{
    std::string items;
    for (const auto& [name, colours] : palettes)
        items += std::string(items.empty() ? "" : ",") + R"({"Id":1,"Name":")" + name
            + R"(","Color":"#F00","ColorSecondary":"#00F","Colors":[)" + colours + "]}";
    return R"({"Version":2,"Items":[)" + items + "]}";
}

struct SwatchFixture : ::testing::Test {
    SwatchFixture()
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before AddPalettes reads it. The file holds two slots, both empty.
        std::ofstream(folder.Path() / "custom") << Document({ { "custom", Pairs({ "#FFFFFF00", "#FFFFFF00" }) } });
        set.AddPalettes((folder.Path() / "custom").string());
    }
    // Returns null for an unknown name; the tests dereference the result directly, so a misspelt
    // name crashes instead of failing an expectation.
    std::shared_ptr<Game::Src::Palettes::Palette> Named(const std::string& name) const
    {
        for (const auto& palette : set.Palettes())
            if (palette->NameLocalizationId == name)
                return palette;
        return nullptr;
    }
    PaletteButton& Button(int i) { return *page.Buttons().at(static_cast<std::size_t>(i)); }
    Color Face(int i) { return Button(i).Face().Face().Color; }

    ControlsWorld world;
    TempFolder folder;
    PaletteSet set { Document({ { "twelve",
                                    Pairs({ "#F00", "#0F0", "#00F", "#FF0", "#0FF", "#F0F", "#800", "#080", "#008",
                                        "#880", "#088", "#808" }) },
                         { "three", Pairs({ "#F00", "#0F0", "#00F" }) }, { "none", "" } }),
        world.frames };
    // Five by two makes ten buttons, fewer than the colours in "twelve" and more than those in
    // "three". Declared last because it borrows the world's context.
    PaletteView page { world.context, { 5, 2 } };
};

TEST_F(SwatchFixture, PagesShowWhatFitsAndSayWhatDidNot)
{
    ErrorLines errors;
    page.Load(Named("twelve"));
    EXPECT_TRUE(errors.Contains("More colors than buttons in palette twelve"));
    // Colours eleven and twelve have no button. "#880" is shorthand for "#888800", hence 0x88 in
    // red and green.
    EXPECT_EQ(Face(9), (Color { 0x88 / 255.f, 0x88 / 255.f, 0, 1 })) << "the tenth entry fills the last button";

    page.Load(Named("three"));
    // Button numbers in the message start at 0: entries 0 to 2 exist, and 3 is the first button
    // without one.
    EXPECT_TRUE(errors.Contains("Palette three has no entry for button 3"));
    EXPECT_TRUE(Button(9).IsActiveSelf());
    EXPECT_EQ(Face(9), Blue) << "missing entries repeat the last one";

    page.Load(Named("none"));
    for (auto* button : page.Buttons())
        EXPECT_FALSE(button->IsActiveSelf()) << "an empty palette leaves its buttons empty";
    // A missing palette is handled like an empty one, so the swatches do not keep showing the
    // previous page.
    page.Load(nullptr);
    EXPECT_FALSE(Button(0).IsActiveSelf());
}

TEST_F(SwatchFixture, TappingABuiltInSwatchSelectsItsColoursAndRemembersWhere)
{
    page.Load(Named("three"));
    Button(1).HandleColorSelection();
    EXPECT_EQ(world.mainColor.CurrentValue(), Green);
    EXPECT_EQ(world.secondaryColor.CurrentValue(), Green);
    // The palette is remembered by its Index in the set and the swatch by its place within the
    // palette.
    EXPECT_EQ(world.model.LastSelectedColorPaletteIndex, Named("three")->Index);
    EXPECT_EQ(world.model.LastSelectedColorIndex, 1);
    EXPECT_TRUE(Button(1).Face().IsSelected());
    EXPECT_FALSE(Button(0).Face().IsSelected());

    // With this tool a tap still sets the colour, but the position stays at button 1 although
    // button 2 was tapped.
    world.tool.SetCurrentValue(ToolType::Outlines);
    Button(2).HandleColorSelection();
    EXPECT_EQ(world.mainColor.CurrentValue(), Blue);
    EXPECT_EQ(world.model.LastSelectedColorIndex, 1) << "the outline tool leaves the remembered choice alone";
    EXPECT_TRUE(world.pickerRequests.empty());
}

// The picker stores its result into the entry: the swatch follows the entry's colours.
TEST_F(SwatchFixture, CustomSlotsOpenThePickerOnTheirEntry)
{
    page.Load(Named("custom"));
    ASSERT_TRUE(Button(0).IsEditable());
    ASSERT_TRUE(Button(0).IsEmptySlot());
    Button(0).HandleColorSelection();
    ASSERT_EQ(world.pickerRequests.size(), 1u) << "an empty slot opens the picker instead of selecting white";
    EXPECT_EQ(world.pickerRequests[0].Owner, Named("custom"));
    // Compares the pointers, not the colours: the request has to share the palette's own variable,
    // or the picker's result would never reach the swatch.
    EXPECT_EQ(world.pickerRequests[0].Entry.MainColor, Named("custom")->Colors[0].MainColor) << "the entry itself";
    EXPECT_EQ(world.mainColor.CurrentValue(), (Color { 1, 1, 1, 1 })) << "nothing selected meanwhile";

    // What the picker does on apply: the entry and the tool take the colours.
    const auto entry = world.pickerRequests[0].Entry;
    // The request was copied because the second tap below appends to the vector, which may move
    // its elements. The copy still points at the palette's variables, so these writes change the
    // real entry.
    entry.MainColor->SetCurrentValue(Red);
    entry.SecondaryColor->SetCurrentValue(Blue);
    world.mainColor.SetCurrentValue(Red);
    world.secondaryColor.SetCurrentValue(Blue);
    EXPECT_FALSE(Button(0).IsEmptySlot());
    EXPECT_EQ(Face(0), Red) << "the swatch shows the edited entry";
    // No tap has selected it: the swatch counts as selected once the tool's colours are those of
    // its entry.
    EXPECT_TRUE(Button(0).Face().IsSelected());

    // A second tap on the selected custom swatch edits it again.
    Button(0).HandleColorSelection();
    EXPECT_EQ(world.pickerRequests.size(), 2u);
    // Writing the default colour is how an entry is deleted; the slot itself stays in the palette.
    entry.MainColor->SetCurrentValue(Empty);
    entry.SecondaryColor->SetCurrentValue(Empty);
    EXPECT_TRUE(Button(0).IsEmptySlot()) << "a deleted colour leaves the slot empty";
}

TEST_F(SwatchFixture, AFilledCustomSwatchIsSelectedByTheFirstTap)
{
    // Filled before the page is loaded, so the swatch starts out with a colour. The tool still
    // holds white, so the swatch is not selected yet and the tap selects it instead of opening the
    // picker.
    Named("custom")->Colors[1].MainColor->SetCurrentValue(Green);
    Named("custom")->Colors[1].SecondaryColor->SetCurrentValue(Green);
    page.Load(Named("custom"));
    Button(1).HandleColorSelection();
    EXPECT_TRUE(world.pickerRequests.empty());
    EXPECT_EQ(world.mainColor.CurrentValue(), Green);
    EXPECT_EQ(world.model.LastSelectedColorIndex, 1);
    // This call opens the picker directly, without the choice between selecting and editing that a
    // tap makes.
    Button(1).HandleColorPicker();
    EXPECT_EQ(world.pickerRequests.size(), 1u) << "a long press edits it";
}

TEST_F(SwatchFixture, TheMasterGridShowsWhatThePaletteHas)
{
    Game::Src::UI::Theme theme;
    Platform::Text::Localization localization { std::filesystem::path(TINTARA_TEST_ASSETS) / "localization" };
    Platform::Rx::Subject<Platform::Rx::Unit> back;
    Game::Src::UI::Common::HwButtonManager buttons { back.AsObservable() };
    // Makes the count start at 1, so the sheet's own callback shows up as 2 and its removal as 1
    // again.
    buttons.PushCallback([] {}); // the menu's own handler at the bottom
    Brelk::Variables::BoolVariable open { "open", false };
    // A pointer that never touches or presses, so no scrolling interferes with the clicks made
    // directly on the buttons.
    struct NoPointer : Game::Src::UI::SnapReusableScrollList::IPointerState {
        Platform::Core::Vector2 MousePosition() const override { return {}; }
        bool MouseButtonHeld() const override { return false; }
        bool MouseButtonPressedThisFrame() const override { return false; }
        int TouchCount() const override { return 0; }
        Touch GetTouch(int) const override { return {}; }
    } pointer;
    Game::Src::Palettes::UI::MasterPaletteView sheet { { world.tweens, theme, buttons, pointer, localization, &open },
        world.context, Game::Src::Palettes::UI::MasterPaletteView::Layout::Phone, open };
    std::vector<Color> chosen;
    sheet.Init(
        [&](const Game::Src::Palettes::PaletteColor& colors) { chosen.push_back(colors.MainColor->CurrentValue()); });

    // Six strings pair up into three gradients: red to blue, green to yellow and blue to red.
    auto gradients = std::make_shared<Game::Src::Palettes::MasterPalette>(
        R"({"Colors":["#F00","#00F","#0F0","#FF0","#00F","#F00"]})");
    sheet.SetColors(gradients);
    EXPECT_EQ(sheet.Buttons().size(), 3u) << "no swatch reads past the palette";
    // Passing the same object again leaves the load count at 1, so reopening the sheet does not
    // rebuild its buttons.
    sheet.SetColors(gradients);
    EXPECT_EQ(sheet.Loads(), 1) << "the same palette is not loaded again";

    sheet.Show();
    EXPECT_TRUE(open.CurrentValue());
    EXPECT_EQ(buttons.CallbacksCount(), 2) << "back closes the sheet";
    // The second gradient's main colour is green, and that is what the callback given to Init
    // receives.
    sheet.Buttons()[1]->OnPointerClick({});
    EXPECT_EQ(chosen, std::vector<Color> { (Color { 0, 1, 0, 1 }) });
    // The back signal runs the topmost callback, which hides the sheet, clears the shared flag and
    // takes itself off the stack; the menu's handler stays.
    back.OnNext({});
    EXPECT_FALSE(sheet.IsShown());
    EXPECT_FALSE(open.CurrentValue());
    EXPECT_EQ(buttons.CallbacksCount(), 1);
}

} // namespace
} // namespace Tintara::Testing
