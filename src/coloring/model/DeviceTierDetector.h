#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace Game::Src::Services {

// What the grading looks at; the composition root reads these from the platform.
struct DeviceFacts {
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int SystemMemoryMb = 0;
    int GraphicsShaderLevel = 0;
    // Android API level; absent on platforms that have none (desktop).
    std::optional<int> SdkInt;
};

// Grades the device once per run: paint-layer resolution, undo length, edge smoothing.
class DeviceTierDetector {
public:
    enum class Tier { Undetermined = 0, VeryLow = 1, Low = 2, Medium = 3, High = 4 };

    // `forcedTier` replaces the grading (the --tier override); facts are read on first use.
    explicit DeviceTierDetector(std::function<DeviceFacts()> facts, std::optional<Tier> forcedTier = {});
    virtual ~DeviceTierDetector() = default;

    virtual Tier GetDeviceTier();
    static Tier DetermineDeviceTier(const DeviceFacts& facts);
    std::optional<int> GetSdkInt();

    // Shader level of a GLES context: 3.0 -> 35, 3.1 -> 45, 3.2 and later -> 50.
    static int ShaderLevelForGles(int major, int minor);
    static std::optional<Tier> ParseTier(std::string_view name);
    static const char* TierName(Tier tier);

private:
    std::function<DeviceFacts()> _facts;
    std::optional<Tier> _editorDebugTier;
    Tier _cachedTier = Tier::Undetermined;
};

} // namespace Game::Src::Services
