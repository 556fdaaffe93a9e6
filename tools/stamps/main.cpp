// Writes the generated stamp and lookup images into an asset folder: tintara-stamps ASSETS_DIR
#include "StampGenerator.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

#include <cstdio>
#include <filesystem>

// Returns 2 for a wrong argument count, 1 at the first image that fails and 0 once all are
// written. Images written before a failure stay in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tintara-stamps ASSETS_DIR\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    for (const auto& generated : Tools::Stamps::AllImages()) {
        auto png = Platform::Image::EncodePng(generated.Image, { Platform::Image::PngOptions::Preset::Default });
        const auto path = assets / generated.RelativePath;
        std::error_code error;
        // The error overload reports a failure without throwing; the code is not read, and the
        // write below decides the outcome.
        std::filesystem::create_directories(path.parent_path(), error);
        // The encoding result is tested first, so it is dereferenced only when it holds data.
        if (!png || !Platform::Storage::WriteFileAtomic(path, *png)) {
            std::fprintf(stderr, "tintara-stamps: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%s\n", path.string().c_str());
    }
    return 0;
}
