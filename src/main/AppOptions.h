#pragma once

#include "platform/core/Expected.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tintara::App {

// What the command line asks of this run. Folders (--data-dir, --assets) are resolved by AppPaths.
struct AppOptions {
    enum class Surface { Window, Headless };

    Surface SurfaceKind = Surface::Window;
    // Frames to run before quitting through the normal quit path; absent: run until asked to quit.
    std::optional<std::int64_t> Frames;
    // A tier name to pretend ("VeryLow", "Low", "Medium", "High").
    std::optional<std::string> Tier;
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    // Screen density; absent: a typical phone's, or a tablet's for a screen whose short side is
    // 1200 pixels or more (a desktop window says nothing useful about the phone it stands for).
    std::optional<float> Dpi;
    // Scripted input to play (headless runs), see src/main/script.
    std::optional<std::string> Script;
    // "Name=Value" pairs that replace entries of assets/settings.json for this run.
    std::vector<std::pair<std::string, std::string>> Settings;
    // --gles 3.0: the device is used as GL ES 3.0 only (no compute), as on older phones.
    bool ForceGles30 = false;
    bool ShowHelp = false;
};

// Unknown options and malformed values are errors naming the option.
Platform::Core::Expected<AppOptions> ParseAppOptions(const std::vector<std::string>& arguments);

const char* AppUsage();

// The density the app assumes for the screen it shows.
float ScreenDpi(const AppOptions& options);

} // namespace Tintara::App
