// The print page, read back with poppler's tools: one page of the paper asked for, the picture
// centred inside the margins.
#include "TempFolder.h"
#include "platform/services/print/PdfPage.h"
#include "platform/storage/Files.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <regex>

namespace Tintara::Testing {
namespace {

using Platform::Services::PaperSize;

// Returns what the command prints to standard output, or an empty string if the pipe cannot be
// opened. The exit status is dropped, so callers judge success by the text or by the file
// produced.
std::string Output(const std::string& command)
{
    std::string text;
    // The deleter closes the pipe and waits for the command on leaving the function; a null
    // pointer is not passed to it.
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe)
        return text;
    std::array<char, 512> buffer {};
    // Lines longer than 511 characters arrive in pieces and are joined again by the append. This
    // suits text only, since anything after a zero byte in a piece would be cut off.
    while (std::fgets(buffer.data(), buffer.size(), pipe.get()))
        text += buffer.data();
    return text;
}

bool HasTool(const char* name)
{
    // The shell prints a path or name when it finds the tool and nothing when it does not.
    return !Output(std::string("command -v ") + name).empty();
}

// A plain mid-grey picture: where it lies shows on the rasterised page.
Platform::Image::Image Picture(int width, int height)
{
    // Three bytes per pixel, so 300 by 200 needs 180000. The cast makes the product a size_t
    // before it can overflow an int.
    Platform::Image::Image image { width, height, Platform::Image::PixelFormat::Rgb8,
        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 128) };
    return image;
}

TEST(PdfPage, PaperFollowsTheLocalesCountry)
{
    // The country decides, not the language: fr_CA gives Letter although it is French, and en_GB
    // gives A4 although it is English. A locale without a country falls back to A4.
    const std::pair<const char*, const char*> cases[] = { { "en_US.UTF-8", "Letter" }, { "fr_CA", "Letter" },
        { "de_DE.UTF-8", "A4" }, { "en_GB", "A4" }, { "C.UTF-8", "A4" }, { "", "A4" } };
    for (const auto& [locale, paper] : cases)
        EXPECT_EQ(PaperSize::ForLocale(locale).Name, paper) << locale;
}

TEST(PdfPage, OnePageOfThePaperWithThePictureInsideTheMargins)
{
    if (!HasTool("pdfinfo") || !HasTool("pdfimages") || !HasTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils is not installed";
    TempFolder folder;
    for (const auto& paper : { PaperSize::A4(), PaperSize::Letter() }) {
        SCOPED_TRACE(paper.Name);
        const auto path = folder.Path() / (paper.Name + ".pdf");
        ASSERT_TRUE(Platform::Services::WritePdfPage(Picture(300, 200), paper, path));
        const auto info = Output("pdfinfo '" + path.string() + "'");
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+1\\n"))) << info;
        std::smatch size;
        // The match refers into the searched string, so info has to be a named variable that
        // outlives size.
        ASSERT_TRUE(std::regex_search(info, size, std::regex("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))) << info;
        EXPECT_NEAR(std::stod(size[1]), paper.WidthPoints, 0.5);
        EXPECT_NEAR(std::stod(size[2]), paper.HeightPoints, 0.5);
        const auto images = Output("pdfimages -list '" + path.string() + "'");
        // Looks for the row of page 1, image 0 with its stored size: the picture must be embedded
        // with its own 300 by 200 pixels, not resampled to the page.
        EXPECT_TRUE(std::regex_search(images, std::regex("\\n\\s*1\\s+0\\s+image\\s+300\\s+200\\s"))) << images;

        // Rasterised at 72 dpi (one pixel per point): white margins, the grey picture centred across.
        const auto raster = folder.Path() / paper.Name;
        // With -singlefile the tool adds no page number, so the result is exactly the given name
        // plus .pgm.
        Output("pdftoppm -r 72 -gray -singlefile '" + path.string() + "' '" + raster.string() + "'");
        auto pgm = Platform::Storage::ReadFile(raster.string() + ".pgm");
        ASSERT_TRUE(pgm);
        const std::string text(pgm->begin(), pgm->end());
        std::smatch header;
        // The header ends with a single whitespace character, matched by one \s. A greedy \s+
        // could swallow leading pixel bytes that happen to have whitespace values, and the pixel
        // offset taken from the match length would shift.
        ASSERT_TRUE(std::regex_search(text, header, std::regex("^P5\\s+(\\d+)\\s+(\\d+)\\s+255\\s")));
        const int w = std::stoi(header[1]), h = std::stoi(header[2]);
        const auto* pixels = reinterpret_cast<const unsigned char*>(text.data()) + header[0].length();
        // Rows follow each other without padding, one byte per pixel. Coordinates are cut to whole
        // pixels and not checked, so they must lie on the page.
        auto at = [&](double x, double y) { return pixels[static_cast<int>(y) * w + static_cast<int>(x)]; };
        const double margin = Platform::Services::PrintMarginPoints;
        EXPECT_EQ(at(margin / 2, h / 2.0), 255) << "left margin";
        EXPECT_EQ(at(w - margin / 2, h / 2.0), 255) << "right margin";
        EXPECT_EQ(at(w / 2.0, margin / 2), 255) << "top margin";
        EXPECT_NEAR(at(w / 2.0, h / 2.0), 128, 2) << "the picture in the middle";
        // The 3:2 picture on upright paper is limited by its width, so it reaches both side
        // margins and leaves white above and below. Three points inward keeps the sample off the
        // picture's edge.
        EXPECT_NEAR(at(margin + 3, h / 2.0), 128, 2) << "the picture fills the width inside the margins";
    }
}

TEST(PdfPage, NoPictureIsRefusedAndLeavesNoFile)
{
    TempFolder folder;
    const auto path = folder.Path() / "page.pdf";
    // The empty braces make a picture without pixels.
    EXPECT_FALSE(Platform::Services::WritePdfPage({}, PaperSize::A4(), path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace Tintara::Testing
