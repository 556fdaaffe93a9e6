/*
 * Draws a grid of small grey pictures with their file names beneath and saves it as one PNG.
 * Thumbnails are made first, each into its own slot, and an input that fails leaves its slot empty
 * and is labelled as unreadable instead of stopping the sheet. The pixels are then copied straight
 * into the cairo surface, and the labels are drawn over it with cairo. These two ways of drawing
 * must stay separated by the flush and mark-dirty calls.
 */
#include "clipart/ContactSheet.h"

#include "clipart/Import.h"
#include "clipart/Parallel.h"
#include "pipeline/Files.h"
#include "platform/image/Codec.h"

#include <cairo.h>
#include <memory>
#include <optional>

namespace Tools::Clipart {

using Platform::Core::Error;
using Platform::Core::Fail;
using Platform::Image::Image;

namespace {

constexpr int LabelHeight = 18;

// Drawings are imported and shown by their outlines, while other files are decoded as images. Any
// failure becomes nullopt, so the reason is lost and only the fact reaches the sheet.
std::optional<Image> Thumbnail(const std::filesystem::path& input, const Pipeline::QualityRules& rules, int cell)
{
    if (input.extension() == ".svg") {
        // The drawing is made at twice the cell size and then reduced, which gives smoother lines.
        // It is kept to one core because the inputs themselves are already shared out by
        // ForEachIndex.
        const auto imported = ImportDrawing(input, rules, cell * 2, Pipeline::Cores::One);
        if (!imported)
            return std::nullopt;
        return Pipeline::SmallPreview(imported->Picture.Outlines, cell);
    }
    const auto bytes = Pipeline::ReadBytes(input);
    if (!bytes)
        return std::nullopt;
    const auto image = Platform::Image::DecodeImage(*bytes, { 4096, 4096 });
    if (!image)
        return std::nullopt;
    return Pipeline::SmallPreview(*image, cell);
}

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

} // namespace

Platform::Core::Expected<void> WriteContactSheet(const std::filesystem::path& out,
    const std::vector<std::filesystem::path>& inputs, const Pipeline::QualityRules& rules, const SheetLayout& layout)
{
    // Columns is a divisor below, so zero has to be refused before any layout is computed.
    if (inputs.empty() || layout.Columns < 1 || layout.Cell < 16)
        return Fail(Error::Kind::Invalid, "nothing to show");
    std::vector<std::optional<Image>> thumbs(inputs.size());
    // The vector has its full size beforehand and each call writes only its own index, so the
    // slots need no lock and input order is kept.
    ForEachIndex(inputs.size(), [&](std::size_t i) { thumbs[i] = Thumbnail(inputs[i], rules, layout.Cell); });

    // Rounds up so that a partly filled last row counts: 10 inputs in 4 columns give 13 / 4 = 3
    // rows.
    const int rows = static_cast<int>((inputs.size() + layout.Columns - 1) / layout.Columns);
    const int pitchY = layout.Cell + LabelHeight;
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.Columns * layout.Cell, rows * pitchY));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    // cairo requires pending drawing to be flushed before the pixel memory is touched directly.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const int x0 = static_cast<int>(i % layout.Columns) * layout.Cell;
        const int y0 = static_cast<int>(i / layout.Columns) * pitchY;
        if (!thumbs[i])
            continue;
        const Image& t = *thumbs[i];
        // Centres a thumbnail smaller than its cell: one 120 wide in a cell of 160 starts 20
        // pixels in.
        const int ox = x0 + (layout.Cell - t.Width) / 2, oy = y0 + (layout.Cell - t.Height) / 2;
        for (int y = 0; y < t.Height; ++y) {
            // Rows are stepped by the stride in bytes, since cairo may pad them beyond the visible
            // width.
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(oy + y) * stride);
            for (int x = 0; x < t.Width; ++x) {
                const std::uint32_t g = t.Pixels[(static_cast<std::size_t>(y) * t.Width + x) * 3];
                // The first of the pixel's three bytes is repeated in red, green and blue, so 0x80
                // becomes 0x808080.
                row[ox + x] = (g << 16) | (g << 8) | g;
            }
        }
    }
    // Tells cairo that the pixels changed behind its back, so the labels are drawn over the
    // thumbnails and not over stale content.
    cairo_surface_mark_dirty(surface.get());
    cairo_set_source_rgb(cr.get(), 0.2, 0.2, 0.5);
    cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 11);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const int x0 = static_cast<int>(i % layout.Columns) * layout.Cell;
        const int y0 = static_cast<int>(i / layout.Columns) * pitchY;
        cairo_save(cr.get());
        // Clips a long name to its own cell, less a 2 pixel gap, so that it cannot run into its
        // neighbour. A clip can only shrink, hence the save and restore around each label.
        cairo_rectangle(cr.get(), x0, y0 + layout.Cell, layout.Cell - 2, LabelHeight);
        cairo_clip(cr.get());
        // The position is the text's baseline, 13 pixels into the 18 pixel label strip, which
        // leaves room for descenders.
        cairo_move_to(cr.get(), x0 + 3, y0 + layout.Cell + 13);
        const std::string label = (thumbs[i] ? "" : "(unreadable) ") + inputs[i].stem().string();
        cairo_show_text(cr.get(), label.c_str());
        cairo_restore(cr.get());
    }
    cairo_surface_flush(surface.get());
    std::filesystem::path temp = out;
    // The sheet is written beside its target and renamed only when complete, so a failed write
    // leaves an earlier sheet untouched.
    temp += ".tmp";
    if (cairo_surface_write_to_png(surface.get(), temp.c_str()) != CAIRO_STATUS_SUCCESS)
        return Fail(Error::Kind::Io, "cannot write " + out.string());
    std::error_code ec;
    std::filesystem::rename(temp, out, ec);
    if (ec)
        return Fail(Error::Kind::Io, "cannot replace " + out.string() + ": " + ec.message());
    return {};
}

} // namespace Tools::Clipart
