/*
 * Pins down the numbers and kinds of the coloring tools, the reset of the selected tool and colour
 * to their defaults, and the loading of the designer brushes. The reset tests build real palettes
 * from the packaged assets and hand them, with the model and a default tool number, to
 * ResetColoringTool. The model writes through to the variables it was built on, so the tests read
 * the outcome from those variables. The brush tests read the packaged brushes and then a few
 * broken texts.
 */
#include "coloring/coloring/ResetColoringTool.h"
#include "coloring/model/BrushLibrary.h"
#include "coloring/model/SelectedColoringToolModel.h"
#include "palettes/model/PalettesModel.h"
#include "platform/core/Log.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Game::Src::ColoringBook::Model;
using Game::Src::Common::Extensions;
using Platform::Core::Color;

// The table is written out by hand so that a renumbered enum fails here. Name, number and enum
// value must lead to one another: 28 gives AnimatedGradientLinear, and its name gives it back.
// Outlines is in none of the three kinds.
TEST(ToolType, NumbersAreFixedAndKindsAreRight)
{
    struct Case {
        ToolType Tool;
        int Number;
        bool Brush;
        bool Animated;
        bool FillTool;
    };
    const Case cases[] = {
        { ToolType::Fill, 0, false, false, true },
        { ToolType::Brush, 1, true, false, false },
        { ToolType::GradientRadial, 2, false, false, true },
        { ToolType::AnimatedGradientRadial, 3, false, true, true },
        { ToolType::GradientLinear, 4, false, false, true },
        { ToolType::AnimatedGradientLinear, 28, false, true, true },
        { ToolType::Outlines, 52, false, false, false },
        { ToolType::TextureBrush, 53, true, false, false },
    };
    for (const auto& c : cases) {
        const char* name = SelectedColoringToolModel::ToolName(c.Tool);
        EXPECT_EQ(static_cast<int>(c.Tool), c.Number) << name;
        EXPECT_EQ(SelectedColoringToolModel::ToolFromNumber(c.Number), c.Tool) << name;
        EXPECT_EQ(SelectedColoringToolModel::ToolFromName(name), c.Tool) << name;
        EXPECT_EQ(Extensions::IsBrush(c.Tool), c.Brush) << name;
        EXPECT_EQ(Extensions::IsAnimated(c.Tool), c.Animated) << name;
        EXPECT_EQ(SelectedColoringToolModel::IsFillTool(c.Tool), c.FillTool) << name;
    }
    // Numbers next to the used ones, such as 27 and 29 around 28, must give no tool rather than
    // the nearest one.
    for (int gap : { 5, 27, 29, 51, 54, -1 })
        EXPECT_FALSE(SelectedColoringToolModel::ToolFromNumber(gap)) << gap;
}

class ResetColoringToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto texts = Game::Src::Palettes::PalettesModel::ReadDesignerTexts(TINTARA_TEST_ASSETS);
        ASSERT_TRUE(texts) << texts.GetError().Message;
        // The process id keeps test processes running side by side out of each other's folder.
        data = std::filesystem::temp_directory_path() / ("tintara_coloring_reset_" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        palettes
            = std::make_unique<Game::Src::Palettes::PalettesModel>(*texts, data.string(), TINTARA_TEST_ASSETS, frames);
        palettes->LoadDefaultPalettes();
    }
    void TearDown() override { std::filesystem::remove_all(data); }

    // Needs loaded palettes, since nothing on the way to the colour is checked for null.
    Color FirstMain(ToolType tool) const
    {
        return palettes->GetPalettesForTool(tool)->ColorAt(0, 0)->MainColor->CurrentValue();
    }

    std::filesystem::path data;
    Platform::Rx::ManualFrameScheduler frames;
    std::unique_ptr<Game::Src::Palettes::PalettesModel> palettes;
    Brelk::Variables::ColorVariable main { "main", Color { 0.1f, 0.2f, 0.3f, 1 } };
    Brelk::Variables::ColorVariable secondary { "secondary", Color { 0.1f, 0.2f, 0.3f, 1 } };
    Brelk::Variables::ToolTypeVariable tool { "tool", ToolType::Brush };
    SelectedColoringToolModel model { main, secondary, tool };
};

TEST_F(ResetColoringToolTest, UsesTheDefaultToolAndItsFirstColour)
{
    // The tool starts as Brush, which is not in the list, so even the first turn has to change it.
    for (ToolType t : { ToolType::Fill, ToolType::GradientLinear, ToolType::Outlines }) {
        Brelk::Variables::IntVariable defaultTool { "defaultTool", static_cast<int>(t) };
        // Switched on again each turn, so the check below proves that the reset itself turns it
        // off.
        model.BatchColoring.ForceSetValue(true);
        ResetColoringTool(model, *palettes, defaultTool);
        EXPECT_EQ(tool.CurrentValue(), t);
        EXPECT_EQ(main.CurrentValue(), FirstMain(t));
        EXPECT_FALSE(model.BatchColoring.CurrentValue());
    }
}

TEST_F(ResetColoringToolTest, UndefinedNumberLogsAndStartsWithFill)
{
    std::vector<std::string> errors;
    auto sink = Platform::Core::Log::AddSink([&](Platform::Core::LogLevel level, std::string_view line) {
        if (level == Platform::Core::LogLevel::Error)
            errors.emplace_back(line);
    });
    // 7 lies in the gap between 4 and 28, where no tool is defined.
    Brelk::Variables::IntVariable defaultTool { "defaultTool", 7 };
    ResetColoringTool(model, *palettes, defaultTool);
    EXPECT_EQ(tool.CurrentValue(), ToolType::Fill);
    // Stops here on a wrong count, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Undefined tool type for number 7");
}

TEST(SelectedColoringToolModel, LoadingLeavesBatchColoringOff)
{
    Brelk::Variables::ColorVariable main { "main" }, secondary { "secondary" };
    Brelk::Variables::ToolTypeVariable tool { "tool", ToolType::Fill };
    SelectedColoringToolModel model { main, secondary, tool };
    EXPECT_FALSE(model.BatchColoring.CurrentValue());
    model.BatchColoring.ForceSetValue(true);
    model.Load();
    EXPECT_FALSE(model.BatchColoring.CurrentValue());
}

TEST(BrushLibrary, DesignerBrushesLoadWithStampsAndOnePatternBrush)
{
    auto library = BrushLibrary::Load(TINTARA_TEST_ASSETS);
    ASSERT_TRUE(library) << library.GetError().Message;
    int time = 0, advanced = 0;
    for (const auto& brush : library->Brushes()) {
        EXPECT_GT(brush->BrushSize, 0.f) << brush->Id;
        // Only a pattern brush may lack a stamp of its own.
        if (!brush->TextureBrush) {
            EXPECT_TRUE(brush->BrushTexture) << brush->Id;
        }
        time += brush->SamplingType == ColoringBrush::BrushSamplingType::Time;
        advanced += brush->AdvancedBrush;
    }
    EXPECT_GE(time, 1);
    EXPECT_GE(advanced, 1);
    ASSERT_TRUE(library->TextureBrush());
    EXPECT_FALSE(library->TextureBrush()->BrushTexture);
}

TEST(BrushLibrary, BrokenDocumentIsAnError)
{
    // A document without brushes is refused like one cut off in the middle or one with an array as
    // its root.
    for (const char* text : { "", "{\"Brushes\": []}", "{\"Brushes\": [", "[1, 2]" })
        EXPECT_FALSE(BrushLibrary::Parse(text, "/nonexistent")) << text;
}

} // namespace
