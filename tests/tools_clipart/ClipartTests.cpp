/*
 * Tests turning SVG drawings into outlined pictures, first through the library and then through
 * the command-line tool. Flattening is checked on its output text: which shapes survive, their
 * colours, and the reason given for a refused drawing. Importing is checked on the finished
 * pixels, by measuring line widths along one row. The tool tests run the real program through a
 * pipe and look at its exit code, its printed text and the files it leaves in a temporary folder.
 * Library and tool are given the same quality rules.
 */
#include "clipart/Import.h"
#include "clipart/SvgDocument.h"
#include "platform/image/Codec.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using Tools::Clipart::FlattenDrawing;

namespace {

const fs::path Data = fs::path(TINTARA_TEST_DATA) / "clipart";

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

Tools::Pipeline::QualityRules Rules()
{
    std::ifstream in(fs::path(TINTARA_TEST_ASSETS) / "catalogue" / "quality.json");
    std::stringstream text;
    text << in.rdbuf();
    return *Tools::Pipeline::ParseQualityRules(text.str());
}

struct ToolRun {
    int Code;
    std::string Out;
};

// Runs the tool through the shell, which splits args at spaces, and merges its error output into
// Out. Code is the exit code, or -1 when no pipe could be opened or the command was ended by a
// signal.
ToolRun RunClipart(const std::string& args)
{
    const std::string command = std::string(TINTARA_CLIPART) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 256> buffer {};
    // fgets stops at a line end or after 255 characters, so longer lines arrive in parts and are
    // joined. Reading to the end before pclose keeps the tool from losing its pipe while it still
    // prints.
    while (pipe && fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, out };
}

class TempDir {
public:
    TempDir()
        : _path(fs::temp_directory_path() / ("tintara_clipart_" + std::to_string(std::random_device {}())))
    {
        fs::create_directories(_path);
    }
    ~TempDir() { fs::remove_all(_path); }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

const std::string RulesPath = (fs::path(TINTARA_TEST_ASSETS) / "catalogue" / "quality.json").string();

} // namespace

TEST(ClipartFlatten, KeepsEveryVisibleShapeInAFlatColourOfItsOwnAndDropsTheRest)
{
    const auto flat = FlattenDrawing(ReadFile(Data / "scene.svg"));
    ASSERT_TRUE(flat) << flat.GetError().Message;
    // Frame, five house parts, sun, hill line; not the hidden or the transparent rectangle.
    EXPECT_EQ(flat->ShapeCount, 8);
    EXPECT_EQ(flat->Title, "Little house");
    for (const char* gone : { "<text", "<filter", "Gradient", "url(#", "display:none", "<title", "opacity" })
        EXPECT_EQ(flat->Svg.find(gone), std::string::npos) << gone;
    // Each shape's colour is its own number in hex, #000001 to #000008. It may be in the fill or
    // the stroke, since a line can be drawn by its stroke alone.
    for (int shape = 1; shape <= 8; ++shape) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "fill:#%06X", shape);
        const bool filled = flat->Svg.find(colour) != std::string::npos;
        std::snprintf(colour, sizeof colour, "stroke:#%06X", shape);
        EXPECT_TRUE(filled || flat->Svg.find(colour) != std::string::npos) << shape;
    }
}

