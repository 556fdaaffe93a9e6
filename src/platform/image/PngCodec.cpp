/*
 * Decodes PNG with libspng and encodes it with libpng, or with the strip writer when the Fast
 * preset is asked for. Decoding checks the header against the limits, chooses RGB or RGBA, decodes
 * the pixels, then reads on to the end chunk so that cut files fail. Encoding through libpng
 * collects the output and any error text in one state object, which the callbacks reach through
 * pointers held by libpng. A libpng error jumps back into the row-writing function, and its caller
 * then frees the structs and reports the text.
 */
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/image/FastPngWriter.h"

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <png.h>
#include <spng.h>
#include <string>
#include <zlib.h>

namespace Platform::Image {
namespace {

using Core::Error;
using Core::Fail;

// Caps on ancillary data: no chunk above 16 MB, no more than 32 MB of stored chunks in total.
constexpr std::size_t MaxChunkBytes = 16u << 20;
constexpr std::size_t MaxChunkCacheBytes = 32u << 20;

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

std::string SpngMessage(const char* what, int code)
{
    return std::string("PNG ") + what + ": " + spng_strerror(code);
}

// The colour type settles it for formats with an alpha channel. The others can still be
// transparent through a tRNS chunk, for which spng_get_trns returns 0; with any other result the
// image counts as opaque.
bool HasTransparency(spng_ctx* ctx, const spng_ihdr& header)
{
    if (header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA)
        return true;
    spng_trns trns {};
    return spng_get_trns(ctx, &trns) == 0;
}

// The end chunk is a fixed 12 bytes: a zero length, the name IEND and its checksum. It has to be
// the very last thing in the data, so a file with extra bytes after it is refused as well.
bool EndsWithEndChunk(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t iend[] = { 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82 };
    return bytes.size() >= sizeof iend && std::equal(std::begin(iend), std::end(iend), bytes.end() - sizeof iend);
}

} // namespace

Core::Expected<Image> DecodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits)
{
    if (bytes.empty())
        return Fail(Error::Kind::Parse, "PNG is empty");
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    if (!ctx)
        return Fail(Error::Kind::Io, "PNG decoder could not start");
    spng_ctx* c = ctx.get();
    // The limits are set before any data is read, so libspng itself refuses an oversized header.
    spng_set_image_limits(c, static_cast<std::uint32_t>(limits.MaxWidth), static_cast<std::uint32_t>(limits.MaxHeight));
    spng_set_chunk_limits(c, MaxChunkBytes, MaxChunkCacheBytes);
    if (int rc = spng_set_png_buffer(c, bytes.data(), bytes.size()))
        return Fail(Error::Kind::Parse, SpngMessage("input", rc));

    spng_ihdr header {};
    if (int rc = spng_get_ihdr(c, &header)) {
        // Too large is the caller's limit at work, not a broken file, hence Invalid rather than
        // Parse.
        if (rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT)
            return Fail(Error::Kind::Invalid,
                "PNG is larger than " + std::to_string(limits.MaxWidth) + "x" + std::to_string(limits.MaxHeight));
        return Fail(Error::Kind::Parse, SpngMessage("header", rc));
    }
    if (header.width > static_cast<std::uint32_t>(limits.MaxWidth)
        || header.height > static_cast<std::uint32_t>(limits.MaxHeight))
        return Fail(Error::Kind::Invalid,
            "PNG " + std::to_string(header.width) + "x" + std::to_string(header.height) + " is larger than the limit");

    // Decoded images are RGB or RGBA whatever the file stores: one written from Gray8 comes back
    // as Rgb8 with equal channels.
    const bool alpha = HasTransparency(c, header);
    const int format = alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
    std::size_t size = 0;
    if (int rc = spng_decoded_image_size(c, format, &size))
        return Fail(Error::Kind::Parse, SpngMessage("size", rc));

    Image image { static_cast<int>(header.width), static_cast<int>(header.height),
        alpha ? PixelFormat::Rgba8 : PixelFormat::Rgb8, {} };
    image.Pixels.resize(size);
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha values; without it such pixels would come out
    // opaque.
    if (int rc = spng_decode_image(c, image.Pixels.data(), size, format, SPNG_DECODE_TRNS))
        return Fail(Error::Kind::Parse, SpngMessage("data", rc));
    // A file cut after its pixel data is still a torn file: it must close with the end chunk.
    if (int rc = spng_decode_chunks(c))
        return Fail(Error::Kind::Parse, SpngMessage("end", rc));
    if (!EndsWithEndChunk(bytes))
        return Fail(Error::Kind::Parse, "PNG is truncated: no end chunk");
    // The buffer size came from libspng, so this confirms it equals width x height x channels
    // before others index into it.
    if (!IsWellFormed(image))
        return Fail(Error::Kind::Parse, "PNG decoded to an unexpected size");
    return image;
}

