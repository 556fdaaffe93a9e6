#pragma once

#include "platform/gfx/GraphicsDevice.h"

#include <gtest/gtest.h>
#include <string>

namespace Tintara::Testing {

// The one headless graphics device of this test process, made on first use (SDL offscreen driver, EGL).
// nullptr when no GL ES 3 context can be made; GpuUnavailableReason() says why.
Platform::Gfx::GraphicsDevice* GpuDevice();
const std::string& GpuUnavailableReason();

// Base fixture for tests that draw: skips with the reason when there is no GPU.
class GpuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GpuDevice())
            GTEST_SKIP() << "No GL ES 3 context: " << GpuUnavailableReason();
    }
    Platform::Gfx::GraphicsDevice& Device() { return *GpuDevice(); }
};

} // namespace Tintara::Testing
