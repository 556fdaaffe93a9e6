// Runs the real tintara-cli binary on files in a fresh temporary folder.
#include "platform/image/Codec.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using Platform::Image::Image;
using Platform::Image::PixelFormat;

namespace {

// Code is the program's exit status, or -1 when it did not end normally or the pipe could not be
// opened. Out holds standard output only.
struct CliRun {
    int Code;
    std::string Out;
};

CliRun RunCli(const std::string& args)
{
    // The arguments reach a shell unquoted, so each path and option must be a single word without
    // spaces or shell signs. Standard error is dropped, so a text a test looks for has to come on
    // standard output.
    const std::string command = std::string(TINTARA_CLI) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 256> buffer {};
    // One fgets call takes at most 255 characters, so a longer line arrives in pieces that are
    // joined here. The loop ends when the program closes its output, and only then does pclose
    // collect the status.
    while (pipe && fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    // A failed popen leaves status at -1, which WIFEXITED does not take for a normal exit. The -1
    // handed back cannot be mistaken for a real exit code, since those run from 0 to 255.
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, out };
}

// Replaces a file that is already there; the folder must exist. The stream is a temporary, so it
// is flushed and closed at the end of the statement, before a later command reads the file.
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector and no error, so a missing output shows up in
// the tests as a failed decode.
std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Line art of w x h with a vertical line in the middle: two regions.
std::vector<std::uint8_t> TwoRegionPng(int w, int h)
{
    // Gray8 takes one byte a pixel, row after row, and starts as white paper. For w = 64 the line
    // is column 32, which leaves 32 white columns on its left and 31 on its right.
    Image image { w, h, PixelFormat::Gray8, std::vector<std::uint8_t>(std::size_t(w) * h, 255) };
    for (int y = 0; y < h; ++y)
        image.Pixels[std::size_t(y) * w + w / 2] = 0;
    return *Platform::Image::EncodePng(image);
}

// A 256 x 256 page of 5 x 5 rooms drawn with 3-pixel lines: 25 regions.
std::vector<std::uint8_t> GridPng()
{
    Image image { 256, 256, PixelFormat::Gray8, std::vector<std::uint8_t>(256 * 256, 255) };
    // Six lines each way enclose the 25 rooms. Line k covers pixels k * 51 to k * 51 + 2, so the
    // first room spans pixels 3 to 50 and is 48 pixels wide.
    for (int k = 0; k <= 5; ++k)
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < 256; ++i) {
                // The last line would cover 255 to 257. The clamp keeps it inside the page, so it
                // is drawn three times on pixel 255 and ends up one pixel thick.
                const int at = std::min(255, k * 51 + t);
                image.Pixels[std::size_t(at) * 256 + i] = 0;
                image.Pixels[std::size_t(i) * 256 + at] = 0;
            }
    return *Platform::Image::EncodePng(image);
}

// GridPng's 25 regions fit the default range of 20 to 600 but fall short of the 150 that
// "detailed" asks for. A case below relies on both.
const std::string SoundRules = R"({"FingertipDp": 32, "FitWidthDp": 360, "DeepestZoom": 6,
    "LineWidth": {"Design": 0.012, "Min": 0.006, "Max": 0.03}, "MinHashDistance": 8,
    "RegionCounts": {"default": [20, 600], "detailed": [150, 600]}})";

