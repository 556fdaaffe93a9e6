#pragma once

#include "platform/core/Expected.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform::Image {

using Bytes = std::vector<std::uint8_t>;

// Bounds a decoder holds an untrusted file to, so a hostile header cannot make it allocate gigabytes.
struct DecodeLimits {
    int MaxWidth = 4096;
    int MaxHeight = 4096;
};

// Cap for reading a file to decode within `limits`: an uncompressed PNG of the largest image
// allowed, with room for its chunks. Real files of that size are far smaller.
constexpr std::uint64_t MaxFileBytes(const DecodeLimits& limits)
{
    const auto raw = static_cast<std::uint64_t>(limits.MaxHeight) * (std::uint64_t { 4 } * limits.MaxWidth + 1);
    return raw + raw / 8 + (std::uint64_t { 1 } << 20);
}

// PNG encoder settings. Fast is what the app saves with (chosen by the save benchmark);
// Default is zlib's default level with adaptive filters, kept as the benchmark's baseline.
struct PngOptions {
    enum class Preset { Fast, Default };
    Preset Compression = Preset::Fast;
};

enum class FileType { Unknown, Png, Jpeg };

// Recognises PNG and JPEG by their signatures.
FileType SniffFileType(std::span<const std::uint8_t> bytes);

// Decodes to Rgb8 when the file has no transparency, else to Rgba8. Corrupt or truncated data is
// a Parse error; a header beyond the limits is an Invalid error.
Core::Expected<Image> DecodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {});
Core::Expected<Bytes> EncodePng(const Image& image, const PngOptions& options = {});

// Decodes to Rgb8 (Gray8 for grey JPEGs). Warnings such as a premature end are Parse errors.
Core::Expected<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {});
// Quality 1..100. Alpha is dropped.
Core::Expected<Bytes> EncodeJpeg(const Image& image, int quality = 90);

// Decodes whichever of PNG or JPEG the signature names, whatever the file is called.
Core::Expected<Image> DecodeImage(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {});

} // namespace Platform::Image
