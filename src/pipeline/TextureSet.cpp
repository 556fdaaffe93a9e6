/*
 * Encodes one segmentation result into three image files and writes them to a folder that is
 * created when missing. Encoding runs in parallel into three slots; writing then goes through the
 * slots in order on the calling thread. A failed encoding or write removes the files this call
 * wrote before it and is returned to the caller.
 */
#include "pipeline/TextureSet.h"

#include "pipeline/Files.h"
#include "platform/image/Codec.h"

#include <optional>
#include <string>
#include <thread>

namespace Tools::Pipeline {

Platform::Core::Expected<void> WriteTextureSet(const std::filesystem::path& folder, int id, const SegmentResult& result)
{
    using namespace Platform::Image;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Platform::Core::Fail(
            Platform::Core::Error::Kind::Io, "cannot create " + folder.string() + ": " + ec.message());
    const std::string stem = "image_" + std::to_string(id);
    // The app's own writer settings: a little larger than the default level, and several times faster.
    const PngOptions fast { PngOptions::Preset::Fast };
    const std::filesystem::path paths[3]
        = { folder / (stem + ".png"), folder / (stem + "_outlines.png"), folder / (stem + "_outlines_small.jpg") };
    // The three encodings are independent: one thread each.
    std::optional<Platform::Core::Expected<Bytes>> encoded[3];
    {
        std::thread outlines([&] { encoded[1] = EncodePng(result.Outlines, fast); });
        std::thread preview(
            [&] { encoded[2] = EncodeJpeg(SmallPreview(result.Outlines, PreviewSide), PreviewQuality); });
        encoded[0] = EncodePng(result.Segments, fast);
        // Both joins come before any slot is read, since the threads write into encoded by
        // reference.
        outlines.join();
        preview.join();
    }
    for (int k = 0; k < 3; ++k) {
        const auto& bytes = *encoded[k];
        Platform::Core::Expected<void> written = bytes
            ? WriteBytes(paths[k], *bytes)
            : Platform::Core::Expected<void>(Platform::Core::Unexpected<Platform::Core::Error> { bytes.GetError() });
        if (!written) {
            // A failure at k = 2 takes back paths[0] and paths[1]. Passing ec keeps remove from
            // throwing, so the first error is the one returned.
            for (int j = 0; j < k; ++j)
                std::filesystem::remove(paths[j], ec);
            return written;
        }
    }
    return {};
}

} // namespace Tools::Pipeline
