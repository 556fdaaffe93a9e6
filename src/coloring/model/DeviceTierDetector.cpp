/*
 * Sorts the device into a performance tier and remembers the answer. GetDeviceTier prefers a
 * forced tier and otherwise measures: screen size settles small devices at once, larger ones are
 * scored by memory and shader level, and an old Android version can lower the result. The
 * remaining functions convert tiers to and from text and map OpenGL ES versions to shader levels.
 */
#include "coloring/model/DeviceTierDetector.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <string>

namespace Game::Src::Services {

namespace Log = Platform::Core::Log;

namespace {

// Used in both directions, by ParseTier and TierName. The names are string literals, so TierName
// can return data() as a terminated C string.
constexpr std::array<std::pair<std::string_view, DeviceTierDetector::Tier>, 5> TierNames { {
    { "Undetermined", DeviceTierDetector::Tier::Undetermined },
    { "VeryLow", DeviceTierDetector::Tier::VeryLow },
    { "Low", DeviceTierDetector::Tier::Low },
    { "Medium", DeviceTierDetector::Tier::Medium },
    { "High", DeviceTierDetector::Tier::High },
} };

// Expects a score of 0 to 2 and a shorter side of at least 1024. Above 1430 the result is at least
// Medium, even for score 0; High needs both that resolution and the full score.
DeviceTierDetector::Tier ScoreTier(int minSide, int score)
{
    using Tier = DeviceTierDetector::Tier;
    if (minSide > 1430) {
        Log::Info("DeviceTierDetector - High Resolution");
        if (score == 2) {
            Log::Info("DeviceTierDetector - HIGH: score " + std::to_string(score + 1));
            return Tier::High;
        }
        Log::Info("DeviceTierDetector - MEDIUM: score " + std::to_string(score + 1));
        return Tier::Medium;
    }
    if (score >= 1) {
        Log::Info("DeviceTierDetector - MEDIUM: score " + std::to_string(score));
        return Tier::Medium;
    }
    Log::Info("DeviceTierDetector - LOW: score " + std::to_string(score));
    return Tier::Low;
}

// Older Android releases cannot carry the heavier tiers.
DeviceTierDetector::Tier ApplyOsCheck(DeviceTierDetector::Tier tier, const std::optional<int>& sdkInt)
{
    using Tier = DeviceTierDetector::Tier;
    if (!sdkInt) {
        Log::Info("DeviceTierDetector - No Android API level on this platform, OS check skipped");
        return tier;
    }
    // The two checks run in sequence, so a High device can drop twice: API level 27 ends at
    // Medium, while level 23 goes on to Low.
    if (tier == Tier::High && *sdkInt <= 27) {
        Log::Info("DeviceTierDetector - Scored HIGH but low android sdk version, changing to MEDIUM");
        tier = Tier::Medium;
    }
    if (tier == Tier::Medium && *sdkInt <= 23) {
        Log::Info("DeviceTierDetector - Scored MEDIUM but low android sdk version, changing to LOW");
        return Tier::Low;
    }
    return tier;
}

} // namespace

DeviceTierDetector::DeviceTierDetector(std::function<DeviceFacts()> facts, std::optional<Tier> forcedTier)
    : _facts(std::move(facts))
    , _editorDebugTier(forcedTier)
{
}

DeviceTierDetector::Tier DeviceTierDetector::GetDeviceTier()
{
    // Undetermined marks an empty cache. Measuring never returns it, so the facts are gathered for
    // the tier only once.
    if (_cachedTier != Tier::Undetermined)
        return _cachedTier;
    // A forced tier of Undetermined counts as not forced.
    if (_editorDebugTier && *_editorDebugTier != Tier::Undetermined) {
        Log::Info(std::string("DeviceTierDetector - Forced tier ") + TierName(*_editorDebugTier));
        _cachedTier = *_editorDebugTier;
    } else {
        _cachedTier = DetermineDeviceTier(_facts ? _facts() : DeviceFacts {});
    }
    return _cachedTier;
}

DeviceTierDetector::Tier DeviceTierDetector::DetermineDeviceTier(const DeviceFacts& facts)
{
    // The shorter side makes the result independent of orientation. For example, 1080 x 1920 with
    // 4000 MB and shader level 50 scores 2, but 1080 is not above 1430, so it ends at Medium.
    const int minSide = std::min(facts.ScreenWidth, facts.ScreenHeight);
    if (minSide < 600) {
        Log::Info("DeviceTierDetector - LOW: Small screen");
        // Small screens return before scoring, so neither memory nor the OS version affects them.
        return Tier::VeryLow;
    }
    if (minSide < 1024) {
        Log::Info("DeviceTierDetector - LOW: Small screen");
        return Tier::Low;
    }
    int score = 0;
    if (facts.SystemMemoryMb >= 3000) {
        ++score;
        Log::Info("DeviceTierDetector - Big RAM size");
    }
    if (facts.GraphicsShaderLevel >= 45) {
        ++score;
        Log::Info("DeviceTierDetector - Good Shader Level");
    }
    return ApplyOsCheck(ScoreTier(minSide, score), facts.SdkInt);
}

std::optional<int> DeviceTierDetector::GetSdkInt()
{
    // Queries the facts on each call and does not use or fill the tier cache.
    return _facts ? _facts().SdkInt : std::nullopt;
}

// Version 3.1 is the first to reach 45, the level that earns a point in DetermineDeviceTier.
int DeviceTierDetector::ShaderLevelForGles(int major, int minor)
{
    if (major < 3)
        return 30;
    if (major == 3 && minor == 0)
        return 35;
    if (major == 3 && minor == 1)
        return 45;
    return 50;
}

std::optional<DeviceTierDetector::Tier> DeviceTierDetector::ParseTier(std::string_view name)
{
    for (const auto& [text, tier] : TierNames) {
        // The four-iterator form also compares lengths, so "Lo" does not match "Low"; case is
        // ignored.
        if (std::equal(text.begin(), text.end(), name.begin(), name.end(),
                [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return tier;
    }
    return std::nullopt;
}

const char* DeviceTierDetector::TierName(Tier tier)
{
    for (const auto& [text, value] : TierNames)
        if (value == tier)
            return text.data();
    return "Undetermined";
}

} // namespace Game::Src::Services
