#include "AppRun.h"
#include "Screens.h"
#include "Screenshots.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace Tintara::Testing {
namespace {

using namespace Screens;
namespace fs = std::filesystem;
using Platform::Image::Image;
using Rgb = std::array<int, 3>;

// A small photo-like picture: sky, sun, a house with roof, window and door on grass, with noise.
Image HousePhoto(int width, int height)
{
    Image photo { width, height, Platform::Image::PixelFormat::Rgb8, {} };
    unsigned noise = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            Rgb c { 120 + int(80 * v), 170 + int(50 * v), 235 };
            if (v > 0.75)
                c = { 20, 60, 20 };
            if ((u - 0.82) * (u - 0.82) + (v - 0.16) * (v - 0.16) < 0.006)
                c = { 250, 210, 40 };
            if (u > 0.2 && u < 0.7 && v > 0.45 && v < 0.8)
                c = { 200, 90, 70 };
            if (v > 0.2 && v < 0.45 && std::abs(u - 0.45) < (v - 0.2) * 1.1)
                c = { 110, 50, 40 };
            if (u > 0.27 && u < 0.4 && v > 0.52 && v < 0.64)
                c = { 250, 250, 200 };
            if (u > 0.5 && u < 0.6 && v > 0.6 && v < 0.8)
                c = { 90, 60, 30 };
            for (int k : c) {
                noise = noise * 1103515245u + 12345u;
                photo.Pixels.push_back(static_cast<std::uint8_t>(std::clamp(k + int(noise >> 16) % 13 - 6, 0, 255)));
            }
        }
    return photo;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<std::uint8_t> Png(const Image& image)
{
    auto encoded = Platform::Image::EncodePng(image);
    EXPECT_TRUE(encoded);
    return encoded ? *encoded : std::vector<std::uint8_t> {};
}

Rgb PixelAt(const Image& image, int x, int y)
{
    const auto* p = &image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4];
    return { p[0], p[1], p[2] };
}

std::vector<fs::path> Matching(const fs::path& folder, const std::regex& name)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (std::regex_match(entry.path().filename().string(), name))
            found.push_back(entry.path());
    return found;
}

// The house wall on a 360 x 640 screen: the square page fills the width, its top 115 pixels down
// (centred above the controls panel).
constexpr int TapX = 85, TapY = 355;
constexpr int PageTop = 115;
// The window's first frames: it opens on the photo through the lines processor.
constexpr int WindowFrames = 60;

// The imported page's segment map and the saved lookups of its one work.
struct SavedWork {
    Image Segments, Lookup;
};

SavedWork ReadSavedWork(const AppRun& run)
{
    const auto segmentsFile = run.DataFolder() / "imported" / "image_900001.png";
    EXPECT_TRUE(fs::exists(segmentsFile)) << run.LogText();
    const auto colors = Matching(run.DataFolder(), std::regex(R"(image_900001_\d+_colors\.png)"));
    EXPECT_EQ(colors.size(), 1u) << run.LogText();
    if (!fs::exists(segmentsFile) || colors.size() != 1)
        return {};
    return { ReadPng(segmentsFile), ReadPng(colors.front()) };
}

// The region under the screen point holds a fill in the lookups and every other region does not.
void ExpectOnlyTappedRegionFilled(const SavedWork& work, int tapX, int tapY, std::size_t minRegions)
{
    const auto& segments = work.Segments;
    ASSERT_EQ(work.Lookup.Width, 256);
    const int side = segments.Width;
    const Rgb tapped = PixelAt(segments, tapX * side / 360, (tapY - PageTop) * side / 360);
    ASSERT_FALSE(tapped[0] == 255 && tapped[1] == 255) << "the tap landed on a line";
    std::set<std::pair<int, int>> regions;
    for (int y = 0; y < segments.Height; y += 2)
        for (int x = 0; x < segments.Width; x += 2)
            if (const Rgb s = PixelAt(segments, x, y); s[0] < 255 || s[1] < 255)
                regions.insert({ s[0], s[1] });
    ASSERT_GE(regions.size(), minRegions) << "the photo made too few regions";
    // The lookups are saved as the GPU reads them back: index (r, g) lies in row 255 - g.
    const auto entry = [&](int r, int g) { return PixelAt(work.Lookup, r, 255 - g); };
    const Rgb blank = entry(254, 254);
    EXPECT_NE(entry(tapped[0], tapped[1]), blank) << "the tapped region holds no fill";
    for (const auto& [r, g] : regions) {
        const bool isTapped = r == tapped[0] && g == tapped[1];
        EXPECT_TRUE(isTapped || entry(r, g) == blank) << "region " << r << "," << g << " was filled too";
    }
}

