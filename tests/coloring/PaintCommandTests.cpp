// tintara-cli paint on a generated picture, through the real engine.
#include "ColoringFixture.h"
#include "commands/paint_files.h"
#include "commands/paint_script.h"
#include "commands/paint_session.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

#include <filesystem>
#include <unistd.h>

namespace Tintara::Testing {
namespace {

namespace Paint = Tools::Cli::Paint;
using Kind = Paint::ScriptCommand::Kind;

TEST(PaintScript, ParsesEveryCommandAndSkipsComments)
{
    // A hash opens both a comment and a colour, so the script puts comments on a line of their
    // own, after two colours and after redo. The blank line at the end must yield no command
    // either.
    auto script = Paint::ParseScript("# a picture\n"
                                     "tool GradientRadial\n"
                                     "color #FF000080 #00FF00 # red to green\n"
                                     "color #0000FF\n"
                                     "brush 3\nbatch on\nignore-segments off\n"
                                     "tap 0.5 0.25\ndown 0 0\ndrag 0.1 0.1\nup 1 1\n"
                                     "stroke 0 0 1 1 4\nstroke 0 0 1 1\n"
                                     "undo\nredo # again\nwait 0.6\nzoom 0.5\npick 0.5 0.5\nsave\n\n");
    ASSERT_TRUE(script) << script.GetError().Message;
    const Kind expected[] = { Kind::Tool, Kind::Color, Kind::Color, Kind::Brush, Kind::Batch, Kind::IgnoreSegments,
        Kind::Tap, Kind::Down, Kind::Drag, Kind::Up, Kind::Stroke, Kind::Stroke, Kind::Undo, Kind::Redo, Kind::Wait,
        Kind::Zoom, Kind::Pick, Kind::Save };
    // This has to be an ASSERT: the loop below indexes expected by the script's length, and a
    // longer result would read past the array.
    ASSERT_EQ(script->size(), std::size(expected));
    for (std::size_t i = 0; i < script->size(); ++i)
        EXPECT_EQ((*script)[i].What, expected[i]) << i;
    // The fourth colour byte is alpha: hex 80 is 128, so the float is 128 / 255, about 0.502.
    EXPECT_NEAR((*script)[1].Main.a, 128 / 255.f, 1e-6f);
    EXPECT_EQ((*script)[1].Secondary.ToColor32(), (Color32 { 0, 255, 0, 255 }));
    EXPECT_EQ((*script)[2].Secondary, (*script)[2].Main) << "one colour sets both";
    EXPECT_EQ((*script)[10].Number, 4);
    // A stroke without a fifth number gets 10; the stroke before it gave 4.
    EXPECT_EQ((*script)[11].Number, 10);
    EXPECT_EQ((*script)[6].Line, 8);
}

TEST(PaintScript, BadLinesNameTheirLine)
{
    // Each entry breaks one rule: too few or too many values, an unknown word, a malformed colour
    // or a number out of range. The nan entry is there because float parsers commonly accept that
    // word.
    const char* bad[] = { "tap 0.5", "tool Pencil", "color red", "color #12345", "stroke 0 0 1", "stroke 0 0 1 1 0",
        "wait -1", "zoom 0", "batch maybe", "undo now", "brush one", "frobnicate 1 2", "tap nan 1", "pick 0.5 0.5 1" };
    for (const char* line : bad) {
        // Two good lines go first, one of them a comment, so the broken line is number 3; a count
        // that skipped comments would report 2.
        auto script = Paint::ParseScript(std::string("tool Fill\n# fine so far\n") + line + "\n");
        ASSERT_FALSE(script) << line;
        // A search with rfind from position 0 can match only at the start, so a result of 0 means
        // the message begins with the line number.
        EXPECT_EQ(script.GetError().Message.rfind("line 3: ", 0), 0u) << script.GetError().Message;
    }
}

// Runs the paint command in this process on the test device. SetUp writes the segment and outline
// pictures, WriteScript adds the script, Args names those files on a command line, and OutputPixel
// reads the picture Run left behind. Run returns the command's exit code.
class PaintCommandTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be checked
        // again here before files are made.
        if (IsSkipped())
            return;
        // The process id and test name keep tests that run at the same time out of each other's
        // files.
        folder = std::filesystem::temp_directory_path()
            / ("tintara_paint_" + std::to_string(::getpid()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, and an old out.png would spoil the check that refused runs write
        // nothing.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "work");
        ASSERT_TRUE(Paint::SavePng(FixturePicture::SegmentMap(), folder / "s.png"));
        ASSERT_TRUE(Paint::SavePng(FixturePicture::Outlines(), folder / "o.png"));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void WriteScript(const std::string& text)
    {
        ASSERT_TRUE(Platform::Storage::WriteFileAtomic(folder / "script.txt", std::string_view(text)));
    }
    std::vector<std::string> Args(std::vector<std::string> extra = {})
    {
        // The order matters: index 3 is the outlines path, which the unreadable image test
        // replaces. Extra arguments go last, so a lone option there has no value after it.
        std::vector<std::string> args = { "--segments", (folder / "s.png").string(), "--outlines",
            (folder / "o.png").string(), "--script", (folder / "script.txt").string(), "--out",
            (folder / "out.png").string(), "--assets", TINTARA_TEST_ASSETS };
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    int Run(const std::vector<std::string>& args) { return Paint::RunPaint(args, &Device()); }
    Color32 OutputPixel(int x, int y)
    {
        auto out = Paint::LoadPng(folder / "out.png");
        // ASSERT cannot be used in a function that returns a value, so a failed load is recorded
        // here and a default colour returned instead of reading through an empty result.
        EXPECT_TRUE(out);
        return out ? (*out)->GetPixel(x, y) : Color32 {};
    }

    std::filesystem::path folder;
};

TEST_F(PaintCommandTest, PaintsThePictureAndWritesIt)
{
    // On a 64-pixel output the tap lands at 0.16 * 64 = 10.24 and 0.25 * 64 = 16, pixel (10, 16).
    // The stroke covers x 32 to 38.4 at y 44.8, so (35, 44) lies on it.
    WriteScript("tool Fill\ncolor #FF0000\ntap 0.16 0.25\ntool Brush\ncolor #0000FF\nstroke 0.5 0.7 0.6 0.7 3\n");
    ASSERT_EQ(Run(Args()), 0);
    EXPECT_EQ(OutputPixel(10, 16), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(OutputPixel(35, 44), (Color32 { 0, 0, 255, 255 }))
        << "the round pen is about one picture pixel wide here";
    // Neither the tap nor the stroke reaches this pixel, so it shows that the fill stayed inside
    // its segment.
    EXPECT_EQ(OutputPixel(50, 10), (Color32 { 255, 255, 255, 255 }));
    // The same script at 16 pixels: 0.16 * 16 = 2.56 and 0.25 * 16 = 4, so the red tap is now at
    // (2, 4).
    ASSERT_EQ(Run(Args({ "--size", "16" })), 0);
    EXPECT_EQ(OutputPixel(2, 4), (Color32 { 255, 0, 0, 255 }));
}

TEST_F(PaintCommandTest, SavedWorkIsLoadedWhenContinuing)
{
    WriteScript("color #00FF00\ntap 0.5 0.75\nsave\n");
    ASSERT_EQ(Run(Args({ "--work", (folder / "work").string(), "--name", "page1" })), 0);
    for (const char* name : { "page1_colors.png", "colorsSecondary_page1_colors.png", "effectspage1_colors.png",
             "paintMap_page1_colors.png" })
        EXPECT_TRUE(std::filesystem::exists(folder / "work" / name)) << name;

    // This script paints nothing, so the green it picks has to come from the files the first run
    // saved.
    WriteScript("pick 0.5 0.75\n");
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(Run(Args({ "--work", (folder / "work").string(), "--name", "page1" })), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "#00FF00FF\n");
    EXPECT_EQ(OutputPixel(32, 48), (Color32 { 0, 255, 0, 255 }));
}

TEST_F(PaintCommandTest, BadUsageAndBadScriptsExitWithTwo)
{
    // The script is valid, so each exit code in the loop comes from the arguments alone.
    WriteScript("tap 0.5 0.5\n");
    // In order: required options left out, a size below and above the range, an unknown tier, a
    // name that would leave the work folder, an unknown option, and an option with no value.
    const std::vector<std::vector<std::string>> cases = {
        { "--segments", (folder / "s.png").string() },
        Args({ "--size", "0" }),
        Args({ "--size", "5000" }),
        Args({ "--tier", "Ultra" }),
        Args({ "--name", "../escape" }),
        Args({ "--bogus", "1" }),
        Args({ "--work" }),
    };
    for (const auto& args : cases)
        EXPECT_EQ(Run(args), 2);
    WriteScript("tap 0.5 0.5\ntap one two\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(Args()), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("line 2"), std::string::npos);
    WriteScript("save\n");
    EXPECT_EQ(Run(Args()), 2) << "save without --work";
    // The folder is new for this test, so this covers all the refused runs above: none of them
    // wrote a picture.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.png"));
}

TEST_F(PaintCommandTest, UnreadableOrMismatchedImagesExitWithThree)
{
    WriteScript("tap 0.5 0.5\n");
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(folder / "fake.png", std::string_view("not a png at all")));
    // Readable, but 32 pixels wide where the segment map has another size, so the pair cannot be
    // used together.
    auto small = Texture::Create(32, 32, Platform::Gfx::TextureFormat::RGBA8);
    ASSERT_TRUE(Paint::SavePng(small, folder / "small.png"));
    // A header claiming 8192 x 8192: refused before any pixel is allocated.
    auto huge = Platform::Image::EncodePng({ 1, 1, Platform::Image::PixelFormat::Rgb8, { 0, 0, 0 } });
    ASSERT_TRUE(huge);
    auto bytes = *huge;
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first. Hex
    // 00 00 20 00 is 8192.
    bytes[16] = 0, bytes[17] = 0, bytes[18] = 0x20, bytes[19] = 0;
    bytes[20] = 0, bytes[21] = 0, bytes[22] = 0x20, bytes[23] = 0;
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(folder / "huge.png", bytes));
    for (const char* name : { "fake.png", "small.png", "huge.png", "missing.png" }) {
        auto args = Args();
        // Replaces the outlines path only; the segment map stays good, so the refusal is due to
        // this file.
        args[3] = (folder / name).string();
        EXPECT_EQ(Run(args), 3) << name;
    }
    // No name option is passed below, and the saved map is then looked for under the name work.
    ASSERT_TRUE(Paint::SavePng(small, folder / "work" / "paintMap_work_colors.png"));
    EXPECT_EQ(Run(Args({ "--work", (folder / "work").string() })), 3) << "a saved paint map that is not 512-square";
}

} // namespace
} // namespace Tintara::Testing