// Says is a part of the message that must appear, so each drawing has to fail for its own reason.
// The expanding entity would come to just 60 characters, 6 times 10, so it is the entities that
// are refused, not their size. A file of blanks is not well-formed either; expecting "larger"
// means the size limit must be reported first.
TEST(ClipartFlatten, RefusesBrokenUnsafeAndEmptyDrawingsWithAReason)
{
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Says;
    };
    const std::vector<Case> cases = {
        { "not XML", Bytes("this is no drawing"), "well-formed" },
        { "truncated", ReadFile(Data / "broken.svg"), "well-formed" },
        { "entity expansion",
            Bytes(R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;">]>)"
                  R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="&b;" height="1"/></svg>)"),
            "entities" },
        { "external entity",
            Bytes(R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"
                  R"(<svg xmlns="http://www.w3.org/2000/svg"><text>&x;</text></svg>)"),
            "entities" },
        { "other root", Bytes(R"(<html xmlns="http://www.w3.org/1999/xhtml"><rect/></html>)"), "SVG" },
        { "only text", ReadFile(Data / "words.svg"), "no shape" },
        { "too large", std::vector<std::uint8_t>(Tools::Clipart::MaxDrawingBytes + 1, ' '), "larger" },
    };
    for (const Case& c : cases) {
        const auto flat = FlattenDrawing(c.Bytes);
        ASSERT_FALSE(flat) << c.Name;
        EXPECT_NE(flat.GetError().Message.find(c.Says), std::string::npos) << c.Name << ": " << flat.GetError().Message;
    }
}

TEST(ClipartFlatten, ReadsOldDrawingsWithoutTheSvgNamespace)
{
    const auto flat = FlattenDrawing(Bytes(R"(<svg width="10" height="10"><rect width="5" height="5"/></svg>)"));
    ASSERT_TRUE(flat) << flat.GetError().Message;
    EXPECT_EQ(flat->ShapeCount, 1);
    EXPECT_NE(flat->Svg.find("http://www.w3.org/2000/svg"), std::string::npos);
}

// Widths of the dark runs along the middle row of the outlines.
std::vector<int> InkRuns(const Platform::Image::Image& outlines)
{
    std::vector<int> runs;
    int run = 0;
    const int y = outlines.Height / 2;
    for (int x = 0; x < outlines.Width; ++x) {
        // The fourth of a pixel's four bytes decides, from 128 up. Values 0, 200, 255, 90 along
        // the row give one run of 2, stored at the 90.
        const bool ink = outlines.Pixels[(std::size_t(y) * outlines.Width + x) * 4 + 3] >= 128;
        if (ink)
            ++run;
        else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

TEST(ClipartImport, LinesHaveOneWidthWhateverTheDrawingsOwnTransformsAndStrokes)
{
    const auto imported
        = Tools::Clipart::ImportDrawing(Data / "circles.svg", Rules(), 1024, Tools::Pipeline::Cores::All);
    ASSERT_TRUE(imported) << imported.GetError().Message;
    const std::vector<int> runs = InkRuns(imported->Picture.Outlines);
    ASSERT_EQ(runs.size(), 4u) << "two edges of each circle";
    // The rule is a share of the picture's size: 0.005, for example, would give 5.12 pixels. Runs
    // are whole pixels, so they can match it only within a margin.
    const double designed = Rules().DesignLineWidth * 1024;
    for (const int width : runs)
        EXPECT_NEAR(width, designed, 1.5);
    EXPECT_EQ(imported->Picture.RegionCount, 3) << "background and two circles";
}

TEST(ClipartCli, ImportWritesAPictureAndSkipsBadDrawingsWithoutWritingAnything)
{
    TempDir dir;
    const ToolRun good = RunClipart("import " + (Data / "scene.svg").string() + " --id 5 --out " + dir.Path().string()
        + " --size 512 --rules " + RulesPath);
    EXPECT_EQ(good.Code, 0) << good.Out;
    for (const char* name : { "image_5.png", "image_5_outlines.png", "image_5_outlines_small.jpg" })
        EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
    for (const char* bad : { "broken.svg", "words.svg", "missing.svg" }) {
        // This folder is not made beforehand, so finding it would mean the tool wrote something
        // for a refused drawing.
        const fs::path out = dir.Path() / bad;
        const ToolRun run = RunClipart(
            "import " + (Data / bad).string() + " --id 6 --out " + out.string() + " --size 512 --rules " + RulesPath);
        EXPECT_EQ(run.Code, 3) << bad;
        EXPECT_NE(run.Out.find("skipped"), std::string::npos) << run.Out;
        EXPECT_FALSE(fs::exists(out)) << bad;
    }
}

TEST(ClipartCli, SurveyScoresEveryDrawingOnOneLineAndContactSheetShowsThem)
{
    TempDir dir;
    const ToolRun survey = RunClipart("survey " + Data.string() + " --size 512 --rules " + RulesPath);
    ASSERT_EQ(survey.Code, 0) << survey.Out;
    // The survey succeeds although two drawings fail. For scene.svg and circles.svg only the name
    // between tabs is looked for, so their scores may change without breaking the test.
    for (const char* line : { "fail\t0\tbroken.svg\tnot well-formed", "fail\t0\twords.svg\tno shape", "\tscene.svg\t",
             "\tcircles.svg\t", "drawings pass" })
        EXPECT_NE(survey.Out.find(line), std::string::npos) << line << " in\n" << survey.Out;

    const fs::path sheet = dir.Path() / "sheet.png";
    // Three pictures in two columns of 100 make a sheet 200 wide with two rows, and the labels
    // take it above 200 high. The broken drawing must not fail the run.
    const ToolRun run = RunClipart("contact-sheet " + sheet.string() + " --columns 2 --cell 100 --rules " + RulesPath
        + " " + (Data / "scene.svg").string() + " " + (Data / "broken.svg").string() + " "
        + (fs::path(TINTARA_TEST_ASSETS) / "PictureImages" / "Previews" / "image_1_outlines_small.jpg").string());
    ASSERT_EQ(run.Code, 0) << run.Out;
    const auto image = Platform::Image::DecodePng(ReadFile(sheet));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 200);
    EXPECT_GT(image->Height, 200) << "two rows with labels";
}