TEST(PhotoImport, ImportedPhotoBecomesAWorkWhoseTapFillsOneRegionAndWhichSurvivesARestart)
{
    AppRun run;
    const auto photo = run.WorkFolder() / "house.png";
    WriteBytes(photo, Png(HousePhoto(240, 200)));
    run.Arguments = { "--import", photo.string() };
    const std::string tap = "tap " + std::to_string(TapX) + " " + std::to_string(TapY) + "\n";
    // The window opens on the photo; Continue takes the lines at their starting strength.
    auto result = run.Play(Size + Wait(WindowFrames) + Tap(PhotoContinue) + Wait(LoadFrames + 60)
        + "screenshot opened.png\n" + tap + Wait(60) + "screenshot filled.png\nback\n" + Wait(MenuFrames) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;

    // One imported picture with its three files, one work on it with its saved lookups.
    EXPECT_TRUE(fs::exists(run.DataFolder() / "imported" / "image_900001_outlines.png"));
    EXPECT_TRUE(fs::exists(run.DataFolder() / "imported" / "image_900001_outlines_small.jpg"));
    EXPECT_EQ(run.CountLogLines(std::regex(R"(making the page: Photo_mode_lines at 0\.850)")), 1) << run.LogText();
    ExpectOnlyTappedRegionFilled(ReadSavedWork(run), TapX, TapY, 4);
    const auto before = ReadPng(run.WorkFolder() / "opened.png");
    const auto after = ReadPng(run.WorkFolder() / "filled.png");
    EXPECT_NE(PixelAt(after, TapX, TapY), PixelAt(before, TapX, TapY)) << "the tap showed no fill";
    EXPECT_EQ(PixelAt(after, 200, 200), PixelAt(before, 200, 200)) << "the sky was filled too";

    // After a restart the gallery lists the work and it opens with its colour.
    run.Arguments.clear();
    result = run.Play(Size + Wait(MenuFrames) + "tap " + MyWorkTab + "\n" + Wait(30) + "screenshot gallery.png\n"
        + "tap " + FirstWork + "\n" + Wait(30) + "tap " + ChoiceContinue + "\n" + Wait(LoadFrames)
        + "screenshot reopened.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto reopened = ReadPng(run.WorkFolder() / "reopened.png");
    EXPECT_EQ(PixelAt(reopened, TapX, TapY), PixelAt(after, TapX, TapY)) << run.LogText();
    EXPECT_EQ(Matching(run.DataFolder() / "imported", std::regex(R"(image_\d+\.png)")).size(), 1u);
}

// The slider's screen x for a value in [0, 1].
std::string SliderAt(float value)
{
    return std::to_string(static_cast<int>(PhotoSliderStart + (PhotoSliderEnd - PhotoSliderStart) * value + 0.5f)) + " "
        + std::to_string(PhotoSliderY);
}

double LoggedAmount(const std::string& log, const std::string& mode)
{
    std::smatch match;
    const std::regex line("making the page: " + mode + R"( at ([0-9.]+))");
    return std::regex_search(log, match, line) ? std::stod(match[1]) : -1;
}

TEST(PhotoImport, TheWindowMakesThePageWithTheChosenModeAndStrengthAndBackLeavesItOpen)
{
    AppRun run;
    const auto photo = run.WorkFolder() / "house.png";
    WriteBytes(photo, Png(HousePhoto(240, 200)));
    run.Arguments = { "--import", photo.string() };
    // Lines moved to their strongest (past the track's end), then black and white: its own strength, moved down to a
    // quarter of its range by a drag and a tap on the track. Back on the window does nothing.
    const std::string sky = "60 180";
    const auto result = run.Play(Size + Wait(WindowFrames) + "back\n" + Wait(20) + "screenshot window.png\n" + "drag "
        + SliderAt(0.5f) + " 350 " + std::to_string(PhotoSliderY) + " 12\n" + Wait(5) + "screenshot lines-strong.png\n"
        + Tap(PhotoBlackAndWhite) + Wait(5) + "screenshot bw.png\n" + "drag " + SliderAt(0.5f) + " " + SliderAt(0.1f)
        + " 12\n" + Tap(SliderAt(0.25f)) + Wait(5) + "screenshot bw-quarter.png\n" + Tap(PhotoContinue)
        + Wait(LoadFrames + 60) + "screenshot opened.png\n" + Tap(sky) + Wait(60) + "screenshot filled.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto log = run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex("HWButton.* - called on PhotoImportWindow")), 1) << log;
    EXPECT_EQ(run.CountLogLines(std::regex("QuitAppWindow")), 0) << "back reached the window below";
    // The slider's value mapped onto each processor's range: lines 0.7..1, black and white 0.2..0.4.
    EXPECT_EQ(run.CountLogLines(std::regex(R"(strength 1\.000)")), 1) << log;
    EXPECT_NEAR(LoggedAmount(log, "Photo_mode_black_and_white"), 0.25, 0.01) << log;
    EXPECT_EQ(run.CountLogLines(std::regex("making the page")), 1);

    // The lines preview grew busier as the strength rose; black and white fills the grass with ink.
    const auto window = ReadPng(run.WorkFolder() / "window.png");
    const auto strong = ReadPng(run.WorkFolder() / "lines-strong.png");
    const auto bw = ReadPng(run.WorkFolder() / "bw.png");
    const auto darkIn = [](const Image& shot) {
        int dark = 0;
        for (int y = 80; y < 360; y += 2)
            for (int x = 40; x < 320; x += 2)
                dark += PixelAt(shot, x, y)[0] < 100;
        return dark;
    };
    EXPECT_GT(darkIn(strong), darkIn(window) + 200);
    EXPECT_LT(PixelAt(bw, 180, 320)[0], 60) << "the grass is not ink in the black and white preview";
    EXPECT_GT(PixelAt(window, 180, 320)[0], 200) << "the grass is ink in the lines preview";

    // The page is the black and white one: the grass is ink in its line layer, the sky is not.
    const auto outlines = ReadPng(run.DataFolder() / "imported" / "image_900001_outlines.png");
    const int side = outlines.Width;
    const auto alphaAt = [&](double u, double v) {
        const int h = side * 200 / 240;
        const auto x = static_cast<std::size_t>(u * side), y = static_cast<std::size_t>((side - h) / 2 + v * h);
        return outlines.Pixels[(y * side + x) * 4 + 3];
    };
    EXPECT_GT(alphaAt(0.1, 0.9), 200) << "the grass is not ink on the page";
    EXPECT_LT(alphaAt(0.1, 0.1), 40) << "the sky is ink on the page";
    // The new work opened, and a tap in the sky fills its region alone (the light parts of this
    // photo make few regions in black and white: the sky and the wall meet).
    ExpectOnlyTappedRegionFilled(ReadSavedWork(run), 60, 180, 2);
    EXPECT_NE(PixelAt(ReadPng(run.WorkFolder() / "filled.png"), 60, 180),
        PixelAt(ReadPng(run.WorkFolder() / "opened.png"), 60, 180));
}

TEST(PhotoImport, ClosingTheWindowImportsNothing)
{
    AppRun run;
    const auto photo = run.WorkFolder() / "house.png";
    WriteBytes(photo, Png(HousePhoto(240, 200)));
    run.Arguments = { "--import", photo.string() };
    const auto result
        = run.Play(Size + Wait(WindowFrames) + Tap(PhotoClose) + Wait(60) + Tap(PhotoContinue) + Wait(30) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(fs::exists(run.DataFolder() / "imported_pictures")) << run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex("making the page")), 0);
}

TEST(PhotoImport, OnAFirstStartThePhotoWaitsForTheTermsToBeAccepted)
{
    // Given on the command line, or dropped onto the window while the terms are up.
    for (const bool dropped : { false, true }) {
        SCOPED_TRACE(dropped ? "dropped" : "--import");
        AppRun run(AppRun::Start::FirstRun);
        const auto photo = run.WorkFolder() / "house.png";
        WriteBytes(photo, Png(HousePhoto(240, 200)));
        if (!dropped)
            run.Arguments = { "--import", photo.string() };
        const std::string drop = dropped ? "drop " + photo.string() + "\n" : "";
        const auto result = run.Play(Size + Wait(MenuFrames) + drop + Wait(30) + Tap(PhotoContinue) + Wait(30)
            + "log Terms - asking\n" + "screenshot terms.png\n" + Tap("180 414") + Wait(WindowFrames)
            + "log in the photo import window\n" + Tap(PhotoContinue) + Wait(LoadFrames) + "quit\n");
        ASSERT_EQ(result.ExitCode, 0) << result.Output << run.LogText();
        EXPECT_EQ(run.CountLogLines(std::regex("opens once the terms are accepted")), 1);
        // A tap where Continue will be did nothing while the terms were up.
        EXPECT_EQ(run.CountLogLines(std::regex("making the page")), 1) << run.LogText();
        EXPECT_TRUE(fs::exists(run.DataFolder() / "imported_pictures"));
    }
}

TEST(PhotoImport, DemoPhotoScriptPlays)
{
    const fs::path demo = fs::path(TINTARA_TEST_ASSETS) / "demo";
    std::ifstream file(demo / "photo.txt");
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    AppRun run;
    run.Arguments = { "--import", (demo / "house.png").string() };
    const auto result = run.Play(script);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(Matching(run.DataFolder(), std::regex(R"(image_900001_\d+_colors\.png)")).size(), 1u) << run.LogText();
    EXPECT_TRUE(fs::exists(run.WorkFolder() / "photo-gallery.png"));
}

TEST(PhotoImport, PhotoDroppedOntoTheMenuOpensTheWindowAndOneDroppedWhileColouringWaits)
{
    AppRun run;
    const auto photo = run.WorkFolder() / "house.png";
    WriteBytes(photo, Png(HousePhoto(240, 200)));
    const std::string drop = "drop " + photo.string() + "\n";
    const auto result = run.Play(Size + Wait(MenuFrames) + drop + Wait(WindowFrames) + Tap(PhotoContinue)
        + Wait(LoadFrames) + "screenshot dropped.png\n" + drop + Wait(30) + "tap " + std::to_string(TapX) + " "
        + std::to_string(TapY) + "\n" + Wait(30) + "back\n" + Wait(MenuFrames) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(run.CountLogLines(std::regex("dropped while colouring is not imported")), 1) << run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex("in the photo import window")), 1);
    EXPECT_EQ(Matching(run.DataFolder() / "imported", std::regex(R"(image_\d+\.png)")).size(), 1u);
    EXPECT_EQ(Matching(run.DataFolder(), std::regex(R"(image_900001_\d+_colors\.png)")).size(), 1u);
}

TEST(PhotoImport, PhotoPickedFromThePicturesFolderOpensTheWindowWhoseGalleryButtonSwapsThePhoto)
{
    AppRun run;
    const auto pictures = run.WorkFolder() / "Pictures";
    fs::create_directories(pictures);
    WriteBytes(pictures / "house.png", Png(HousePhoto(240, 200)));
    std::ofstream(pictures / "notes.txt") << "not a photo";
    setenv("TINTARA_PICTURES_DIR", pictures.c_str(), 1);
    // The picker of "My Work" opens the window on the photo; the window's gallery button opens the
    // picker again, and a photo dropped on the open window replaces the one shown too.
    const auto wide = run.WorkFolder() / "wide.png";
    WriteBytes(wide, Png(HousePhoto(400, 150)));
    const auto result = run.Play(Size + Wait(MenuFrames) + "tap " + MyWorkTab + "\n" + Wait(30) + "tap 330 26\n"
        + Wait(30) + "screenshot picker.png\ntap 180 349\n" + Wait(WindowFrames) + "screenshot window.png\n"
        + Tap(PhotoGallery) + Wait(30) + "screenshot picker-again.png\ntap 180 349\n" + Wait(WindowFrames) + "drop "
        + wide.string() + "\n" + Wait(30) + "screenshot wide.png\n" + Tap(PhotoContinue) + Wait(LoadFrames)
        + "screenshot opened.png\nquit\n");
    unsetenv("TINTARA_PICTURES_DIR");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(run.CountLogLines(std::regex(R"("house.png" 240x200 in the photo import window)")), 2) << run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex(R"("wide.png" 400x150 in the photo import window)")), 1);
    EXPECT_EQ(Matching(run.DataFolder() / "imported", std::regex(R"(image_900001\.png)")).size(), 1u) << run.LogText();
    EXPECT_EQ(Matching(run.DataFolder() / "imported", std::regex(R"(image_\d+\.png)")).size(), 1u);
    EXPECT_EQ(run.CountLogLines(std::regex(R"(Photo import - \d+ regions from "wide.png")")), 1);
}

