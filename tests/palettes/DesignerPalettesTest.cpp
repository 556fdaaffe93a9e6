/*
 * Loads the shipped palette assets through the real model and checks that they are usable: no
 * warnings, enough distinct entries, empty custom slots and decodable texture images. The fixture
 * loads everything in SetUp while a log capture listens, so the tests only inspect the finished
 * model or the captured lines. A separate test builds a small asset folder of its own to check how
 * missing files are reported.
 */
#include "PalettesTestSupport.h"
#include "coloring/model/ColoringBookConstants.h"
#include "palettes/model/PalettesModel.h"
#include "platform/image/Codec.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace Game::Src::Palettes;
using ToolType = PalettesModel::ToolType;
using Platform::Core::Color;

// The palettes shipped in assets/, loaded as the app loads them.
struct ShippedPalettes : ::testing::Test {
    void SetUp() override
    {
        auto texts = PalettesModel::ReadDesignerTexts(TINTARA_TEST_ASSETS);
        // Stops before the texts are moved out of a failed result; the test body is then skipped.
        ASSERT_TRUE(texts) << texts.GetError().Message;
        model = std::make_unique<PalettesModel>(std::move(*texts), folder.Path(), TINTARA_TEST_ASSETS, scheduler);
        model->LoadDefaultPalettes();
    }
    // Leaves out the dynamic palettes, which hold the user's custom slots, and keeps the rest in
    // model order.
    std::vector<std::shared_ptr<Palette>> BuiltIn(ToolType tool) const
    {
        std::vector<std::shared_ptr<Palette>> out;
        for (const auto& palette : model->GetPalettesForTool(tool)->Palettes())
            if (!palette->IsDynamic)
                out.push_back(palette);
        return out;
    }

    PalettesTest::TempFolder folder;
    PalettesTest::LogCapture log;
    Platform::Rx::ManualFrameScheduler scheduler;
    // Declared last, so it is destroyed before the folder, log capture and scheduler it was set up
    // with.
    std::unique_ptr<PalettesModel> model;
};

TEST_F(ShippedPalettes, LoadWithoutErrorsOrWarnings)
{
    // Loading already happened in SetUp. Levels are ordered by severity, so everything from
    // Warning upwards fails.
    for (const auto& line : log.Lines)
        EXPECT_LT(line.Level, Platform::Core::LogLevel::Warning) << line.Text;
}

TEST_F(ShippedPalettes, OfferEnoughPalettesOfDistinctWellFilledEntries)
{
    struct Case {
        ToolType Tool;
        std::size_t MinPalettes;
        bool Gradient;
    };
    // The minimum number of palettes differs by tool, and the flag says whether an entry must hold
    // two different colours.
    for (const Case& c : { Case { ToolType::Fill, 8, false }, Case { ToolType::GradientRadial, 6, true },
             Case { ToolType::Outlines, 1, false } }) {
        const auto palettes = BuiltIn(c.Tool);
        EXPECT_GE(palettes.size(), c.MinPalettes);
        std::set<std::string> names;
        for (const auto& palette : palettes) {
            names.insert(palette->NameLocalizationId);
            EXPECT_GE(palette->Colors.size(), 10u) << palette->NameLocalizationId;
            std::set<std::string> distinct;
            for (const PaletteColor& entry : palette->Colors) {
                const Color main = entry.MainColor->CurrentValue(), secondary = entry.SecondaryColor->CurrentValue();
                EXPECT_EQ(main.a, 1.f) << palette->NameLocalizationId;
                // One check for both kinds: a gradient entry needs two colours that differ, a
                // solid one needs them to be about equal.
                EXPECT_EQ(!Color::Approximately(main, secondary), c.Gradient) << palette->NameLocalizationId;
                // Compared as 8-bit channels, so entries that differ by less than one byte step
                // count as repeats. A red to blue gradient gives the key "255,0,0/0,0,255".
                const auto m = main.ToColor32(), s = secondary.ToColor32();
                distinct.insert(std::to_string(m.r) + "," + std::to_string(m.g) + "," + std::to_string(m.b) + "/"
                    + std::to_string(s.r) + "," + std::to_string(s.g) + "," + std::to_string(s.b));
            }
            // A set drops duplicates, so a smaller set means that an entry occurs twice. The name
            // check below works the same way.
            EXPECT_EQ(distinct.size(), palette->Colors.size()) << palette->NameLocalizationId << " repeats an entry";
        }
        EXPECT_EQ(names.size(), palettes.size()) << "palette names repeat";
    }
}

