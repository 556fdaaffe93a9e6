#include "AppRun.h"
#include "Screens.h"
#include "Screenshots.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace Tintara::Testing {
namespace {

using namespace Screens;
using Pixel = std::array<int, 4>;

// The coloring screen on 360 x 640: the current colour (bottom right), and the colour picker's
// wheel and buttons once it is open.
const std::string CurrentColour = MasterButton;
const std::string WheelRed = "180 140"; // near the top of the rim
const std::string WheelBlue = "97 299"; // hue 240, well out
const std::string ApplyButton = "180 480";
// A finger this far below a point samples it: the eye dropper looks 5 % of the screen height up.
const std::string BelowRegionA = "180 327";

const std::string OpenFirstPicture = Size + Wait(MenuFrames) + Tap(FirstThumbnail) + Wait(LoadFrames);
// The first custom palette is two pages back from the first.
const std::string CustomPage = Tap(PreviousPalette) + Wait(30) + Tap(PreviousPalette) + Wait(30);
// The empty custom slot `slot` of the page shown opens the picker; a colour is made and applied.
std::string PickOnWheel(const std::string& at, int slot = 0)
{
    return Tap(Swatch(slot, 0)) + Wait(30) + Tap(at) + Wait(5) + Tap(ApplyButton) + Wait(40);
}

Pixel At(const Platform::Image::Image& image, int x, int y)
{
    if (image.IsEmpty() || x < 0 || y < 0 || x >= image.Width || y >= image.Height)
        return { -1, -1, -1, -1 };
    const auto* p = &image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4];
    return { p[0], p[1], p[2], p[3] };
}

Pixel At(const Platform::Image::Image& image, const std::string& xy)
{
    std::istringstream in(xy);
    int x = 0, y = 0;
    in >> x >> y;
    return At(image, x, y);
}

bool Near(const Pixel& a, const Pixel& b, int tolerance = 3)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

// Pixels of a square around (x, y) that differ between two screenshots.
int ChangedAround(const Platform::Image::Image& a, const Platform::Image::Image& b, int x, int y, int half)
{
    int changed = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
            changed += Near(At(a, x + dx, y + dy), At(b, x + dx, y + dy), 2) ? 0 : 1;
    return changed;
}

std::filesystem::path DataFile(const AppRun& run, const std::regex& name)
{
    for (const auto& entry : std::filesystem::directory_iterator(run.DataFolder()))
        if (std::regex_match(entry.path().filename().string(), name))
            return entry.path();
    return {};
}

// Real assets, with the tool a picture opens with replaced (and optionally the patterns' colour).
struct AssetsOpeningWith {
    explicit AssetsOpeningWith(int tool, const std::string& firstPatternColor = {})
    {
        auto registry
            = nlohmann::json::parse(std::ifstream(std::string(TINTARA_TEST_ASSETS) + "/variables/registry.json"));
        for (auto& variable : registry["coloring"]["variables"])
            if (variable["name"] == "DefaultColoringTool")
                variable["default"] = tool;
        std::ofstream(linked.OwnFolder("variables") / "registry.json") << registry.dump(2);
        if (firstPatternColor.empty())
            return;
        const auto palettes = linked.OwnFolder("palettes");
        for (const auto& entry : std::filesystem::directory_iterator(std::string(TINTARA_TEST_ASSETS) + "/palettes"))
            std::filesystem::copy_file(entry.path(), palettes / entry.path().filename());
        auto patterns = nlohmann::json::parse(std::ifstream(palettes / "texture_palettes.json"));
        patterns["Items"][0]["Textures"][0]["Color"] = firstPatternColor;
        std::ofstream(palettes / "texture_palettes.json") << patterns.dump(2);
    }
    LinkedAssets linked;
};

