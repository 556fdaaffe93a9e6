// The Fast preset's PNG writer. libpng deflates on one thread, and for a 2048 x 2048 paint layer that
// thread is most of the save. Here the filtered rows are cut into strips deflated side by side and
// joined into one zlib stream: every strip but the last ends on a byte-aligned full flush, and the
// strips' adler32 checksums are combined. Any PNG decoder reads the result as usual.
#include "platform/image/FastPngWriter.h"

#include <algorithm>
#include <climits>
#include <system_error>
#include <thread>
#include <zlib.h>

namespace Platform::Image {
namespace {

constexpr std::size_t MaxStrips = 4;
// Keeps every IDAT chunk far below the chunk size limits decoders hold files to.
constexpr std::size_t MaxIdatBytes = std::size_t { 1 } << 20;
constexpr std::uint8_t FilterUp = 2;
// Deflate with a 32 KB window at the fastest level; the check bits make the pair a multiple of 31.
constexpr std::uint8_t ZlibHeader[] = { 0x78, 0x01 };

struct Strip {
    int FirstRow = 0;
    int Rows = 0;
    Bytes Deflated {};
    uLong Adler = adler32(0, nullptr, 0);
    bool Done = false;
};

std::vector<Strip> PlanStrips(const ImageRows& image, std::size_t stripBytes)
{
    const std::size_t filtered = (image.RowBytes() + 1) * static_cast<std::size_t>(image.Height);
    const std::size_t wanted = std::clamp<std::size_t>(filtered / std::max<std::size_t>(stripBytes, 1), 1, MaxStrips);
    const int rowsPerStrip = static_cast<int>((static_cast<std::size_t>(image.Height) + wanted - 1) / wanted);
    std::vector<Strip> strips;
    for (int first = 0; first < image.Height; first += rowsPerStrip)
        strips.push_back({ first, std::min(rowsPerStrip, image.Height - first) });
    return strips;
}

// Deflates all pending input with the given flush, growing out as the output needs.
bool Pump(z_stream& stream, Bytes& out, int flush)
{
    for (;;) {
        if (stream.avail_out == 0) {
            const std::size_t used = stream.total_out;
            out.resize(std::max<std::size_t>(out.size() * 2, 64 * 1024));
            stream.next_out = out.data() + used;
            stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - used, UINT_MAX));
        }
        const int rc = deflate(&stream, flush);
        if (rc == Z_STREAM_ERROR)
            return false;
        if (flush == Z_FINISH ? rc == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out != 0)
            return true;
    }
}

// Returns true when the row repeats the one above, so its filtered bytes after the filter type are all
// zero: most rows of a paint layer, whose checksum then needs no pass over the bytes.
bool FilterRowUp(const ImageRows& image, int y, Bytes& row)
{
    const std::size_t stride = image.RowBytes();
    const std::uint8_t* pixels = image.Row(y);
    row[0] = FilterUp;
    if (y == 0) {
        std::copy(pixels, pixels + stride, row.begin() + 1);
        return false;
    }
    const std::uint8_t* above = image.Row(y - 1);
    if (std::equal(pixels, pixels + stride, above)) {
        std::fill(row.begin() + 1, row.end(), std::uint8_t { 0 });
        return true;
    }
    for (std::size_t i = 0; i < stride; ++i)
        row[i + 1] = static_cast<std::uint8_t>(pixels[i] - above[i]);
    return false;
}

// The adler32 of adler's data followed by the filter type byte and count zeros.
uLong AppendZeroRow(uLong adler, std::size_t count)
{
    adler = adler32(adler, &FilterUp, 1);
    const uLong zeros = (static_cast<uLong>(count % 65521) << 16) | 1; // adler32 of count zero bytes
    return adler32_combine(adler, zeros, static_cast<z_off_t>(count));
}