// Gives each test its own folder holding just art.png, a 64 x 48 picture of two regions. The
// assets folder exists only after a test calls MakeAssets, and the other helpers then change that
// folder in place.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders.
        _dir = fs::temp_directory_path() / ("tintara_cli_" + std::to_string(std::random_device {}()));
        fs::create_directories(_dir);
        WriteFile(_dir / "art.png", TwoRegionPng(64, 48));
    }
    // Runs after a failed assertion too, so failing tests leave no folders behind.
    void TearDown() override { fs::remove_all(_dir); }
    std::string Path(const std::string& name) const { return (_dir / name).string(); }

    // An asset folder with one picture (id 1) that keeps every quality rule, and a sound pair of
    // documents.
    void MakeAssets()
    {
        WriteFile(_dir / "grid.png", GridPng());
        // The textures come from the segment command itself, so a fault there also fails the
        // catalogue tests. ASSERT leaves only this helper when it fails; the calling test goes on.
        ASSERT_EQ(RunCli("segment " + Path("grid.png") + " --id 1 --out " + Path("out")).Code, 0);
        const fs::path images = _dir / "assets" / "PictureImages";
        // copy_file does not create folders, so each target folder has to be there first.
        for (const char* sub : { "Segments", "Outlines", "Previews" })
            fs::create_directories(images / sub);
        fs::create_directories(_dir / "assets" / "catalogue");
        fs::create_directories(_dir / "assets" / "CategoriesImages" / "Headers");
        // copy_file throws when the target exists. A second call of MakeAssets in one test
        // therefore needs the assets folder removed beforehand.
        fs::copy_file(_dir / "out" / "image_1.png", images / "Segments" / "image_1.png");
        fs::copy_file(_dir / "out" / "image_1_outlines.png", images / "Outlines" / "image_1_outlines.png");
        fs::copy_file(_dir / "out" / "image_1_outlines_small.jpg", images / "Previews" / "image_1_outlines_small.jpg");
        // The header is found by its name, which is built from the category id, here "animals".
        // Any readable picture serves as its content.
        fs::copy_file(
            _dir / "art.png", _dir / "assets" / "CategoriesImages" / "Headers" / "category_animals_header.png");
        WriteDocuments(
            R"({"sections": [{"type": 0, "title": "t", "color_hex": "#FF0000", "categories": ["animals"]}]})",
            PicturesDocument(1, "animals"));
        std::ofstream(_dir / "assets" / "catalogue" / "quality.json") << SoundRules;
    }
    // Only the id and the category vary between entries. The category is pasted in unescaped, so a
    // quote in it would break the JSON.
    static std::string PictureEntry(int id, const std::string& category)
    {
        const std::string base = "https://example.test/";
        return R"({"id": )" + std::to_string(id) + R"(, "categories": [")" + category + R"("], "url": ")" + base
            + R"(a.png", "url_outlines": ")" + base + R"(b.png", "url_outlines_small": ")" + base
            + R"(c.jpg", "unlock_time": 0})";
    }
    static std::string PicturesDocument(int id, const std::string& category)
    {
        return R"({"pictures": [)" + PictureEntry(id, category) + "]}";
    }
    // Picture 2: a copy of picture 1's files.
    void CopyPicture()
    {
        // The copies are identical byte for byte, so no comparison of the pictures can tell them
        // apart. The files alone do not add picture 2 to the catalogue; the caller must also list
        // it in pictures.json.
        const fs::path images = _dir / "assets" / "PictureImages";
        fs::copy_file(images / "Segments" / "image_1.png", images / "Segments" / "image_2.png");
        fs::copy_file(images / "Outlines" / "image_1_outlines.png", images / "Outlines" / "image_2_outlines.png");
        fs::copy_file(
            images / "Previews" / "image_1_outlines_small.jpg", images / "Previews" / "image_2_outlines_small.jpg");
    }
    // Rewrites one picture file through edit(image).
    void EditImage(const fs::path& path, const std::function<void(Image&)>& edit)
    {
        auto image = Platform::Image::DecodeImage(ReadFile(path));
        ASSERT_TRUE(image);
        edit(*image);
        // The extension picks the format, and whatever is not .jpg is written as PNG. PNG keeps
        // the edited pixels exactly, while JPEG at quality 90 may shift them a little.
        WriteFile(path,
            path.extension() == ".jpg" ? *Platform::Image::EncodeJpeg(*image, 90)
                                       : *Platform::Image::EncodePng(*image));
    }
    // Replaces both documents at once and does not check the text, so a case can write broken JSON
    // on purpose. A case that changes one document must pass the sound text for the other.
    void WriteDocuments(const std::string& categories, const std::string& pictures)
    {
        std::ofstream(_dir / "assets" / "catalogue" / "categories.json") << categories;
        std::ofstream(_dir / "assets" / "catalogue" / "pictures.json") << pictures;
    }

    fs::path _dir;
};

} // namespace

TEST_F(CliTest, SegmentReadsPngAndJpegLineArt)
{
    // JPEG blurs sharp edges. This line is four pixels thick, columns 30 to 33, so it keeps a dark
    // core that still parts the two sides.
    Image art { 64, 48, PixelFormat::Rgb8, std::vector<std::uint8_t>(64 * 48 * 3, 255) };
    for (int y = 0; y < 48; ++y)
        for (int x = 30; x < 34; ++x)
            for (int k = 0; k < 3; ++k)
                art.Pixels[(std::size_t(y) * 64 + x) * 3 + k] = 0;
    WriteFile(_dir / "art.jpg", *Platform::Image::EncodeJpeg(art, 80));
    for (const char* name : { "art.png", "art.jpg" }) {
        const CliRun run = RunCli("segment " + Path(name) + " --id 3 --out " + Path("out"));
        EXPECT_EQ(run.Code, 0) << name;
        // The whole output is compared, so anything printed besides the count and its line end
        // fails the test.
        EXPECT_EQ(run.Out, "2\n") << name;
    }
}

