/*
 * Checks which tools are offered on a weak device, and what a change of tool does to the colours,
 * the texture and the palette position. ToolChangeColorReset is never called directly: the tests
 * write to the tool variable and read what it has put into the shared variables. Colours and
 * textures are set at once, while the page position is restored through the frame scheduler, so a
 * test has to step a frame before reading it.
 */
#include "ControlsTestSupport.h"
#include "palettes/ui/controls/ToolChangeColorReset.h"
#include "palettes/ui/controls/ToolsSelectorView.h"

#include <gtest/gtest.h>

namespace Tintara::Testing {
namespace {

using Game::Src::Palettes::PalettesModel;
using Game::Src::Palettes::UI::ControlsDesign;
using Game::Src::Palettes::UI::ToolChangeColorReset;
using Game::Src::Palettes::UI::ToolsSelectorView;
using Platform::Core::Color;
using Tier = Game::Src::Services::DeviceTierDetector::Tier;
using ToolType = Game::Src::ColoringBook::Model::ToolType;

TEST(ToolsSelector, AVeryLowDeviceGetsNeitherPatternsNorSpray)
{
    const auto design
        = ControlsDesign::Load(std::filesystem::path(TINTARA_TEST_ASSETS) / "ui" / "coloring_controls.json");
    auto brushes = Game::Src::ColoringBook::Model::BrushLibrary::Load(TINTARA_TEST_ASSETS);
    // Has to be an ASSERT, since the library is dereferenced below and a failed load would
    // otherwise crash the run.
    ASSERT_TRUE(brushes);
    ASSERT_FALSE(design.Tools.empty());
    const auto all = ToolsSelectorView::OfferedEntries(design, *brushes, Tier::Medium);
    EXPECT_EQ(all.size(), design.Tools.size()) << "every designer entry on other tiers";
    const auto low = ToolsSelectorView::OfferedEntries(design, *brushes, Tier::VeryLow);
    // Exactly two entries disappear, and the loop shows that no texture brush or spray brush is
    // left. Adding another of either kind to the design file changes this number.
    EXPECT_EQ(low.size(), design.Tools.size() - 2);
    for (const auto& entry : low) {
        EXPECT_NE(entry.Design.Tool, ToolType::TextureBrush);
        EXPECT_NE(entry.Design.BrushId, design.SprayBrushId);
    }
    for (const auto& entry : all) {
        if (entry.Design.BrushId) {
            EXPECT_TRUE(entry.Brush) << "brush entries carry their designer brush";
        }
    }
}

// Loads the real designer palettes from the test assets and keeps custom ones in a temporary
// folder. The reset object is created after the palettes are loaded and declared last, so it is
// destroyed before the variables and palettes it refers to.
struct ResetFixture : ::testing::Test {
    ResetFixture()
    {
        auto texts = PalettesModel::ReadDesignerTexts(TINTARA_TEST_ASSETS);
        palettes = std::make_unique<PalettesModel>(*texts, data.Path().string(), TINTARA_TEST_ASSETS, world.frames);
        palettes->PrepareCustomPalettes();
        palettes->LoadDefaultPalettes();
        reset = std::make_unique<ToolChangeColorReset>(ToolChangeColorReset::Dependencies { .ToolModel = world.model,
            .Palettes = *palettes,
            .KeepColorOnToolChange = keep,
            .SelectedPaletteIndex = selected,
            .ScrolledPaletteIndex = scrolled,
            .SavedPaletteIndex = saved,
            .AnimatedPalettesScroll = animated,
            .Frames = world.frames });
    }
    // Reads the expected colour from the loaded palettes rather than from constants, so the tests
    // survive edits to the palette files.
    Color FirstOf(ToolType tool, bool secondary = false) const
    {
        const auto& entry = palettes->GetPalettesForTool(tool)->Palettes().front()->Colors.front();
        return secondary ? entry.SecondaryColor->CurrentValue() : entry.MainColor->CurrentValue();
    }

    ControlsWorld world;
    TempFolder data;
    Brelk::Variables::BoolVariable keep { "keep", false };
    Brelk::Variables::IntVariable selected { "selected", 0 }, scrolled { "scrolled", 0 }, saved { "saved", 0 };
    Brelk::Variables::BoolVariable animated { "animated", true };
    std::unique_ptr<PalettesModel> palettes;
    std::unique_ptr<ToolChangeColorReset> reset;
};

TEST_F(ResetFixture, ANewToolTakesTheFirstEntryOfItsPalettesAndOutlinesKeepTheColour)
{
    // The world starts with Fill, so this is a real change of tool; keep is false, which selects
    // the first entry.
    world.tool.SetCurrentValue(ToolType::GradientLinear);
    EXPECT_EQ(world.mainColor.CurrentValue(), FirstOf(ToolType::GradientLinear));
    EXPECT_EQ(world.secondaryColor.CurrentValue(), FirstOf(ToolType::GradientLinear, true));
    // A grey set by hand makes it visible whether the next change of tool overwrites the colour.
    world.mainColor.SetCurrentValue({ .3f, .3f, .3f, 1 });
    world.tool.SetCurrentValue(ToolType::Outlines);
    EXPECT_EQ(world.mainColor.CurrentValue(), (Color { .3f, .3f, .3f, 1 })) << "the outline tool changes no colour";
    world.tool.SetCurrentValue(ToolType::Fill);
    EXPECT_EQ(world.mainColor.CurrentValue(), FirstOf(ToolType::Fill)) << "leaving the outline tool is a change";
    world.tool.SetCurrentValue(ToolType::TextureBrush);
    // Pattern palettes hold Textures instead of Colors, so the first entry goes into the model's
    // Texture.
    ASSERT_TRUE(world.model.Texture.CurrentValue());
    EXPECT_EQ(world.model.Texture.CurrentValue()->TextureId,
        palettes->GetPalettesForTool(ToolType::TextureBrush)->Palettes().front()->Textures.front().TextureId);
}

TEST_F(ResetFixture, KeptColoursComeBackAndRememberedPositionsWrap)
{
    keep.SetCurrentValue(true);
    const auto set = palettes->GetPalettesForTool(ToolType::Fill);
    const int count = static_cast<int>(set->Palettes().size());
    // With 5 palettes this is 6, and 6 modulo 5 is 1. The set needs at least two palettes for the
    // wrap to reach palette 1.
    world.model.LastSelectedColorPaletteIndex = count + 1; // beyond this set: wraps to palette 1
    world.model.LastSelectedColorIndex = 2;
    saved.SetCurrentValue(1);
    // The tool is Fill already, so a detour through another tool is needed to make the return to
    // Fill a change.
    world.tool.SetCurrentValue(ToolType::GradientRadial);
    world.tool.SetCurrentValue(ToolType::Fill);
    EXPECT_EQ(world.mainColor.CurrentValue(), set->Palettes()[1]->Colors[2].MainColor->CurrentValue());
    // Reset after the tool change, so the 1 read below can only come from work done during the
    // frame step, which takes it from the saved index.
    selected.SetCurrentValue(0);
    world.frames.Step();
    EXPECT_EQ(selected.CurrentValue(), 1) << "the pages go back to the palette last looked at";
    EXPECT_TRUE(animated.CurrentValue()) << "and animate again afterwards";
}

} // namespace
} // namespace Tintara::Testing