// Raw deflate (no zlib header) of the strip's filtered rows; endFlush is Z_FINISH for the last strip.
void Compress(const ImageRows& image, Strip& strip, int endFlush)
{
    z_stream stream {};
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
        return;
    Bytes row(image.RowBytes() + 1);
    bool ok = true;
    const int end = strip.FirstRow + strip.Rows;
    for (int y = strip.FirstRow; ok && y < end; ++y) {
        strip.Adler = FilterRowUp(image, y, row) ? AppendZeroRow(strip.Adler, row.size() - 1)
                                                 : adler32(strip.Adler, row.data(), static_cast<uInt>(row.size()));
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        ok = Pump(stream, strip.Deflated, y + 1 == end ? endFlush : Z_NO_FLUSH);
    }
    strip.Deflated.resize(stream.total_out);
    deflateEnd(&stream);
    strip.Done = ok;
}

void CompressAll(const ImageRows& image, std::vector<Strip>& strips)
{
    auto run = [&](std::size_t i) { Compress(image, strips[i], i + 1 == strips.size() ? Z_FINISH : Z_FULL_FLUSH); };
    std::vector<std::jthread> helpers;
    helpers.reserve(strips.size());
    for (std::size_t i = 1; i < strips.size(); ++i) {
        try {
            helpers.emplace_back(run, i);
        } catch (const std::system_error&) {
            run(i); // no thread to spare: this one does the strip
        }
    }
    run(0);
} // the helpers join here

void PutUint32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, const char (&type)[5], const std::uint8_t* data, std::size_t size)
{
    PutUint32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutUint32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

std::uint8_t ColorType(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray8:
        return 0;
    case PixelFormat::GrayAlpha8:
        return 4;
    case PixelFormat::Rgb8:
        return 2;
    case PixelFormat::Rgba8:
        return 6;
    }
    return 6;
}

// The zlib stream: header, the strips in order, then the big-endian adler32 of all filtered rows.
Bytes JoinStreams(const ImageRows& image, const std::vector<Strip>& strips)
{
    const std::size_t filteredRow = image.RowBytes() + 1;
    std::size_t size = sizeof ZlibHeader + 4;
    for (const Strip& strip : strips)
        size += strip.Deflated.size();
    Bytes stream(std::begin(ZlibHeader), std::end(ZlibHeader));
    stream.reserve(size);
    uLong adler = strips.front().Adler;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        stream.insert(stream.end(), strips[i].Deflated.begin(), strips[i].Deflated.end());
        if (i > 0)
            adler = adler32_combine(adler, strips[i].Adler, static_cast<z_off_t>(filteredRow * strips[i].Rows));
    }
    PutUint32(stream, static_cast<std::uint32_t>(adler));
    return stream;
}

} // namespace

Core::Expected<Bytes> EncodePngFast(const Image& image, std::size_t stripBytes)
{
    return EncodePngFast(ImageRows::Of(image), stripBytes);
}

Core::Expected<Bytes> EncodePngFast(const ImageRows& image, std::size_t stripBytes)
{
    std::vector<Strip> strips = PlanStrips(image, stripBytes);
    CompressAll(image, strips);
    if (!std::all_of(strips.begin(), strips.end(), [](const Strip& strip) { return strip.Done; }))
        return Core::Fail(Core::Error::Kind::Io, "PNG encode failed: no memory to compress");
    const Bytes stream = JoinStreams(image, strips);

    Bytes header;
    PutUint32(header, static_cast<std::uint32_t>(image.Width));
    PutUint32(header, static_cast<std::uint32_t>(image.Height));
    header.insert(
        header.end(), { 8, ColorType(image.Format), 0, 0, 0 }); // depth, colour, deflate, filters, no interlace

    static constexpr std::uint8_t signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    Bytes out(std::begin(signature), std::end(signature));
    out.reserve(sizeof signature + 25 + stream.size() + 12 * (stream.size() / MaxIdatBytes + 2));
    PutChunk(out, "IHDR", header.data(), header.size());
    for (std::size_t at = 0; at < stream.size(); at += MaxIdatBytes)
        PutChunk(out, "IDAT", stream.data() + at, std::min(MaxIdatBytes, stream.size() - at));
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace Platform::Image
