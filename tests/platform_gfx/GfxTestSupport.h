/*
 * Shared helpers for the graphics tests: paths to test data, loading of a test shader, colour
 * comparison with a tolerance, and a capture of warnings and errors. Shaders are paired with the
 * same vertex stage, so a test names just its fragment file.
 */
#pragma once

#include "GpuTest.h"
#include "platform/core/Log.h"
#include "platform/gfx/ShaderProgram.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tintara::Testing {

inline std::filesystem::path GfxData()
{
    return std::filesystem::path(TINTARA_TEST_DATA) / "platform_gfx";
}
inline std::filesystem::path StandardVertex()
{
    return std::filesystem::path(TINTARA_TEST_ASSETS) / "shaders" / "blit.vert";
}

// A test fragment shader from tests/data/platform_gfx over the standard vertex stage.
inline std::shared_ptr<Platform::Gfx::ShaderProgram> TestShader(const std::string& fragment)
{
    // A failed load records a test failure and returns null, so callers assert the pointer before
    // using it.
    auto shader = Platform::Gfx::ShaderProgram::Load(StandardVertex(), GfxData() / (fragment + ".frag"));
    EXPECT_TRUE(shader.HasValue()) << (shader ? "" : shader.GetError().Message);
    return shader ? *shader : nullptr;
}

inline void ExpectColorNear(Platform::Core::Color32 actual, Platform::Core::Color32 expected, int tolerance = 1)
{
    // The channels are promoted to int before subtracting, so 10 - 12 gives -2 and does not wrap.
    // The int() casts print numbers instead of characters.
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << "r " << int(actual.r) << " vs " << int(expected.r);
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << "g " << int(actual.g) << " vs " << int(expected.g);
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << "b " << int(actual.b) << " vs " << int(expected.b);
    EXPECT_LE(std::abs(actual.a - expected.a), tolerance) << "a " << int(actual.a) << " vs " << int(expected.a);
}

// Collects log lines at or above a level while alive.
class LogCapture {
public:
    // The lambda appends without a lock, so this suits lines logged on the test's own thread.
    LogCapture()
        : _sink(Platform::Core::Log::AddSink([this](Platform::Core::LogLevel level, std::string_view line) {
            if (level >= Platform::Core::LogLevel::Warning)
                Lines.emplace_back(line);
        }))
    {
    }
    bool Contains(const std::string& text) const
    {
        for (const auto& line : Lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> Lines;

private:
    // Declared after Lines, so the sink ends before the vector it writes to is destroyed.
    Platform::Rx::Subscription _sink;
};

} // namespace Tintara::Testing
