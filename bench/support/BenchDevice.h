#pragma once

#include "platform/gfx/GraphicsDevice.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace Tintara::Bench {

// The asset folder: TINTARA_ASSETS when set, else the source tree's.
inline std::filesystem::path AssetFolder()
{
    const char* assets = std::getenv("TINTARA_ASSETS");
    return assets && *assets ? assets : TINTARA_BENCH_ASSETS;
}

// The benchmark's offscreen device; nullptr (said on stderr) when no GL ES 3 context can be made.
inline std::unique_ptr<Platform::Gfx::GraphicsDevice> OffscreenDevice(const char* benchmark)
{
    auto device = Platform::Gfx::GraphicsDevice::CreateOffscreen(benchmark, AssetFolder() / "shaders");
    if (!device) {
        std::fprintf(stderr, "%s: no GL ES 3 context: %s\n", benchmark, device.GetError().Message.c_str());
        return nullptr;
    }
    return std::move(*device);
}

} // namespace Tintara::Bench