TEST_F(CliTest, SegmentWritesTheTextureSetAndPrintsTheRegionCount)
{
    const CliRun run = RunCli("segment " + Path("art.png") + " --id 7 --out " + Path("out"));
    ASSERT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "2\n");
    const auto segments = Platform::Image::DecodePng(ReadFile(_dir / "out" / "image_7.png"));
    const auto outlines = Platform::Image::DecodePng(ReadFile(_dir / "out" / "image_7_outlines.png"));
    // DecodeJpeg is called directly, so the small image must really be a JPEG and not just carry
    // the extension.
    const auto preview = Platform::Image::DecodeJpeg(ReadFile(_dir / "out" / "image_7_outlines_small.jpg"));
    ASSERT_TRUE(segments && outlines && preview);
    EXPECT_EQ(segments->Format, PixelFormat::Rgb8);
    // The outlines need an alpha channel, as the lines are held there: the "lines too thick" case
    // below thickens them by raising alpha alone.
    EXPECT_EQ(outlines->Format, PixelFormat::Rgba8);
    EXPECT_EQ(segments->Width, 64);
    EXPECT_EQ(outlines->Width, 64);
    EXPECT_EQ(outlines->Height, 48);
    // 256 is an upper limit for the longer side, not a fixed size. A 64 x 48 picture meets it
    // without being scaled down.
    EXPECT_LE(std::max(preview->Width, preview->Height), 256);
}

TEST_F(CliTest, SegmentRejectsBadUsage)
{
    // Among the faults are a left-out id, an id that is not a number, a negative --min-region and
    // a second input path. Bad usage exits with 2, apart from the 3 that an unreadable image
    // gives.
    for (const std::string& args :
        { std::string(""), Path("art.png") + " --out " + Path("out"), Path("art.png") + " --id x --out " + Path("out"),
            Path("art.png") + " --id 1 --out " + Path("out") + " --min-region -4",
            Path("art.png") + " extra --id 1 --out " + Path("out") }) {
        EXPECT_EQ(RunCli("segment " + args).Code, 2) << args;
    }
}

