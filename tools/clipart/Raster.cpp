/*
 * Rasterise paints a flattened drawing with librsvg onto a cairo surface and reads the pixel
 * colours back as shape numbers. ShapeEdges takes that raster, marks the pixels where the number
 * changes, and turns each pixel's distance to the nearest mark into a grey value, which gives
 * lines of even width. The shape numbers are the link between the two: the colours must reach the
 * raster unblended, or false edges would appear.
 */
#include "clipart/Raster.h"

#include "pipeline/Distance.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <librsvg/rsvg.h>
#include <memory>

namespace Tools::Clipart {

using Platform::Core::Error;
using Platform::Core::Fail;

namespace {

struct HandleFree {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// The viewport of a drawing that gives no size of its own.
constexpr double Viewport = 1000.0;

} // namespace

Platform::Core::Expected<ShapeRaster> Rasterise(const FlatDrawing& drawing, int side, double margin)
{
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleFree> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(drawing.Svg.data()), drawing.Svg.size(), &error));
    if (!handle) {
        // The message is copied first because g_clear_error frees it. Clearing also resets error
        // to null, as GLib expects before the pointer is passed to another call.
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        return Fail(Error::Kind::Invalid, "librsvg refused the drawing: " + message);
    }
    // The drawing's own size as the viewport keeps its coordinates as they are; without one, a
    // square of fixed size.
    double width = 0, height = 0;
    const bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) && width > 0
        && height > 0 && std::isfinite(width) && std::isfinite(height);
    const RsvgRectangle viewport { 0, 0, sized ? width : Viewport, sized ? height : Viewport };
    RsvgRectangle ink {}, logical {};
    // The ink rectangle is what is really painted, so blank space inside the drawing's own page
    // does not shrink the result. A null id measures the whole drawing.
    if (!rsvg_handle_get_geometry_for_layer(handle.get(), nullptr, &viewport, &ink, &logical, &error)) {
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        return Fail(Error::Kind::Invalid, "cannot measure the drawing: " + message);
    }
    // Written as a negated comparison so that NaN is refused too. It also keeps the division for
    // scale below away from zero.
    if (!(ink.width > 0 && ink.height > 0) || !std::isfinite(ink.width) || !std::isfinite(ink.height))
        return Fail(Error::Kind::Invalid, "the drawing paints nothing");

    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    // With side 2048 and margin 0.04, room is 1884.16. Ink of 500 x 250 then gets scale 3.76832
    // and covers 1884.16 x 942.08 pixels; the longer side decides, so proportions are kept.
    const double room = side * (1.0 - 2.0 * margin);
    const double scale = room / std::max(ink.width, ink.height);
    // Cairo applies the last transform first: a point is moved so that the ink's centre is the
    // origin, then scaled, then moved to the centre of the picture.
    cairo_translate(cr.get(), side / 2.0, side / 2.0);
    cairo_scale(cr.get(), scale, scale);
    cairo_translate(cr.get(), -(ink.x + ink.width / 2), -(ink.y + ink.height / 2));
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        return Fail(Error::Kind::Invalid, "cannot render the drawing: " + message);
    }
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface.get());

    ShapeRaster raster { side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, 0) };
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    bool any = false;
    for (int y = 0; y < side; ++y) {
        // Stride is in bytes and may exceed side * 4. ARGB32 pixels are native-endian 32-bit
        // words, so alpha is the top byte on any machine.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < side; ++x) {
            const std::uint32_t argb = row[x];
            // Hard edges give opaque pixels; anything faint is background.
            if ((argb >> 24) >= 128) {
                raster.Shape[static_cast<std::size_t>(y) * side + x] = argb & 0xFFFFFF;
                any = true;
            }
        }
    }
    if (!any)
        return Fail(Error::Kind::Invalid, "the drawing rasterises to nothing");
    return raster;
}

Platform::Image::Image ShapeEdges(const ShapeRaster& raster, double lineWidth, Pipeline::Cores cores)
{
    const int side = raster.Side;
    const std::size_t count = static_cast<std::size_t>(side) * side;
    std::vector<std::uint8_t> edge(count, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * side + x;
            const std::uint32_t shape = raster.Shape[i];
            // Looking just right and down marks a boundary once, on its left or upper pixel: a row
            // of 5 5 7 7 marks the second pixel. The bounds tests keep the last column from
            // comparing with the next row.
            if ((x + 1 < side && raster.Shape[i + 1] != shape) || (y + 1 < side && raster.Shape[i + side] != shape))
                edge[i] = 1;
        }
    }
    // Edge pixels sit half a pixel off the true edge; the line is centred on them.
    const std::vector<float> distance = Tools::Pipeline::DistanceToMask(side, side, edge, cores);
    // For lineWidth 8, half is 3.5: distance 3 gives cover 1 (black, 0), 3.5 gives 0.5 (128) and 4
    // gives 0 (white, 255). The floor of 0.5 keeps marked pixels fully black however thin the
    // line.
    const double half = std::max(0.5, lineWidth / 2.0 - 0.5);
    Platform::Image::Image out { side, side, Platform::Image::PixelFormat::Gray8, std::vector<std::uint8_t>(count) };
    for (std::size_t i = 0; i < count; ++i) {
        const double cover = std::clamp(half + 0.5 - distance[i], 0.0, 1.0);
        out.Pixels[i] = static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - cover)));
    }
    return out;
}

} // namespace Tools::Clipart
