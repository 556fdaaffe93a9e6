/*
 * Turns JPEG bytes into 8-bit images and back through TurboJPEG, and routes data of unknown type
 * to a decoder by its leading bytes. A decode reads the header first, checks the size against the
 * caller's limits and only then allocates pixels. A smart pointer owns the library handle, so
 * early returns free it too, and most failures carry the library's own message.
 */
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"

#include <algorithm>
#include <memory>
#include <string>
#include <turbojpeg.h>

namespace Platform::Image {
namespace {

using Core::Error;
using Core::Fail;

struct TjFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjFree>;

// Copies the text into a string, so it outlives the handle that the caller's return destroys.
std::string TjMessage(void* handle)
{
    return tjGetErrorStr2(handle);
}

} // namespace

Core::Expected<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits)
{
    if (bytes.empty())
        return Fail(Error::Kind::Parse, "JPEG is empty");
    TjHandle handle(tjInitDecompress());
    if (!handle)
        return Fail(Error::Kind::Io, "JPEG decoder could not start");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
            &subsampling, &colorspace)
        != 0)
        return Fail(Error::Kind::Parse, "JPEG header: " + TjMessage(handle.get()));
    if (width <= 0 || height <= 0)
        return Fail(Error::Kind::Parse, "JPEG has no pixels");
    // Comes before the pixel buffer is sized, so a header claiming huge dimensions costs no
    // memory.
    if (width > limits.MaxWidth || height > limits.MaxHeight)
        return Fail(Error::Kind::Invalid,
            "JPEG " + std::to_string(width) + "x" + std::to_string(height) + " is larger than the limit");

    const bool gray = colorspace == TJCS_GRAY;
    Image image { width, height, gray ? PixelFormat::Gray8 : PixelFormat::Rgb8, {} };
    // Rows are packed without padding, which the pitch of 0 below tells TurboJPEG: 640x480 in RGB
    // takes 1920 bytes a row and 921600 in all.
    image.Pixels.resize(image.RowBytes() * static_cast<std::size_t>(height));
    // Stop on warnings: a premature end of data would otherwise come back as a grey-filled image.
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), image.Pixels.data(), width,
            0, height, gray ? TJPF_GRAY : TJPF_RGB, TJFLAG_STOPONWARNING)
        != 0)
        return Fail(Error::Kind::Parse, "JPEG data: " + TjMessage(handle.get()));
    return image;
}

Core::Expected<Bytes> EncodeJpeg(const Image& image, int quality)
{
    if (!IsWellFormed(image))
        return Fail(Error::Kind::Invalid, "JPEG encode of an image whose pixels do not match its size");
    // JPEG has no alpha channel, so both grey formats go in as Gray8 and both colour ones as Rgb8.
    const bool gray = image.Format == PixelFormat::Gray8 || image.Format == PixelFormat::GrayAlpha8;
    const Image source = Convert(image, gray ? PixelFormat::Gray8 : PixelFormat::Rgb8);
    TjHandle handle(tjInitCompress());
    if (!handle)
        return Fail(Error::Kind::Io, "JPEG encoder could not start");
    // Starting from null makes TurboJPEG allocate the buffer, which must go back through tjFree on
    // success and failure alike. Quality is clamped to 1..100: 0 becomes 1 and 150 becomes 100.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int rc = tjCompress2(handle.get(), source.Pixels.data(), source.Width, 0, source.Height,
        gray ? TJPF_GRAY : TJPF_RGB, &buffer, &size, gray ? TJSAMP_GRAY : TJSAMP_420,
        quality < 1 ? 1 : (quality > 100 ? 100 : quality), TJFLAG_FASTDCT);
    if (rc != 0) {
        tjFree(buffer);
        return Fail(Error::Kind::Io, "JPEG encode failed: " + TjMessage(handle.get()));
    }
    Bytes out(buffer, buffer + size);
    tjFree(buffer);
    return out;
}

FileType SniffFileType(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t png[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    if (bytes.size() >= sizeof png && std::equal(std::begin(png), std::end(png), bytes.begin()))
        return FileType::Png;
    // The length test must stay first, or short input would be read past its end.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return FileType::Jpeg;
    return FileType::Unknown;
}

Core::Expected<Image> DecodeImage(std::span<const std::uint8_t> bytes, const DecodeLimits& limits)
{
    switch (SniffFileType(bytes)) {
    case FileType::Png:
        return DecodePng(bytes, limits);
    case FileType::Jpeg:
        return DecodeJpeg(bytes, limits);
    case FileType::Unknown:
        break;
    }
    // Empty input matches no signature, so it lands here and gets its own message.
    return Fail(Error::Kind::Parse, bytes.empty() ? "image file is empty" : "data is neither PNG nor JPEG");
}

} // namespace Platform::Image
