/*
 * Checks how a device is graded from its screen size, memory, shader level and API level, and how
 * the detector keeps that grade. The grading is a static function and is tested with a table of
 * facts. The detector object gets a function that supplies the facts, calls it once, and then
 * answers from the stored result. A forced tier takes the place of the computed one.
 */
#include "coloring/model/DeviceTierDetector.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Game::Src::Services::DeviceFacts;
using Game::Src::Services::DeviceTierDetector;
using Tier = DeviceTierDetector::Tier;

TEST(DeviceTierDetector, GradesDevicesByScreenMemoryShaderAndOs)
{
    struct Case {
        const char* Name;
        DeviceFacts Facts;
        Tier Expected;
    };
    // The facts are width, height, memory in MB, shader level and API level. Some rows differ in
    // one fact to pin down a limit: with 4 GB, API 28 gives High and 27 gives Medium; with 2 GB,
    // API 24 gives Medium and 23 gives Low.
    const Case cases[] = {
        { "540 wide phone", { 540, 960, 8000, 50, 33 }, Tier::VeryLow },
        { "720p phone with lots of memory", { 720, 1280, 8000, 50, 33 }, Tier::Low },
        { "1080 phone, 4 GB, level 50, API 29", { 1080, 2340, 4000, 50, 29 }, Tier::Medium },
        { "1080 phone, 2 GB, level 35", { 1080, 1920, 2000, 35, 29 }, Tier::Low },
        { "tablet 4 GB level 50 API 28", { 1600, 2560, 4000, 50, 28 }, Tier::High },
        { "tablet 4 GB level 50 API 27", { 1600, 2560, 4000, 50, 27 }, Tier::Medium },
        { "tablet 2 GB API 23", { 1600, 2560, 2000, 50, 23 }, Tier::Low },
        { "tablet 2 GB API 24", { 1600, 2560, 2000, 50, 24 }, Tier::Medium },
        { "desktop has no API level: no OS check", { 1600, 2560, 4000, 50, std::nullopt }, Tier::High },
        { "desktop medium stays medium", { 1080, 1920, 16000, 35, std::nullopt }, Tier::Medium },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceTierDetector::DetermineDeviceTier(c.Facts), c.Expected) << c.Name;
}

TEST(DeviceTierDetector, ComputesOnceAndHonoursAForcedTier)
{
    int reads = 0;
    DeviceTierDetector detector([&] {
        ++reads;
        return DeviceFacts { 1600, 2560, 4000, 50, std::nullopt };
    });
    EXPECT_EQ(detector.GetDeviceTier(), Tier::High);
    EXPECT_EQ(detector.GetDeviceTier(), Tier::High);
    EXPECT_EQ(reads, 1);

    // These facts grade as High in the test above, so getting Low shows that the forced tier wins.
    DeviceTierDetector forced([&] { return DeviceFacts { 1600, 2560, 4000, 50, std::nullopt }; }, Tier::Low);
    EXPECT_EQ(forced.GetDeviceTier(), Tier::Low);
}

TEST(DeviceTierDetector, LogsTheSkippedOsCheckOnce)
{
    std::vector<std::string> lines;
    // `lines` is declared before the sink, so it is still there when the subscription ends.
    auto sink = Platform::Core::Log::AddSink(
        [&](Platform::Core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // The missing API level is what causes the message. The second call returns the stored tier
    // and does not grade again, so the count stays at 1.
    DeviceTierDetector detector([] { return DeviceFacts { 1600, 2560, 4000, 50, std::nullopt }; });
    detector.GetDeviceTier();
    detector.GetDeviceTier();
    int skipped = 0;
    for (const auto& line : lines)
        skipped += line.find("OS check skipped") != std::string::npos;
    EXPECT_EQ(skipped, 1);
}

TEST(DeviceTierDetector, MapsGlesVersionsAndTierNames)
{
    EXPECT_EQ(DeviceTierDetector::ShaderLevelForGles(3, 0), 35);
    EXPECT_EQ(DeviceTierDetector::ShaderLevelForGles(3, 1), 45);
    EXPECT_EQ(DeviceTierDetector::ShaderLevelForGles(3, 2), 50);
    // Tier names are accepted in lower case as well as in mixed case; an unknown name gives an
    // empty optional instead of a default tier.
    EXPECT_EQ(DeviceTierDetector::ParseTier("high"), Tier::High);
    EXPECT_EQ(DeviceTierDetector::ParseTier("VeryLow"), Tier::VeryLow);
    EXPECT_FALSE(DeviceTierDetector::ParseTier("ultra"));
}

} // namespace
