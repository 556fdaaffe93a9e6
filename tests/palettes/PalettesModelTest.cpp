/*
 * Checks how PalettesModel assembles palettes for the drawing tools from the designer's texts and
 * two custom files in a data folder. Nothing is available until a load, which creates missing
 * custom files from their defaults, sets unreadable ones aside, builds the sets and master
 * palettes, and then notifies subscribers. Tools map onto solid, gradient, outline or texture
 * sets. Edits to custom entries travel back to the file they came from.
 */
#include "palettes/model/PalettesModel.h"

#include "PalettesTestSupport.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace Game::Src::Palettes;
using ToolType = PalettesModel::ToolType;
using Platform::Core::Color;
using Platform::Core::LogLevel;

constexpr Color Red { 1, 0, 0, 1 };
constexpr Color Green { 0, 1, 0, 1 };
constexpr Color Empty { 1, 1, 1, 0 };

// One palette with one entry, both halves the same colour. The arguments are pasted into the JSON
// without escaping, so a quote or backslash in them would break the document.
std::string ColorsSet(const std::string& name, const std::string& colour)
{
    return R"({"Version":2,"Items":[{"Id":1,"Name":")" + name
        + R"(","Color":"#FFF","ColorSecondary":"#000","Colors":[")" + colour + R"(",")" + colour + R"("]}]})";
}

// Every palette has its own name, so a test can tell which text a set was built from. The solid
// master has two pairs and the gradient master one, so the entry count tells those two apart.
PalettesModel::DesignerTexts Texts()
{
    PalettesModel::DesignerTexts texts;
    texts.StaticSolidPalettesJsonAndroid = ColorsSet("solid", "#F00");
    texts.StaticGradientPalettesJsonAndroid = ColorsSet("gradient", "#0F0");
    texts.StaticOutlinesPaletteJson = ColorsSet("outlines", "#000");
    texts.StaticTexturePalettes
        = R"({"Version":-1,"Items":[{"Name":"textures","Color":"#FFF","ColorSecondary":"#000","Textures":[{"Id":"dots","Tiling":2,"Color":"#FFF"}]}]})";
    texts.DefaultCustomSolidPalette = ColorsSet("custom_solid", "#FFFFFF00");
    texts.DefaultCustomGradientPalette = ColorsSet("custom_gradient", "#FFFFFF00");
    texts.MasterPaletteSolids = R"({"Colors":["#F00","#F00","#0F0","#0F0"]})";
    texts.MasterPaletteGradients = R"({"Colors":["#F00","#00F"]})";
    return texts;
}

struct ModelFixture : ::testing::Test {
    // Each call builds a new model and destroys the previous one, so references from an earlier
    // call dangle. Tests that need the same model later go through the member. Files in the folder
    // stay, so a second model sees what the first one wrote.
    PalettesModel& Model(PalettesModel::DesignerTexts texts = Texts())
    {
        model = std::make_unique<PalettesModel>(std::move(texts), folder.Path(), "/assets", scheduler);
        return *model;
    }
    std::string SolidPath() const { return folder.File("custom_palettesv2"); }
    std::string GradientPath() const { return folder.File("custom_palettes_gradientv2"); }

    // The folder and scheduler are declared before the model, so the model is destroyed while both
    // still exist.
    PalettesTest::TempFolder folder;
    PalettesTest::LogCapture log;
    Platform::Rx::ManualFrameScheduler scheduler;
    std::unique_ptr<PalettesModel> model;
};

TEST_F(ModelFixture, CustomFilesLiveInTheDataFolder)
{
    EXPECT_EQ(Model().GetCustomSolidPaletteFilePath(), SolidPath());
    EXPECT_EQ(Model().GetCustomGradientPaletteFilePath(), GradientPath());
}

TEST_F(ModelFixture, NothingBeforeTheFirstLoad)
{
    for (ToolType tool : { ToolType::Fill, ToolType::Outlines, ToolType::TextureBrush, ToolType::GradientLinear }) {
        // Before a load the answer is a null pointer and not an empty set, so a caller must check
        // it.
        EXPECT_EQ(Model().GetPalettesForTool(tool), nullptr);
        EXPECT_EQ(Model().GetMasterPalette(tool), nullptr);
    }
}

