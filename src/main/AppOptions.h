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
    bool ShowHelp = false;
};

// Unknown options and malformed values are errors naming the option.
Platform::Core::Expected<AppOptions> ParseAppOptions(const std::vector<std::string>& arguments);

const char* AppUsage();

} // namespace Tintara::App
