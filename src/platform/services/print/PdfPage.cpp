/*
 * Draws an image onto a single PDF page held in memory, then writes the finished bytes to disk.
 * The image is checked and copied into a cairo surface, scaled and centred on the page, and cairo
 * streams the PDF through AppendBytes. Since the file is touched last, a drawing error leaves an
 * existing one as it was.
 */
#include "platform/services/print/PdfPage.h"

#include "platform/storage/Files.h"

#include <algorithm>
#include <array>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Platform::Services {

using Core::Error;
using Core::Fail;

namespace {

// The closure is the byte vector given to the PDF surface, which must outlive that surface.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Cairo's 24-bit layout: one native-endian 32-bit word per pixel, 0x00RRGGBB.
std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> ToCairo(const Image::Image& image)
{
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.Width, image.Height), &cairo_surface_destroy);
    // A failed surface is returned in its error state, and the caller checks the status again.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return surface;
    // Cairo needs a flush before its pixels are written directly and a dirty mark afterwards.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const int channels = Image::ChannelCount(image.Format);
    for (int y = 0; y < image.Height; ++y) {
        // Cairo's rows are stride bytes apart and may be padded, while the source rows are packed
        // at Width times channels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        const std::uint8_t* source = image.Pixels.data() + static_cast<std::size_t>(y) * image.Width * channels;
        for (int x = 0; x < image.Width; ++x, source += channels) {
            const std::uint32_t r = source[0];
            // With fewer than three channels the first is repeated as grey; a fourth is ignored.
            // Red 0x12, green 0x34, blue 0x56 gives 0x00123456.
            const std::uint32_t g = channels >= 3 ? source[1] : r;
            const std::uint32_t b = channels >= 3 ? source[2] : r;
            row[x] = (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace

PaperSize PaperSize::ForLocale(const std::string& locale)
{
    static constexpr std::array<std::string_view, 11> LetterCountries
        = { "US", "CA", "MX", "PH", "CL", "CO", "VE", "GT", "CR", "PA", "SV" };
    // "en_US.UTF-8" yields "US" and Letter; "C" has no country part and yields A4.
    const auto underscore = locale.find('_');
    if (underscore == std::string::npos)
        return A4();
    const std::string country = locale.substr(underscore + 1, 2);
    return std::find(LetterCountries.begin(), LetterCountries.end(), country) != LetterCountries.end() ? Letter()
                                                                                                       : A4();
}

std::string PaperSize::SystemPaperLocale()
{
    // A variable set to an empty string is skipped like an unset one. If none has a value, the
    // empty result leads ForLocale to A4.
    for (const char* name : { "LC_ALL", "LC_PAPER", "LANG" })
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

Core::Expected<void> WritePdfPage(const Image::Image& image, const PaperSize& paper, const std::filesystem::path& path)
{
    // A pixel buffer shorter than the dimensions claim would be read past its end in ToCairo.
    if (image.Width <= 0 || image.Height <= 0
        || image.Pixels.size() < image.RowBytes() * static_cast<std::size_t>(image.Height))
        return Fail(Error::Kind::Invalid, "no picture to print");
    auto picture = ToCairo(image);
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS)
        return Fail(Error::Kind::Io, "cannot hold the picture for printing");
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* page
        = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, paper.WidthPoints, paper.HeightPoints);
    cairo_t* cr = cairo_create(page);
    // The shorter paper side less both margins bounds both picture sides. On A4 that is 595.28 -
    // 85.04 = 510.24, so a 1000 x 500 image scales by 0.51024 to 510.24 x 255.12 points.
    const double room = std::min(paper.WidthPoints, paper.HeightPoints) - 2 * PrintMarginPoints;
    const double scale = std::min(room / image.Width, room / image.Height);
    // Translating before scaling keeps the offsets in points; in the other order they would be
    // scaled too.
    cairo_translate(cr, (paper.WidthPoints - image.Width * scale) / 2, (paper.HeightPoints - image.Height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    // Cairo keeps the first error in the context, so one check covers all the drawing calls above.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF into the buffer, so it comes before both the status
    // check and the file write.
    cairo_surface_finish(page);
    const cairo_status_t finished = cairo_surface_status(page);
    cairo_surface_destroy(page);
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
        return Fail(Error::Kind::Io,
            std::string("cannot make the page: ")
                + cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished));
    return Storage::WriteFileAtomic(path, bytes);
}

} // namespace Platform::Services