TEST_F(ShippedPalettes, CustomPalettesStartAsEmptySlots)
{
    for (ToolType tool : { ToolType::Fill, ToolType::GradientLinear }) {
        std::size_t custom = 0;
        for (const auto& palette : model->GetPalettesForTool(tool)->Palettes()) {
            if (!palette->IsDynamic)
                continue;
            ++custom;
            // Empty refers to the colour, not to the list: the slots exist, and each holds the
            // default colour in both places.
            EXPECT_FALSE(palette->Colors.empty());
            for (const PaletteColor& entry : palette->Colors) {
                EXPECT_EQ(entry.MainColor->CurrentValue(),
                    Game::Src::ColoringBook::ColoringBookConstants::DefaultCustomPaletteColor);
                EXPECT_EQ(entry.SecondaryColor->CurrentValue(),
                    Game::Src::ColoringBook::ColoringBookConstants::DefaultCustomPaletteColor);
            }
        }
        // Without this, a tool with no custom palette would pass, since the loop would check
        // nothing.
        EXPECT_GE(custom, 1u);
    }
}

TEST_F(ShippedPalettes, MasterPalettesAreLargeEnough)
{
    EXPECT_GE(model->GetMasterPalette(ToolType::Fill)->Colors.size(), 60u);
    EXPECT_GE(model->GetMasterPalette(ToolType::GradientRadial)->Colors.size(), 40u);
}

// The reset on a tool change takes the first entry of the first palette of every set.
TEST_F(ShippedPalettes, EverySetStartsWithAnEntry)
{
    // at(0) throws if a set has no palettes, so that case fails the test as well.
    for (ToolType tool : { ToolType::Fill, ToolType::GradientRadial, ToolType::Outlines })
        EXPECT_FALSE(model->GetPalettesForTool(tool)->Palettes().at(0)->Colors.empty());
    // Texture palettes keep their entries in Textures, not in Colors.
    EXPECT_FALSE(model->GetPalettesForTool(ToolType::TextureBrush)->Palettes().at(0)->Textures.empty());
}

TEST_F(ShippedPalettes, EveryTextureEntryHasAPatternImageAndAnIcon)
{
    const auto textures = model->GetPalettesForTool(ToolType::TextureBrush);
    // The loops below would pass on an empty set without checking anything.
    ASSERT_FALSE(textures->Palettes().empty());
    for (const auto& palette : textures->Palettes()) {
        EXPECT_GE(palette->Textures.size(), 8u);
        for (const PaletteTexture& texture : palette->Textures) {
            EXPECT_GE(texture.Tiling, 1) << texture.TextureId;
            // The icon has the same file name as the pattern and lies in the Icons folder, so both
            // paths come from one entry.
            for (const std::string& path : { texture.FullTextureLocalPath(),
                     std::string(TINTARA_TEST_ASSETS) + "/TextureBrushTextures/Icons/"
                         + texture.FullTextureFilename() }) {
                const std::string bytes = PalettesTest::ReadFile(path);
                // The decoder gets a view of bytes, which stays alive for the whole loop step.
                auto image
                    = Platform::Image::DecodePng({ reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() });
                ASSERT_TRUE(image) << path;
                // Both the pattern and the icon must be square.
                EXPECT_EQ(image->Width, image->Height) << path;
            }
        }
    }
}

} // namespace

namespace {

TEST(DesignerTexts, MissingManifestIsAnErrorAndAMissingDocumentStaysEmpty)
{
    PalettesTest::TempFolder assets;
    // The folder is still empty, so there is no manifest and the whole read fails.
    EXPECT_FALSE(PalettesModel::ReadDesignerTexts(assets.Path()));

    std::filesystem::create_directories(assets.File("palettes"));
    // The manifest names one document that is written below and one that is not, and leaves out
    // the other keys.
    PalettesTest::WriteFile(assets.File("palettes/PalettesModel.json"),
        R"({"_staticSolidPalettesJsonAndroid":"solid.json","_staticOutlinesPaletteJson":"absent.json"})");
    PalettesTest::WriteFile(assets.File("palettes/solid.json"), R"({"Version":2})");
    PalettesTest::LogCapture log;
    auto texts = PalettesModel::ReadDesignerTexts(assets.Path());
    // Gaps in the documents do not fail the read. The named but absent file leaves its text empty
    // and is logged by file name, while a key missing from the manifest is logged by key.
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->StaticSolidPalettesJsonAndroid, R"({"Version":2})");
    EXPECT_TRUE(texts->StaticOutlinesPaletteJson.empty());
    EXPECT_TRUE(log.Contains(Platform::Core::LogLevel::Error, "absent.json"));
    EXPECT_TRUE(log.Contains(Platform::Core::LogLevel::Error, "_masterPaletteSolids"));
}

} // namespace
