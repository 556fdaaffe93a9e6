// Line art handed to the segmenter (content tools and photo import), and the segment map it makes.
#include "FuzzSupport.h"
#include "pipeline/Segmenter.h"
#include "platform/image/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Platform::Image;
    Platform::Core::Log::SetStderrEnabled(false);
    auto image
        = DecodeImage(std::span<const std::uint8_t>(data, size), DecodeLimits { .MaxWidth = 256, .MaxHeight = 256 });
    if (!image)
        return 0;
    auto result = Tools::Pipeline::Segment(*image, Tools::Pipeline::SegmentOptions {});
    if (result)
        (void)Tools::Pipeline::SmallPreview(result->Outlines, 64);
    return 0;
}