TEST(PhotoImport, APhotoLargerThanThePageIsScaledDownToTheDeviceTiersPage)
{
    const auto large = Png(HousePhoto(2600, 2000));
    struct Case {
        const char* Tier;
        int Side, PhotoWidth, PhotoHeight;
    };
    for (const Case c : { Case { "High", 2048, 2048, 1575 }, Case { "Low", 1024, 1024, 788 } }) {
        SCOPED_TRACE(c.Tier);
        AppRun run;
        const auto photo = run.WorkFolder() / "large.png";
        WriteBytes(photo, large);
        run.Arguments = { "--import", photo.string(), "--tier", c.Tier };
        const auto result = run.Play(Size + Wait(WindowFrames) + Tap(PhotoContinue) + Wait(LoadFrames) + "quit\n");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        const std::string shown = "\"large.png\" " + std::to_string(c.PhotoWidth) + "x" + std::to_string(c.PhotoHeight)
            + " in the photo import window";
        EXPECT_EQ(run.CountLogLines(std::regex(shown)), 1) << run.LogText();
        const auto outlines = ReadPng(run.DataFolder() / "imported" / "image_900001_outlines.png");
        EXPECT_EQ(outlines.Width, c.Side);
        EXPECT_EQ(outlines.Height, c.Side);
    }
}