namespace {

// Lives in EncodePng's frame, outside the function that calls setjmp, so what it has gathered
// survives the jump.
struct WriteState {
    Bytes out;
    std::string error;
};

// libpng requires that an error handler does not return. The text is stored first, then the jump
// lands at the setjmp in WritePng, which returns false.
void OnPngError(png_structp png, png_const_charp message)
{
    static_cast<WriteState*>(png_get_error_ptr(png))->error = message ? message : "unknown";
    png_longjmp(png, 1);
}

// Passed so that libpng doesn't fall back on its default handler, which prints warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) { }

void OnPngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    state->out.insert(state->out.end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush, but with a null here libpng would use its
// default, which treats the io pointer as a FILE.
void OnPngFlush(png_structp) { }

int PngColorType(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray8:
        return PNG_COLOR_TYPE_GRAY;
    case PixelFormat::GrayAlpha8:
        return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PixelFormat::Rgb8:
        return PNG_COLOR_TYPE_RGB;
    case PixelFormat::Rgba8:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    }
    return PNG_COLOR_TYPE_RGB_ALPHA;
}

// The baseline: zlib's default level with adaptive filters.
void ApplyDefaultOptions(png_structp png)
{
    png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
}

// Kept free of locals that change after setjmp, so the jump back leaves nothing undefined.
bool WritePng(png_structp png, png_infop info, const Image& image)
{
    // Has to run before the other libpng calls here, as an error in one of them jumps to this
    // point.
    if (setjmp(png_jmpbuf(png)))
        return false;
    ApplyDefaultOptions(png);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
        PngColorType(image.Format), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const std::size_t stride = image.RowBytes();
    for (int y = 0; y < image.Height; ++y)
        png_write_row(png, image.Pixels.data() + stride * static_cast<std::size_t>(y));
    // Closes the compressed data and writes the end chunk that DecodePng insists on.
    png_write_end(png, nullptr);
    return true;
}

} // namespace

Core::Expected<Bytes> EncodePng(const Image& image, const PngOptions& options)
{
    if (!IsWellFormed(image))
        return Fail(Error::Kind::Invalid, "PNG encode of an image whose pixels do not match its size");
    // Chosen by the save benchmark on 2048 x 2048 paint layers (mostly transparent, soft strokes): the
    // "up" filter turns repeated rows into zeros and run-length matching packs them; strips deflated in
    // parallel make it over 5x faster than the default at under 1.3x its size.
    if (options.Compression == PngOptions::Preset::Fast)
        return EncodePngFast(image);
    WriteState state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (!png)
        return Fail(Error::Kind::Io, "PNG encoder could not start");
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (info) {
        png_set_write_fn(png, &state, OnPngWrite, OnPngFlush);
        // A first guess of an eighth of the raw size saves regrowth: 16 MB of pixels reserve about
        // 2 MB. The vector still grows if the result is larger.
        state.out.reserve(image.Pixels.size() / 8 + 1024);
        ok = WritePng(png, info, image);
    }
    // Reached after success, a libpng error or a failed info struct, so the structs are freed once
    // in each case.
    png_destroy_write_struct(&png, &info);
    if (!ok)
        return Fail(
            Error::Kind::Io, "PNG encode failed: " + (state.error.empty() ? std::string("no memory") : state.error));
    // A member isn't moved implicitly on return, so without std::move the whole file would be
    // copied.
    return std::move(state.out);
}

} // namespace Platform::Image
