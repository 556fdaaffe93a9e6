// gtest main for GPU tests: one headless device per process, GL call checks on, and any GL error
// logged during a test fails that test.
#include "GpuTest.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <iostream>
#include <memory>

namespace Tintara::Testing {
namespace {

std::unique_ptr<Platform::Gfx::GraphicsDevice> g_device;
std::string g_unavailable;
bool g_tried = false;

std::filesystem::path ShaderFolder()
{
    const char* assets = std::getenv("TINTARA_ASSETS");
    return std::filesystem::path(assets && *assets ? assets : TINTARA_GPU_TEST_ASSETS) / "shaders";
}

} // namespace

Platform::Gfx::GraphicsDevice* GpuDevice()
{
    if (!g_tried) {
        g_tried = true;
        auto device = Platform::Gfx::GraphicsDevice::CreateOffscreen("Tintara tests", ShaderFolder());
        if (device) {
            g_device = std::move(*device);
        } else {
            g_unavailable = device.GetError().Message;
            std::cerr << "GPU tests will be skipped: " << g_unavailable << "\n";
        }
    }
    return g_device.get();
}

const std::string& GpuUnavailableReason()
{
    return g_unavailable;
}

} // namespace Tintara::Testing

int main(int argc, char** argv)
{
    // Checked GL calls in every build type; read once, before the first GL call.
    setenv("TINTARA_GL_DEBUG", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    auto sink = Platform::Core::Log::AddSink([](Platform::Core::LogLevel level, std::string_view line) {
        if (level == Platform::Core::LogLevel::Error && line.starts_with("GL error"))
            ADD_FAILURE() << line;
    });
    const int result = RUN_ALL_TESTS();
    sink = {};
    Tintara::Testing::g_device.reset();
    return result;
}