struct BadPhoto {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    // An image that shows nothing to colour opens the window; Continue is refused there.
    enum class Window { Never, OpensAndRefusesThePage } Opens = Window::Never;
};

std::vector<BadPhoto> BadPhotos()
{
    const auto good = Png(HousePhoto(120, 100));
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    // A real PNG header claiming 60000 x 60000 pixels over a few bytes of data.
    auto lying = Png(HousePhoto(40, 40));
    for (int i : { 16, 20 }) {
        lying[i] = 0x00, lying[i + 1] = 0x00, lying[i + 2] = 0xEA, lying[i + 3] = 0x60;
    }
    std::vector<std::uint8_t> fakeHeader { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    fakeHeader.resize(400, 0x5A);
    const std::string text = "just some words, no picture at all\n";
    return {
        { "corrupt", truncated },
        { "lying_header", lying },
        { "fake_png_header", fakeHeader },
        { "not_an_image", std::vector<std::uint8_t>(text.begin(), text.end()) },
        { "huge",
            Png(Image { 9000, 40, Platform::Image::PixelFormat::Gray8, std::vector<std::uint8_t>(9000 * 40, 200) }) },
        { "tiny", Png(HousePhoto(12, 10)) },
        { "grey",
            Png(Image { 200, 200, Platform::Image::PixelFormat::Gray8, std::vector<std::uint8_t>(200 * 200, 128) }),
            BadPhoto::Window::OpensAndRefusesThePage },
    };
}

TEST(PhotoImport, BadPhotoGivesAToastAndImportsNothing)
{
    for (const auto& bad : BadPhotos()) {
        SCOPED_TRACE(bad.Name);
        AppRun run;
        const auto photo = run.WorkFolder() / (std::string(bad.Name) + ".png");
        WriteBytes(photo, bad.Bytes);
        run.Arguments = { "--import", photo.string() };
        const bool opens = bad.Opens == BadPhoto::Window::OpensAndRefusesThePage;
        const std::string cont = opens ? Tap(PhotoContinue) + Wait(20) : "";
        const auto result = run.Play(Size + Wait(WindowFrames) + "screenshot before.png\n" + cont
            + "screenshot toast.png\n" + Wait(MenuFrames) + "screenshot after.png\nquit\n");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(run.CountLogLines(std::regex("was not imported")), 1) << run.LogText();
        EXPECT_FALSE(fs::exists(run.DataFolder() / "imported_pictures"));
        EXPECT_TRUE(!fs::exists(run.DataFolder() / "imported") || fs::is_empty(run.DataFolder() / "imported"));
        EXPECT_TRUE(Matching(run.DataFolder(), std::regex(R"(image_\d+_\d+_colors\.png)")).empty());
        EXPECT_EQ(run.CountLogLines(std::regex("Toast Message - This photo cannot become a page to colour")), 1);
        EXPECT_EQ(run.CountLogLines(std::regex("in the photo import window")), opens ? 1 : 0);
        if (opens) {
            // The window stays, ready for another mode or photo: Continue is no longer dimmed.
            EXPECT_EQ(PixelAt(ReadPng(run.WorkFolder() / "after.png"), 60, 603),
                PixelAt(ReadPng(run.WorkFolder() / "before.png"), 60, 603));
        }
    }
}

} // namespace
} // namespace Tintara::Testing
