#pragma once

#include "platform/image/Codec.h"

#include <cstddef>

namespace Platform::Image {

// Filtered data per strip below which an image is not split further; about 1 MB keeps threads busy
// for long enough to repay starting them.
inline constexpr std::size_t FastPngStripBytes = std::size_t { 1 } << 20;

// Writes the Fast preset's PNG: "up" filtered rows, deflated at level 1 with run-length matching,
// in up to four strips compressed side by side. The output depends only on the image and stripBytes.
Core::Expected<Bytes> EncodePngFast(const Image& image, std::size_t stripBytes = FastPngStripBytes);
Core::Expected<Bytes> EncodePngFast(const ImageRows& rows, std::size_t stripBytes = FastPngStripBytes);

} // namespace Platform::Image
