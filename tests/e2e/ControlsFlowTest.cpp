// The coloring screen's controls, driven through the real binary as a user would.
#include "AppRun.h"
#include "Screens.h"
#include "Screenshots.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <array>
#include <gtest/gtest.h>
#include <sstream>

namespace Tintara::Testing {
namespace {

using namespace Screens;
using Pixel = std::array<int, 4>;

// The short wait lets the app handle one tap before the next step; the tests add a longer one
// where a sheet or palette page has to move.
std::string TapAndSettle(const std::string& at)
{
    return Tap(at) + Wait(10);
}
const std::string OpenFirstPicture = Size + Wait(MenuFrames) + "tap " + FirstThumbnail + "\n" + Wait(LoadFrames);

// The saved texture of the work whose file name matches.
Platform::Image::Image SavedTexture(const AppRun& run, const std::regex& name)
{
    // Takes the first match in directory order, which is unspecified, so a run should leave only
    // one saved picture. With no match the test is marked failed but goes on with an empty image.
    for (const auto& entry : std::filesystem::directory_iterator(run.DataFolder()))
        if (std::regex_match(entry.path().filename().string(), name))
            return ReadPngIfAny(entry.path());
    ADD_FAILURE() << "no saved texture like the pattern";
    return {};
}
// The patterns are used with regex_match, which needs the whole name to fit. So this one takes
// image_1_2_colors.png but not colorsSecondary_image_1_2_colors.png, though that name ends the
// same way.
const std::regex ColorsFile(R"(image_\d+_\d+_colors\.png)");
const std::regex SecondaryFile(R"(colorsSecondary_image_\d+_\d+_colors\.png)");
const std::regex EffectsFile(R"(effectsimage_\d+_\d+_colors\.png)");

// Four bytes make a pixel, so index 10 starts at byte 40. The index is not checked here; callers
// keep it inside the image.
Pixel At(const Platform::Image::Image& image, std::size_t index)
{
    const auto* p = &image.Pixels[index * 4];
    return { p[0], p[1], p[2], p[3] };
}
Pixel ScreenPixel(const Platform::Image::Image& image, const std::string& at)
{
    std::istringstream xy(at);
    int x = 0, y = 0;
    xy >> x >> y;
    // A missing screenshot or a point beyond the right or bottom edge gives -1 in each channel,
    // which no real pixel has. Two such results compare equal, so a check that two screenshots
    // differ fails when both are missing.
    if (image.IsEmpty() || x >= image.Width || y >= image.Height)
        return { -1, -1, -1, -1 };
    // Rows are stored one after another: on a screen 360 wide, "97 299" becomes 299 * 360 + 97 =
    // 107737.
    return At(image, static_cast<std::size_t>(y) * image.Width + x);
}
// Each colour channel may be off by 2, so 198 matches 196 to 200; alpha is ignored.
bool Near(Pixel p, Pixel q)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - q[i]) > 2)
            return false;
    return true;
}
// Lookup pixels (the outline pixel excluded) holding this colour.
int CountColour(const Platform::Image::Image& colors, Pixel colour)
{
    int count = 0;
    const std::size_t pixels = static_cast<std::size_t>(colors.Width) * colors.Height;
    // The last pixel is the outline's and is left out. Adding 1 to `i`, rather than taking 1 from
    // the unsigned `pixels`, avoids a wrap to a huge bound when the image is empty.
    for (std::size_t i = 0; i + 1 < pixels; ++i)
        count += Near(At(colors, i), colour);
    return count;
}
// The darkest grey value in a box around a point (a shown icon is dark, a dimmed one light).
int Darkest(const Platform::Image::Image& image, const std::string& at)
{
    std::istringstream xy(at);
    int cx = 0, cy = 0;
    xy >> cx >> cy;
    int darkest = 255;
    // Scans 17 x 17 pixels and reads red alone, which is enough for grey icons. There is no bounds
    // check, so the point must lie at least 8 pixels inside the image.
    for (int y = cy - 8; y <= cy + 8; ++y)
        for (int x = cx - 8; x <= cx + 8; ++x)
            darkest = std::min(darkest, At(image, static_cast<std::size_t>(y) * image.Width + x)[0]);
    return darkest;
}

// Regions not yet filled hold white in the colour lookup, so a fill with white could not be told
// from no fill.
constexpr Pixel White { 255, 255, 255, 255 };
constexpr Pixel GradientMain { 0x00, 0xC6, 0xFF, 255 }; // second gradient palette, second entry
constexpr Pixel GradientSecondary { 0x00, 0x72, 0xFF, 255 };
constexpr Pixel FirstMasterSolid { 0xF7, 0xC9, 0xC9, 255 };
// The tool's number as it is stored in the red channel of the effects lookup.
constexpr int GradientLinearNumber = 4;

