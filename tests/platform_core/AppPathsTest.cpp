/*
 * Checks how the data and assets folders are chosen from command-line options, environment
 * variables, an installed layout and the build tree. Each test fills an AppPathsSources with
 * folders under its own temporary root and passes it to ResolveAppPaths, so the machine's real
 * environment plays no part. The table covers the order of precedence, and the two tests after it
 * cover failures.
 */
#include "platform/core/AppPaths.h"

#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace Platform::Core {
namespace {

namespace fs = std::filesystem;

struct PathCase {
    std::string name;
    std::vector<std::string> arguments; // "@" stands for the temp root
    std::map<std::string, std::string> env; // likewise
    bool installedAssets; // <root>/share/tintara/assets exists next to <root>/bin/tintara
    std::string expectedData; // relative to the root
    std::string expectedAssets;
};
void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

// Replaces only the first "@", wherever it stands: "--assets=@/named-assets" keeps its prefix and
// gets the root's path in the middle. Text without one comes back unchanged.
std::string Expand(const std::string& text, const fs::path& root)
{
    const auto at = text.find('@');
    return at == std::string::npos ? text : text.substr(0, at) + root.string() + text.substr(at + 1);
}

class PathPrecedence : public ::testing::TestWithParam<PathCase> { };

TEST_P(PathPrecedence, PicksTheFirstGivenSource)
{
    const auto& c = GetParam();
    Testing::TempFolder root;
    // The candidate assets folders exist up front, so a row is decided by precedence and not by
    // what is missing. The data folders are left out on purpose: resolving has to create the
    // chosen one.
    for (const char* dir : { "named-assets", "env-assets", "build-assets", "bin" })
        fs::create_directories(root / dir);
    if (c.installedAssets)
        fs::create_directories(root / "share" / "tintara" / "assets");
    AppPathsSources sources;
    for (const auto& a : c.arguments)
        sources.Arguments.push_back(Expand(a, root.Path()));
    // Captures the case and the root by reference, so the sources must not be used after either is
    // gone.
    sources.Environment = [&](const std::string& key) -> std::optional<std::string> {
        auto found = c.env.find(key);
        if (found == c.env.end())
            return std::nullopt;
        return Expand(found->second, root.Path());
    };
    sources.Executable = root / "bin" / "tintara";
    sources.BuildTreeAssets = root / "build-assets";

    auto paths = ResolveAppPaths(sources);
    ASSERT_TRUE(paths) << paths.GetError().Message;
    EXPECT_EQ(paths->DataFolder, root / c.expectedData);
    EXPECT_TRUE(fs::is_directory(paths->DataFolder));
    // Canonical forms are compared because the same folder may be spelled differently, for example
    // with ".." in it or through a symlink.
    EXPECT_EQ(fs::weakly_canonical(paths->AssetsFolder), fs::weakly_canonical(root / c.expectedAssets));
}

INSTANTIATE_TEST_SUITE_P(Table, PathPrecedence,
    ::testing::Values(
        PathCase { "OptionsWin", { "--data-dir", "@/opt-data", "--assets=@/named-assets" },
            { { "TINTARA_DATA_DIR", "@/env-data" }, { "TINTARA_ASSETS", "@/env-assets" }, { "HOME", "@/home" } }, true,
            "opt-data", "named-assets" },
        PathCase { "EnvironmentNext", { "--script", "x" },
            { { "TINTARA_DATA_DIR", "@/env-data" }, { "TINTARA_ASSETS", "@/env-assets" },
                { "XDG_DATA_HOME", "@/xdg" } },
            true, "env-data", "env-assets" },
        PathCase { "XdgThenInstalledAssets", {}, { { "XDG_DATA_HOME", "@/xdg" }, { "HOME", "@/home" } }, true,
            "xdg/tintara", "share/tintara/assets" },
        PathCase { "HomeThenBuildTree", {}, { { "HOME", "@/home" }, { "XDG_DATA_HOME", "" } }, false,
            "home/.local/share/tintara", "build-assets" }),
    [](const auto& info) { return info.param.name; });

TEST(AppPaths, NamedAssetsFolderThatDoesNotExistFails)
{
    Testing::TempFolder root;
    AppPathsSources sources;
    sources.Arguments = { "--data-dir", (root / "data").string(), "--assets", (root / "missing").string() };
    sources.Environment = [](const std::string&) { return std::nullopt; };
    // This fallback exists, so the failure shows that a wrongly named folder is reported and not
    // quietly replaced by the next source.
    sources.BuildTreeAssets = root.Path();
    auto paths = ResolveAppPaths(sources);
    ASSERT_FALSE(paths);
    EXPECT_NE(paths.GetError().Message.find("missing"), std::string::npos);
}

TEST(AppPaths, DataFolderThatCannotBeMadeFails)
{
    Testing::TempFolder root;
    // A regular file stands where a parent folder would be needed, so "file/data" cannot be
    // created whatever the user's permissions.
    std::ofstream(root / "file") << "x";
    AppPathsSources sources;
    sources.Arguments = { "--data-dir=" + (root / "file" / "data").string() };
    sources.Environment = [](const std::string&) { return std::nullopt; };
    sources.BuildTreeAssets = root.Path();
    auto paths = ResolveAppPaths(sources);
    ASSERT_FALSE(paths);
    EXPECT_EQ(paths.GetError().ErrorKind, Error::Kind::Io);
}

} // namespace
} // namespace Platform::Core
