#pragma once

#include "platform/core/Expected.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Core {

// The two folders the app works with.
struct AppPaths {
    std::filesystem::path DataFolder; // persistent, writable; created if missing
    std::filesystem::path AssetsFolder; // read-only designer data
};

// What the folders are resolved from; the composition root fills it from the process.
struct AppPathsSources {
    std::vector<std::string> Arguments; // command line without the program name
    std::function<std::optional<std::string>(const std::string&)> Environment;
    std::filesystem::path Executable; // path of the running binary
    std::filesystem::path BuildTreeAssets; // last resort for the assets folder
};

// Data folder: --data-dir, else TINTARA_DATA_DIR, else $XDG_DATA_HOME/tintara, else
// ~/.local/share/tintara. Assets folder: --assets, else TINTARA_ASSETS, else
// ../share/tintara/assets next to the binary when it exists, else the build tree.
// Both options take "--name value" or "--name=value". Fails when the data folder cannot be made
// or a named assets folder does not exist.
Expected<AppPaths> ResolveAppPaths(const AppPathsSources& sources);

// The sources of this process: its arguments, its environment and /proc/self/exe.
AppPathsSources ProcessPathSources(int argc, char** argv, std::filesystem::path buildTreeAssets);

// The value of "--name value" or "--name=value" in the arguments, the last one winning.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, const std::string& name);

} // namespace Platform::Core