// Red made on the wheel fills A; blue is made current; the dropper over A makes the next fill red.
TEST(ColourTools, EyeDropperOverARedRegionMakesTheNextFillRed)
{
    AppRun run;
    const auto result = run.Play(OpenFirstPicture + CustomPage + PickOnWheel(WheelRed) + Tap(RegionA) + Wait(40)
        + PickOnWheel(WheelBlue, 1) + "screenshot blue.png\nlongpress " + BelowRegionA + " 1\n" + Wait(20)
        + "log Sent eye_dropper_color_selected\n" + Tap(RegionB) + Wait(60) + "screenshot filled.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto blue = ReadPng(run.WorkFolder() / "blue.png");
    const auto filled = ReadPng(run.WorkFolder() / "filled.png");
    const Pixel a = At(filled, RegionA), b = At(filled, RegionB);
    EXPECT_GT(a[0], 90);
    EXPECT_LT(a[1], 40);
    EXPECT_LT(a[2], 40) << "region A is red";
    EXPECT_TRUE(Near(a, b)) << "B got A's red: " << b[0] << "," << b[1] << "," << b[2];
    const Pixel current = At(blue, CurrentColour);
    EXPECT_GT(current[2], current[0]) << "blue was current before the dropper";
}

// With a gradient tool the dropper over a gradient fill picks both ends: the next fill is the same
// gradient (checked in the saved lookups, not on screen).
TEST(ColourTools, EyeDropperOverAGradientFillMakesTheNextFillTheSameGradient)
{
    AssetsOpeningWith assets(2); // GradientRadial
    AppRun run;
    run.Arguments = { "--assets", assets.linked.Path().string() };
    const auto result = run.Play(OpenFirstPicture + Tap(RegionA) + Wait(40) + CustomPage + PickOnWheel(WheelBlue)
        + "longpress " + BelowRegionA + " 1\n" + Wait(20) + Tap(RegionB) + Wait(60) + Tap(HomeButton) + Wait(MenuFrames)
        + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto colorsPath = DataFile(run, std::regex(R"(image_\d+_\d+_colors\.png)"));
    ASSERT_FALSE(colorsPath.empty()) << run.LogText();
    const auto name = colorsPath.filename().string();
    const auto colors = ReadPng(colorsPath);
    const auto secondary = ReadPng(run.DataFolder() / ("colorsSecondary_" + name));
    const auto effects = ReadPng(run.DataFolder() / ("effects" + name));
    std::set<std::pair<Pixel, Pixel>> gradients;
    int filled = 0;
    for (int y = 0; y < effects.Height; ++y)
        for (int x = 0; x < effects.Width; ++x)
            if (At(effects, x, y)[0] == 2 && !(x == 255 && y == 255)) {
                ++filled;
                gradients.insert({ At(colors, x, y), At(secondary, x, y) });
            }
    EXPECT_EQ(filled, 2) << "A and B hold a radial gradient";
    ASSERT_EQ(gradients.size(), 1u) << "the same one";
    EXPECT_NE(gradients.begin()->first, gradients.begin()->second) << "two different ends";
}

TEST(ColourTools, APatternStrokeStaysInItsRegionAndUndoRemovesIt)
{
    AssetsOpeningWith assets(53, "#E53935FF"); // TextureBrush, its first pattern in red
    AppRun run;
    run.Arguments = { "--assets", assets.linked.Path().string() };
    const auto result = run.Play(OpenFirstPicture + "screenshot before.png\ndrag 170 295 190 205 20\n" + Wait(40)
        + "screenshot stroke.png\n" + Tap(UndoButton) + Wait(40) + "screenshot undone.png\n" + Tap(HomeButton)
        + Wait(MenuFrames) + "log released the pattern .*stripes\\.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto before = ReadPng(run.WorkFolder() / "before.png");
    const auto stroke = ReadPng(run.WorkFolder() / "stroke.png");
    const auto undone = ReadPng(run.WorkFolder() / "undone.png");
    EXPECT_GT(ChangedAround(before, stroke, 176, 293, 6), 20) << "the stroke painted region A";
    EXPECT_EQ(ChangedAround(before, stroke, 186, 245, 6), 0) << "and nothing past its border";
    EXPECT_EQ(ChangedAround(before, undone, 176, 293, 6), 0) << "undo removed it";
}

// A colour made on the wheel goes into the first empty custom slot, becomes the fill colour, and
// is in the custom palette file, still, after the app has started again.
TEST(ColourTools, AColourMadeOnTheWheelIsInTheCustomPaletteFileAfterARestart)
{
    AppRun run;
    auto result = run.Play(OpenFirstPicture + CustomPage + PickOnWheel(WheelBlue) + Tap(RegionA) + Wait(60)
        + "screenshot filled.png\n" + Tap(HomeButton) + Wait(MenuFrames) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    auto firstSlot = [&run] {
        auto file = nlohmann::json::parse(std::ifstream(run.DataFolder() / "custom_palettesv2"), nullptr, false);
        return file.is_discarded() ? std::string() : file["Items"][0]["Colors"][0].get<std::string>();
    };
    const std::string made = firstSlot();
    ASSERT_EQ(made.size(), 9u) << made;
    EXPECT_NE(made, "#FFFFFF00") << "the slot is no longer empty";
    EXPECT_EQ(made.substr(7), "FF");
    const Pixel fill = At(ReadPng(run.WorkFolder() / "filled.png"), RegionA);
    const Pixel expected { std::stoi(made.substr(1, 2), nullptr, 16), std::stoi(made.substr(3, 2), nullptr, 16),
        std::stoi(made.substr(5, 2), nullptr, 16), 255 };
    EXPECT_TRUE(Near(fill, expected)) << "the fill used the new colour";

    result = run.Play(Size + Wait(MenuFrames) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(firstSlot(), made);
}

} // namespace
} // namespace Tintara::Testing
