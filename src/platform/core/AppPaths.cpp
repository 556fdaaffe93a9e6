/*
 * Resolves the data and assets folders from arguments, environment, executable path and a
 * build-tree fallback. The sources are gathered into a plain struct first, and resolving reads
 * settings only from that struct, so it can run on made-up values. In both lookups a named folder
 * that turns out unusable is an error, not a reason to try the next source.
 */
#include "platform/core/AppPaths.h"

#include <cstdlib>
#include <system_error>

namespace Platform::Core {
namespace {

namespace fs = std::filesystem;

// Treats an empty value as not set, so an option given as "--data-dir=" or a blank variable falls
// through to the next source.
std::optional<std::string> NonEmpty(std::optional<std::string> value)
{
    if (value && value->empty())
        return std::nullopt;
    return value;
}

Expected<fs::path> DataFolder(const AppPathsSources& sources)
{
    const auto env = [&](const char* name) { return NonEmpty(sources.Environment(name)); };
    fs::path folder;
    if (auto option = NonEmpty(OptionValue(sources.Arguments, "--data-dir")))
        folder = *option;
    else if (auto fromEnv = env("TINTARA_DATA_DIR"))
        folder = *fromEnv;
    else if (auto xdg = env("XDG_DATA_HOME"))
        folder = fs::path(*xdg) / "tintara";
    else if (auto home = env("HOME"))
        folder = fs::path(*home) / ".local" / "share" / "tintara";
    else
        return Fail(Error::Kind::NotFound,
            "no data folder: neither --data-dir, TINTARA_DATA_DIR, XDG_DATA_HOME nor HOME is set");
    std::error_code ec;
    folder = fs::absolute(folder, ec);
    // Runs only if the path could be made absolute, so the first error survives in ec. The
    // directory check below also covers failures that set no error.
    if (!ec)
        fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        return Fail(Error::Kind::Io,
            "cannot create the data folder \"" + folder.string() + "\"" + (ec ? ": " + ec.message() : std::string()));
    return folder;
}

Expected<fs::path> AssetsFolder(const AppPathsSources& sources)
{
    std::optional<std::string> named = NonEmpty(OptionValue(sources.Arguments, "--assets"));
    if (!named)
        named = NonEmpty(sources.Environment("TINTARA_ASSETS"));
    std::error_code ec;
    if (named) {
        auto folder = fs::absolute(*named, ec);
        if (ec || !fs::is_directory(folder))
            return Fail(Error::Kind::NotFound, "assets folder \"" + *named + "\" does not exist");
        return folder;
    }
    if (!sources.Executable.empty()) {
        // For a binary in /opt/x/bin this is /opt/x/bin/../share, which weakly_canonical reduces
        // to /opt/x/share.
        auto installed = sources.Executable.parent_path() / ".." / "share" / "tintara" / "assets";
        if (fs::is_directory(installed, ec))
            return fs::weakly_canonical(installed, ec);
    }
    if (!sources.BuildTreeAssets.empty() && fs::is_directory(sources.BuildTreeAssets, ec))
        return sources.BuildTreeAssets;
    return Fail(Error::Kind::NotFound, "no assets folder: give --assets or TINTARA_ASSETS");
}

} // namespace

std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, const std::string& name)
{
    std::optional<std::string> value;
    const std::string prefix = name + "=";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The increment consumes the value, so it is not read as an option itself. A name at the
        // very end has no value and is ignored. "--assets a --assets=b" gives b.
        if (arguments[i] == name && i + 1 < arguments.size())
            value = arguments[++i];
        else if (arguments[i].starts_with(prefix))
            value = arguments[i].substr(prefix.size());
    }
    return value;
}

Expected<AppPaths> ResolveAppPaths(const AppPathsSources& sources)
{
    // The data folder comes first, so it may already have been created when the assets lookup
    // fails.
    TINTARA_TRY_ASSIGN(auto data, DataFolder(sources));
    TINTARA_TRY_ASSIGN(auto assets, AssetsFolder(sources));
    return AppPaths { std::move(data), std::move(assets) };
}

AppPathsSources ProcessPathSources(int argc, char** argv, fs::path buildTreeAssets)
{
    AppPathsSources sources;
    for (int i = 1; i < argc; ++i)
        sources.Arguments.emplace_back(argv[i]);
    sources.Environment = [](const std::string& name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name.c_str()))
            return std::string(value);
        return std::nullopt;
    };
    std::error_code ec;
    sources.Executable = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc/self/exe, argv[0] is taken relative to the current directory.
    if (ec && argc > 0)
        sources.Executable = fs::absolute(argv[0], ec);
    sources.BuildTreeAssets = std::move(buildTreeAssets);
    return sources;
}

} // namespace Platform::Core