TEST_F(ModelFixture, FreshInstallWritesTheDesignerDefaultsAndListsThemAfterTheBuiltIns)
{
    Model().LoadDefaultPalettes();
    // The default is compared as raw text: it goes into the file as given and is not parsed and
    // written out again.
    EXPECT_EQ(PalettesTest::ReadFile(SolidPath()), Texts().DefaultCustomSolidPalette);
    EXPECT_EQ(PalettesTest::ReadFile(GradientPath()), Texts().DefaultCustomGradientPalette);

    const auto solids = model->GetPalettesForTool(ToolType::Fill);
    ASSERT_EQ(solids->Palettes().size(), 2u);
    EXPECT_EQ(solids->Palettes()[0]->NameLocalizationId, "solid");
    EXPECT_EQ(solids->Palettes()[1]->NameLocalizationId, "custom_solid");
    // The custom palette continues the numbering of the set, so with one built-in before it, its
    // index is 1.
    EXPECT_EQ(solids->Palettes()[1]->Index, 1);
    EXPECT_EQ(solids->Palettes()[1]->Colors[0].MainColor->CurrentValue(), Empty);
    const auto gradients = model->GetPalettesForTool(ToolType::GradientRadial);
    ASSERT_EQ(gradients->Palettes().size(), 2u);
    EXPECT_EQ(gradients->Palettes()[1]->NameLocalizationId, "custom_gradient");
}

TEST_F(ModelFixture, ExistingCustomFileIsReadAndNotReplaced)
{
    const std::string mine = ColorsSet("my_colours", "#00FF00FF");
    PalettesTest::WriteFile(SolidPath(), mine);
    Model().LoadDefaultPalettes();
    EXPECT_EQ(PalettesTest::ReadFile(SolidPath()), mine);
    // Custom palettes are added after the built-ins, so the last one comes from the file.
    const auto custom = model->GetPalettesForTool(ToolType::Brush)->Palettes().back();
    EXPECT_EQ(custom->NameLocalizationId, "my_colours");
    EXPECT_EQ(custom->Colors[0].MainColor->CurrentValue(), Green);
    // A readable file must not be set aside, so no .bad copy may appear.
    EXPECT_FALSE(std::filesystem::exists(SolidPath() + ".bad"));
}

// A torn or foreign custom file would otherwise fail on every start and hide the custom palettes.
TEST_F(ModelFixture, UnreadableCustomFileIsKeptAsBadAndStartsAgainFromItsDefault)
{
    // The cases fail at different depths: cut-off JSON, no JSON at all, valid JSON with an
    // unsuitable version, and a string where a list belongs. Each must lead to the same recovery.
    const std::string cases[] = {
        R"({"Version":2,"Items":[{"Id":0,"Name":"my_col)", // torn write
        "\x89PNG garbage",
        R"({"Version":-1,"Items":[]})", // not a colour palette file
        R"({"Version":2,"Items":[{"Colors":"#F00"}]})",
    };
    for (const std::string& broken : cases) {
        // Clears the copy of the previous round, so the check below sees a file made in this one.
        // Removing a file that does not exist is no error here, which covers the first round.
        std::filesystem::remove(SolidPath() + ".bad");
        PalettesTest::WriteFile(SolidPath(), broken);
        Model().LoadDefaultPalettes();
        // The broken content is kept byte for byte, so the user's data is not lost when the
        // default takes its place.
        EXPECT_EQ(PalettesTest::ReadFile(SolidPath() + ".bad"), broken);
        EXPECT_EQ(PalettesTest::ReadFile(SolidPath()), Texts().DefaultCustomSolidPalette);
        EXPECT_EQ(model->GetPalettesForTool(ToolType::Fill)->Palettes().back()->NameLocalizationId, "custom_solid");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "it is kept as " + SolidPath() + ".bad"));
    }
}

