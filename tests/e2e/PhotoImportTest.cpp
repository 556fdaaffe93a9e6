#include "AppRun.h"
#include "Screens.h"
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

Image ReadImage(const fs::path& path)
{
    auto bytes = Platform::Storage::ReadFile(path);
    EXPECT_TRUE(bytes) << path;
    auto image = bytes ? Platform::Image::DecodePng(*bytes) : Platform::Core::Expected<Image>(Image {});
    EXPECT_TRUE(image) << path;
    return image ? Platform::Image::ToRgba8(*image) : Image {};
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

std::string Wait(int frames)
{
    return "wait " + std::to_string(frames) + "\n";
}

// The house wall on a 360 x 640 screen: the square page fills the width, its top 115 pixels down
// (centred above the controls panel).
constexpr int TapX = 85, TapY = 355;
constexpr int PageTop = 115;

TEST(PhotoImport, ImportedPhotoBecomesAWorkWhoseTapFillsOneRegionAndWhichSurvivesARestart)
{
    AppRun run;
    const auto photo = run.WorkFolder() / "house.png";
    WriteBytes(photo, Png(HousePhoto(240, 200)));
    run.Arguments = { "--import", photo.string() };
    const std::string tap = "tap " + std::to_string(TapX) + " " + std::to_string(TapY) + "\n";
    auto result = run.Play(Size + Wait(LoadFrames + 60) + "screenshot opened.png\n" + tap + Wait(60)
        + "screenshot filled.png\nback\n" + Wait(MenuFrames) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;

    // One imported picture with its three files, one work on it with its saved lookups.
    const auto segmentsFile = run.DataFolder() / "imported" / "image_900001.png";
    ASSERT_TRUE(fs::exists(segmentsFile)) << run.LogText();
    EXPECT_TRUE(fs::exists(run.DataFolder() / "imported" / "image_900001_outlines.png"));
    EXPECT_TRUE(fs::exists(run.DataFolder() / "imported" / "image_900001_outlines_small.jpg"));
    const auto colors = Matching(run.DataFolder(), std::regex(R"(image_900001_\d+_colors\.png)"));
    ASSERT_EQ(colors.size(), 1u) << run.LogText();

    // The tapped region's lookup entry holds the fill; every other region's entry does not.
    const auto segments = ReadImage(segmentsFile);
    const auto lookup = ReadImage(colors.front());
    ASSERT_EQ(lookup.Width, 256);
    const int side = segments.Width;
    const Rgb tapped = PixelAt(segments, TapX * side / 360, (TapY - PageTop) * side / 360);
    ASSERT_FALSE(tapped[0] == 255 && tapped[1] == 255) << "the tap landed on a line";
    std::set<std::pair<int, int>> regions;
    for (int y = 0; y < segments.Height; y += 2)
        for (int x = 0; x < segments.Width; x += 2)
            if (const Rgb s = PixelAt(segments, x, y); s[0] < 255 || s[1] < 255)
                regions.insert({ s[0], s[1] });
    ASSERT_GE(regions.size(), 4u) << "the photo made too few regions";
    // The lookups are saved as the GPU reads them back: index (r, g) lies in row 255 - g.
    const auto entry = [&](int r, int g) { return PixelAt(lookup, r, 255 - g); };
    const Rgb blank = entry(254, 254);
    EXPECT_NE(entry(tapped[0], tapped[1]), blank) << "the tapped region holds no fill";
    for (const auto& [r, g] : regions) {
        const bool isTapped = r == tapped[0] && g == tapped[1];
        EXPECT_TRUE(isTapped || entry(r, g) == blank) << "region " << r << "," << g << " was filled too";
    }
    const auto before = ReadImage(run.WorkFolder() / "opened.png");
    const auto after = ReadImage(run.WorkFolder() / "filled.png");
    EXPECT_NE(PixelAt(after, TapX, TapY), PixelAt(before, TapX, TapY)) << "the tap showed no fill";
    EXPECT_EQ(PixelAt(after, 200, 200), PixelAt(before, 200, 200)) << "the sky was filled too";

    // After a restart the gallery lists the work and it opens with its colour.
    run.Arguments.clear();
    result = run.Play(Size + Wait(MenuFrames) + "tap " + MyWorkTab + "\n" + Wait(30) + "screenshot gallery.png\n"
        + "tap " + FirstWork + "\n" + Wait(30) + "tap " + ChoiceContinue + "\n" + Wait(LoadFrames)
        + "screenshot reopened.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto reopened = ReadImage(run.WorkFolder() / "reopened.png");
    EXPECT_EQ(PixelAt(reopened, TapX, TapY), PixelAt(after, TapX, TapY)) << run.LogText();
    EXPECT_EQ(Matching(run.DataFolder() / "imported", std::regex(R"(image_\d+\.png)")).size(), 1u);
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

TEST(PhotoImport, PhotoDroppedOntoTheMenuOpensAsANewWorkAndOneDroppedWhileColouringWaits)
{
    AppRun run;
    const auto photo = run.WorkFolder() / "house.png";
    WriteBytes(photo, Png(HousePhoto(240, 200)));
    const std::string drop = "drop " + photo.string() + "\n";
    const auto result = run.Play(Size + Wait(MenuFrames) + drop + Wait(LoadFrames) + "screenshot dropped.png\n" + drop
        + Wait(30) + "tap " + std::to_string(TapX) + " " + std::to_string(TapY) + "\n" + Wait(30) + "back\n"
        + Wait(MenuFrames) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(run.CountLogLines(std::regex("dropped while colouring is not imported")), 1) << run.LogText();
    EXPECT_EQ(Matching(run.DataFolder() / "imported", std::regex(R"(image_\d+\.png)")).size(), 1u);
    EXPECT_EQ(Matching(run.DataFolder(), std::regex(R"(image_900001_\d+_colors\.png)")).size(), 1u);
}

TEST(PhotoImport, PhotoPickedFromThePicturesFolderInTheGalleryOpensAsANewWork)
{
    AppRun run;
    const auto pictures = run.WorkFolder() / "Pictures";
    fs::create_directories(pictures);
    WriteBytes(pictures / "house.png", Png(HousePhoto(240, 200)));
    std::ofstream(pictures / "notes.txt") << "not a photo";
    setenv("TINTARA_PICTURES_DIR", pictures.c_str(), 1);
    const auto result = run.Play(Size + Wait(MenuFrames) + "tap " + MyWorkTab + "\n" + Wait(30) + "tap 330 26\n"
        + Wait(30) + "screenshot picker.png\ntap 180 349\n" + Wait(LoadFrames) + "screenshot opened.png\nquit\n");
    unsetenv("TINTARA_PICTURES_DIR");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(Matching(run.DataFolder() / "imported", std::regex(R"(image_900001\.png)")).size(), 1u) << run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex(R"(Photo import - \d+ regions from "house.png")")), 1);
}

struct BadPhoto {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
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
            Png(Image { 200, 200, Platform::Image::PixelFormat::Gray8, std::vector<std::uint8_t>(200 * 200, 128) }) },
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
        const auto result = run.Play(Size + Wait(20) + "screenshot toast.png\n" + Wait(MenuFrames) + "quit\n");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(run.CountLogLines(std::regex("was not imported")), 1) << run.LogText();
        EXPECT_FALSE(fs::exists(run.DataFolder() / "imported_pictures"));
        EXPECT_TRUE(!fs::exists(run.DataFolder() / "imported") || fs::is_empty(run.DataFolder() / "imported"));
        EXPECT_TRUE(Matching(run.DataFolder(), std::regex(R"(image_\d+_\d+_colors\.png)")).empty());
        EXPECT_EQ(run.CountLogLines(std::regex("Toast Message - This photo cannot become a page to colour")), 1);
    }
}

} // namespace
} // namespace Tintara::Testing
