// The desktop share sheet: which pictures folder, unique names, and failures reported as such.
#include "TempFolder.h"
#include "platform/services/share/DesktopShareService.h"
#include "platform/storage/Files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace Tintara::Testing {
namespace {

using Platform::Services::DesktopShareService;

// Builds a variable lookup from a map, so the tests don't depend on the real environment. The map
// is copied into the lambda, which may therefore outlive the argument. A missing name gives
// nullopt while an empty value comes back as an empty string; the table below needs that
// difference.
DesktopShareService::Environment EnvironmentOf(std::map<std::string, std::string> values)
{
    return [values](const std::string& name) -> std::optional<std::string> {
        auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
}

TEST(DesktopShare, PicturesFolderComesFromOverrideEnvironmentUserDirsOrHome)
{
    TempFolder home;
    std::filesystem::create_directories(home.Path() / ".config");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read. The desktop entry comes first to show that the right key is picked, and $HOME
    // must be expanded for the result to be home/Bilder.
    std::ofstream(home.Path() / ".config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const std::string h = home.Path().string();
    // The rows go down in priority: the override beats XDG_PICTURES_DIR, which beats the settings
    // file, which beats HOME/Pictures. The row with empty values must skip the first two steps
    // just as if they were not set, and end at the entry in the settings file.
    struct Case {
        const char* What;
        std::map<std::string, std::string> Environment;
        std::filesystem::path Expected;
    } cases[] = {
        { "override wins", { { "TINTARA_PICTURES_DIR", "/x/own" }, { "XDG_PICTURES_DIR", "/x/xdg" }, { "HOME", h } },
            "/x/own" },
        { "environment", { { "XDG_PICTURES_DIR", "/x/xdg" }, { "HOME", h } }, "/x/xdg" },
        { "user-dirs.dirs under HOME", { { "HOME", h } }, home.Path() / "Bilder" },
        { "empty values are unset", { { "TINTARA_PICTURES_DIR", "" }, { "XDG_PICTURES_DIR", "" }, { "HOME", h } },
            home.Path() / "Bilder" },
        { "no settings file", { { "HOME", "/nowhere" } }, "/nowhere/Pictures" },
    };
    // The folders under /x and /nowhere are only compared as paths; the test does not create them.
    for (const auto& c : cases)
        EXPECT_EQ(DesktopShareService::PicturesFolder(EnvironmentOf(c.Environment)), c.Expected) << c.What;
}

TEST(DesktopShare, EveryShareGetsItsOwnFileInTheTintaraFolder)
{
    TempFolder pictures, data;
    // Both shares use this one path, rewritten in between, so only separate copies can keep the
    // two contents apart.
    const auto source = data.Path() / "image_to_share.png";
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(source, std::string_view("first")));
    DesktopShareService share(
        EnvironmentOf({ { "TINTARA_PICTURES_DIR", pictures.Path().string() } }), DesktopShareService::Viewer::Never);
    auto first = share.Share(source, "Tintara");
    ASSERT_TRUE(first) << first.GetError().Message;
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(source, std::string_view("second")));
    auto second = share.Share(source, "Tintara");
    ASSERT_TRUE(second) << second.GetError().Message;
    EXPECT_NE(*first, *second) << "a share in the same second must not replace the earlier one";
    // The second argument of Share names the subfolder below the pictures folder.
    EXPECT_EQ(first->parent_path(), pictures.Path() / "Tintara");
    EXPECT_EQ(first->extension(), ".png");
    // Read after the second share: the first file must still hold its old text, which shows that
    // it is neither replaced nor linked to the source.
    EXPECT_EQ(*Platform::Storage::ReadTextFile(*first), "first");
    EXPECT_EQ(*Platform::Storage::ReadTextFile(*second), "second");
}

TEST(DesktopShare, AFolderThatCannotBeMadeOrAMissingFileIsAnError)
{
    TempFolder pictures, data;
    const auto source = data.Path() / "image_to_share.png";
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(source, std::string_view("picture")));
    // A regular file already holds the name, so a directory cannot be created there.
    std::ofstream(pictures.Path() / "Tintara") << "a file where the folder should be";
    DesktopShareService share(
        EnvironmentOf({ { "TINTARA_PICTURES_DIR", pictures.Path().string() } }), DesktopShareService::Viewer::Never);
    EXPECT_FALSE(share.Share(source, "Tintara"));
    EXPECT_FALSE(share.Share(data.Path() / "missing.png", "Tintara"));
}

} // namespace
} // namespace Tintara::Testing