TEST_F(ModelFixture, UnreadableDesignerPaletteLogsAndKeepsTheRest)
{
    auto texts = Texts();
    // Only the built-in solids are cut off. The set still exists and holds the custom palette
    // alone, which moves from index 1 to 0.
    texts.StaticSolidPalettesJsonAndroid = "{\"Version\":2,";
    texts.MasterPaletteSolids = "not json";
    Model(texts).LoadDefaultPalettes();
    const auto solids = model->GetPalettesForTool(ToolType::Fill);
    ASSERT_EQ(solids->Palettes().size(), 1u);
    EXPECT_EQ(solids->Palettes()[0]->NameLocalizationId, "custom_solid");
    EXPECT_EQ(solids->Palettes()[0]->Index, 0);
    // A failed master palette is an empty object and not a null pointer, unlike the state before
    // the first load.
    EXPECT_TRUE(model->GetMasterPalette(ToolType::Fill)->Colors.empty());
    EXPECT_EQ(model->GetMasterPalette(ToolType::GradientLinear)->Colors.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to read palettes"));
}

TEST_F(ModelFixture, EachToolGetsItsSetAndMasterPalette)
{
    Model().LoadDefaultPalettes();
    struct Case {
        ToolType Tool;
        const char* FirstPalette;
        std::size_t MasterEntries;
    };
    // An entry count of 2 points to the solid master and 1 to the gradient master, so Outlines and
    // TextureBrush are expected to share the one used by the gradient tools.
    const Case cases[] = {
        { ToolType::Fill, "solid", 2 },
        { ToolType::Brush, "solid", 2 },
        { ToolType::GradientRadial, "gradient", 1 },
        { ToolType::AnimatedGradientRadial, "gradient", 1 },
        { ToolType::GradientLinear, "gradient", 1 },
        { ToolType::AnimatedGradientLinear, "gradient", 1 },
        { ToolType::Outlines, "outlines", 1 },
        { ToolType::TextureBrush, "textures", 1 },
    };
    for (const Case& c : cases) {
        const auto set = model->GetPalettesForTool(c.Tool);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->Palettes()[0]->NameLocalizationId, c.FirstPalette);
        EXPECT_EQ(model->GetMasterPalette(c.Tool)->Colors.size(), c.MasterEntries);
    }
    const auto texture = model->GetPalettesForTool(ToolType::TextureBrush)->TextureAt(0, 0);
    ASSERT_TRUE(texture.has_value());
    EXPECT_EQ(texture->FullTextureLocalPath(), "/assets/TextureBrushTextures/dots.png");
}

TEST_F(ModelFixture, EveryLoadFiresOnceAndBuildsNewObjects)
{
    int fired = 0;
    auto subscription = Model().OnPalettesChanged().Subscribe([&](const Platform::Rx::Unit&) { ++fired; });
    // Subscribing alone delivers nothing, unlike a colour, which hands over its current value at
    // once. A subscriber that arrives after a load has to fetch the palettes itself.
    EXPECT_EQ(fired, 0);
    model->LoadDefaultPalettes();
    EXPECT_EQ(fired, 1);
    const auto first = model->GetPalettesForTool(ToolType::Fill);
    // The solid text comes first and the gradient text second. The set is a different object
    // afterwards, so a holder of the earlier one must fetch it again to see the new palettes.
    model->LoadPalettes(ColorsSet("other", "#F00"), ColorsSet("other_gradient", "#0F0"));
    EXPECT_EQ(fired, 2);
    EXPECT_NE(model->GetPalettesForTool(ToolType::Fill), first);
    EXPECT_EQ(model->GetPalettesForTool(ToolType::Fill)->Palettes()[0]->NameLocalizationId, "other");
}

TEST_F(ModelFixture, CustomEditsReachTheFileThroughTheModel)
{
    Model().LoadDefaultPalettes();
    const auto custom = model->GetPalettesForTool(ToolType::GradientLinear)->Palettes().back();
    custom->Colors[0].MainColor->SetCurrentValue(Red);
    // The first Step ends the frame of the edit and the second is the quiet frame that triggers
    // the save.
    scheduler.Step();
    scheduler.Step();
    const auto saved = nlohmann::json::parse(PalettesTest::ReadFile(GradientPath()));
    EXPECT_EQ(saved["Items"][0]["Colors"], nlohmann::json({ "#FF0000FF", "#FFFFFF00" }));
    // The solid file still equals its default text exactly, so saving one custom file does not
    // touch the other.
    EXPECT_EQ(PalettesTest::ReadFile(SolidPath()), Texts().DefaultCustomSolidPalette);
}

} // namespace
