// PNG and JPEG bytes as the texture loaders decode them: downloads, the cache and the data folder.
#include "FuzzSupport.h"
#include "platform/image/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Platform::Image;
    Platform::Core::Log::SetStderrEnabled(false);
    const std::span<const std::uint8_t> bytes(data, size);
    const DecodeLimits limits { .MaxWidth = 1024, .MaxHeight = 1024 };
    (void)DecodePng(bytes, limits);
    (void)DecodeJpeg(bytes, limits);
    if (auto image = DecodeImage(bytes, limits))
        (void)EncodePng(*image);
    return 0;
}