TEST(ControlsFlow, AGradientChosenThroughTheToolSheetAndAPageFillsARegion)
{
    AppRun run;
    // The tool is chosen first, so that NextPalette turns from the first gradient palette to the
    // second. Swatches count from 0, so Swatch(1, 0) is the second entry, the one GradientMain and
    // GradientSecondary describe.
    const auto result = run.Play(OpenFirstPicture + TapAndSettle(ToolButton) + Wait(40) + TapAndSettle(ToolCell(2))
        + Wait(30) + TapAndSettle(NextPalette) + Wait(30) + TapAndSettle(Swatch(1, 0)) + TapAndSettle(RegionA)
        + Wait(60) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto colors = SavedTexture(run, ColorsFile);
    const auto secondary = SavedTexture(run, SecondaryFile);
    const auto effects = SavedTexture(run, EffectsFile);
    ASSERT_FALSE(colors.IsEmpty());
    // The loop below uses one index for all three lookups, so they must be equally large.
    ASSERT_EQ(colors.Pixels.size(), secondary.Pixels.size());
    ASSERT_EQ(colors.Pixels.size(), effects.Pixels.size());
    int gradients = 0;
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(colors.Width) * colors.Height; ++i) {
        // The filled region is found by its main colour, so the test needn't know which lookup
        // pixel belongs to RegionA.
        if (!Near(At(colors, i), GradientMain))
            continue;
        ++gradients;
        EXPECT_TRUE(Near(At(secondary, i), GradientSecondary)) << "the region's second colour";
        EXPECT_EQ(At(effects, i)[0], GradientLinearNumber) << "the region is filled by the linear gradient tool";
    }
    // Also catches the case where no pixel matched and the checks inside the loop never ran.
    EXPECT_EQ(gradients, 1) << "one region holds the chosen gradient";
}

TEST(ControlsFlow, TheModeButtonsBatchDragFillsEveryRegionItCrosses)
{
    // Both runs share this drag, so the tap on ModeButton is the only difference between them.
    const std::string drag = "drag 40 295 320 295 30\n" + Wait(60) + "quit\n";
    AppRun plain;
    ASSERT_EQ(plain.Play(OpenFirstPicture + drag).ExitCode, 0);
    AppRun batch;
    const auto result = batch.Play(OpenFirstPicture + TapAndSettle(ModeButton) + drag);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;

    const auto colors = SavedTexture(batch, ColorsFile);
    ASSERT_FALSE(colors.IsEmpty());
    // Counts what is neither the outline pixel nor white. In a 256 x 256 lookup with 65528 white
    // pixels that is 65536 - 1 - 65528 = 7 filled regions.
    const int filled = static_cast<int>(colors.Width) * colors.Height - 1 - CountColour(colors, White);
    EXPECT_GE(filled, 5) << "a drag across the picture crosses many regions";
    // SavedTexture would report a failure here, where finding no file is the expected result. With
    // an error code, a folder that can't be opened gives an empty loop instead of an exception.
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator(plain.DataFolder(), none))
        EXPECT_FALSE(std::regex_match(entry.path().filename().string(), ColorsFile))
            << "without batch mode the drag pans and fills nothing";
}

TEST(ControlsFlow, AMasterPaletteSwatchBecomesTheFillColourAndTheSheetCloses)
{
    AppRun run;
    // The tap on the region reaches the picture only when the sheet has closed.
    const auto result = run.Play(OpenFirstPicture + TapAndSettle(MasterButton) + Wait(40)
        + TapAndSettle(FirstMasterSwatch) + Wait(30) + TapAndSettle(RegionA) + Wait(60) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    // Exactly 1 shows both that the swatch's colour was used and that no other region took it.
    EXPECT_EQ(CountColour(SavedTexture(run, ColorsFile), FirstMasterSolid), 1);
}

TEST(ControlsFlow, UndoAndRedoButtonsFollowTheHistory)
{
    AppRun run;
    const auto result = run.Play(OpenFirstPicture + "screenshot fresh.png\n" + TapAndSettle(RegionA) + Wait(40)
        + "screenshot filled.png\n" + TapAndSettle(UndoButton) + Wait(40) + "screenshot undone.png\n"
        + TapAndSettle(RedoButton) + Wait(40) + "screenshot redone.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    struct Shot {
        const char* File;
        bool Undo, Redo;
    };
    // One fill makes only undo usable, undoing it leaves only redo, and redoing it brings back the
    // state after the fill.
    for (const Shot shot : { Shot { "fresh.png", false, false }, Shot { "filled.png", true, false },
             Shot { "undone.png", false, true }, Shot { "redone.png", true, false } }) {
        SCOPED_TRACE(shot.File);
        const auto image = ReadPngIfAny(run.WorkFolder() / shot.File);
        ASSERT_FALSE(image.IsEmpty());
        // An icon counts as usable if some pixel near its centre is darker than mid-grey; a dimmed
        // icon stays at 128 or above.
        EXPECT_EQ(Darkest(image, UndoButton) < 128, shot.Undo) << "undo usable";
        EXPECT_EQ(Darkest(image, RedoButton) < 128, shot.Redo) << "redo usable";
    }
}

TEST(ControlsFlow, BackClosesAnOpenSheetAndLeavesThePictureOpen)
{
    AppRun run;
    const auto result = run.Play(OpenFirstPicture + "screenshot before.png\n" + TapAndSettle(ToolButton) + Wait(40)
        + "screenshot sheet.png\nback\n" + Wait(30) + TapAndSettle(RegionA) + Wait(40)
        + "screenshot after.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto before = ReadPngIfAny(run.WorkFolder() / "before.png");
    const auto sheet = ReadPngIfAny(run.WorkFolder() / "sheet.png");
    const auto after = ReadPngIfAny(run.WorkFolder() / "after.png");
    EXPECT_NE(ScreenPixel(sheet, HomeButton), ScreenPixel(before, HomeButton)) << "the sheet dims the screen";
    // RegionA changes only if the tap got through to the picture, which an open sheet would have
    // prevented.
    EXPECT_NE(ScreenPixel(after, RegionA), ScreenPixel(before, RegionA)) << "after back the picture takes taps";
    EXPECT_EQ(run.CountLogLines(std::regex("Open Coloring Book")), 1);
}

} // namespace
} // namespace Tintara::Testing