TEST_F(CliTest, SegmentRejectsUnreadableImages)
{
    const std::vector<std::uint8_t> png = ReadFile(_dir / "art.png");
    WriteFile(_dir / "fake.png", { 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e' });
    // The first half of the file still starts with a valid PNG signature, so looking at the first
    // bytes is not enough to reject it.
    WriteFile(_dir / "truncated.png", std::vector<std::uint8_t>(png.begin(), png.begin() + long(png.size() / 2)));
    for (const char* name : { "missing.png", "fake.png", "truncated.png" }) {
        EXPECT_EQ(RunCli(std::string("segment ") + Path(name) + " --id 1 --out " + Path("out")).Code, 3) << name;
        // The three inputs share one output name, so a segment map written for any of them would
        // show up here.
        EXPECT_FALSE(fs::exists(_dir / "out" / "image_1.png")) << name;
    }
}

TEST_F(CliTest, CheckCatalogueAcceptsASoundFolder)
{
    MakeAssets();
    const CliRun run = RunCli("check-catalogue " + Path("assets"));
    EXPECT_EQ(run.Code, 0) << run.Out;
    EXPECT_NE(run.Out.find("1 pictures"), std::string::npos) << run.Out;
}

TEST_F(CliTest, CheckCatalogueReportsEachProblem)
{
    // Break damages one thing in a sound folder that MakeAssets has just built. Says must then
    // occur somewhere in the output.
    struct Case {
        const char* Name;
        std::function<void()> Break;
        const char* Says; // part of the problem line
    };
    const fs::path images = _dir / "assets" / "PictureImages";
    const std::string sections
        = R"({"sections": [{"type": 0, "title": "t", "color_hex": "#FF0000", "categories": ["animals"]}]})";
    const std::vector<Case> cases = {
        { "broken document", [&] { WriteDocuments("{\"sections\": [", PicturesDocument(1, "animals")); },
            "categories.json" },
        { "category id with a path", [&] { WriteDocuments(sections, PicturesDocument(1, "../animals")); },
            "bad category id" },
        { "id used twice",
            [&] {
                const std::string one = PicturesDocument(1, "animals");
                // Cuts the single picture object out of the document. The search from 1 skips the
                // outer opening brace, and the backward search from size - 2 skips the outer
                // closing one. The + 1 keeps the object's own closing brace.
                const std::string entry
                    = one.substr(one.find('{', 1), one.rfind('}', one.size() - 2) - one.find('{', 1) + 1);
                WriteDocuments(sections, "{\"pictures\": [" + entry + ", " + entry + "]}");
            },
            "used twice" },
        { "missing outlines", [&] { fs::remove(images / "Outlines" / "image_1_outlines.png"); }, "missing file" },
        { "fake segment map",
            [&] {
                WriteFile(images / "Segments" / "image_1.png", { 'x', 'y' });
            },
            "cannot decode" },
        { "sizes differ", [&] { WriteFile(images / "Segments" / "image_1.png", TwoRegionPng(32, 32)); },
            "differ in size" },
        { "missing header",
            [&] { fs::remove(_dir / "assets" / "CategoriesImages" / "Headers" / "category_animals_header.png"); },
            "category_animals_header.png" },
        { "a sliver of a region",
            [&] {
                // Rows 20-21 of the first room get a segment of their own: 2 pixels high.
                EditImage(images / "Segments" / "image_1.png", [](Image& segments) {
                    // The strip covers columns 5 to 44, so it lies wholly inside the first room,
                    // which spans pixels 3 to 50.
                    for (int y = 20; y < 22; ++y)
                        for (int x = 5; x < 45; ++x) {
                            std::uint8_t* px = &segments.Pixels[(std::size_t(y) * segments.Width + x) * 3];
                            // A segment's key is red + 256 * green, so these two bytes give the
                            // key 200. Blue takes no part and stays as it was.
                            px[0] = 200;
                            px[1] = 0;
                        }
                });
            },
            "too small for a fingertip" },
        { "near-duplicate pictures",
            [&] {
                // Picture 2 gets real files before it is listed, so its entry does not lead to
                // missing files as well.
                CopyPicture();
                WriteDocuments(sections,
                    "{\"pictures\": [" + PictureEntry(1, "animals") + ", " + PictureEntry(2, "animals") + "]}");
            },
            "near-duplicates" },
        { "lines too thick",
            [&] {
                EditImage(images / "Outlines" / "image_1_outlines.png", [](Image& outlines) {
                    // Lines grow from 3 to 14 pixels. As a share of the 256-pixel side that is
                    // from about 0.012, the design width in SoundRules, to about 0.055, well above
                    // the maximum of 0.03.
                    for (int y = 0; y < 256; ++y)
                        for (int x = 0; x < 256; ++x)
                            if (x % 51 < 14 || y % 51 < 14)
                                outlines.Pixels[(std::size_t(y) * 256 + x) * 4 + 3] = 255;
                });
            },
            "line width" },
        { "too few regions for the category",
            [&] {
                // The category is renamed in both documents so that they still agree, and the 25
                // regions now meet the stricter range.
                WriteDocuments(
                    R"({"sections": [{"type": 0, "title": "t", "color_hex": "#FF0000", "categories": ["detailed"]}]})",
                    PicturesDocument(1, "detailed"));
                // Without a header under the new name, the folder would have a second problem.
                fs::copy_file(_dir / "assets" / "CategoriesImages" / "Headers" / "category_animals_header.png",
                    _dir / "assets" / "CategoriesImages" / "Headers" / "category_detailed_header.png");
            },
            "outside 150-600 for detailed" },
        { "blank small outline image",
            [&] {
                EditImage(images / "Previews" / "image_1_outlines_small.jpg",
                    [](Image& preview) { std::fill(preview.Pixels.begin(), preview.Pixels.end(), 255); });
            },
            "small outline image" },
        { "no quality rules", [&] { fs::remove(_dir / "assets" / "catalogue" / "quality.json"); }, "quality.json" },
        { "picture row with two categories",
            [&] {
                WriteDocuments(
                    R"({"sections": [{"type": 5, "title": "t", "color_hex": "#FFF", "categories": ["animals", "x"]}]})",
                    PicturesDocument(1, "animals"));
            },
            "exactly one category" },
    };
    // Each case starts from a newly built folder, so damage cannot carry over to the next.
    // Removing assets is also what lets MakeAssets copy its files again.
    for (const Case& c : cases) {
        fs::remove_all(_dir / "assets");
        fs::remove_all(_dir / "out");
        MakeAssets();
        c.Break();
        const CliRun run = RunCli("check-catalogue " + Path("assets"));
        // Problems in the catalogue exit with 1. Only the expected text is searched for, so
        // further problem lines do not fail a case.
        EXPECT_EQ(run.Code, 1) << c.Name;
        EXPECT_NE(run.Out.find(c.Says), std::string::npos) << c.Name << ":\n" << run.Out;
    }
}

TEST(ShippedCatalogue, PassesTheCheck)
{
    // Checks the real assets folder in place, so it needs no fixture and fails when a shipped
    // picture or document breaks a rule.
    const CliRun run = RunCli(std::string("check-catalogue ") + TINTARA_TEST_ASSETS);
    EXPECT_EQ(run.Code, 0) << run.Out;
}
