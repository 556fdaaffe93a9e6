/*
 * Checks which files of a folder the photo picker offers, in what order and how many, using small
 * files with set ages.
 */
#include "screens/modals/PhotoPickerWindow.h"

#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using Game::Src::UI::Windows::Modals::PhotoPickerWindow;
namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path, int minutesAgo)
{
    // The temporary stream closes at the end of this statement, so its write can't overwrite the
    // time set next.
    std::ofstream(path) << "x";
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
}

TEST(PhotoPicker, ListsPhotosOfTheFolderNewestFirstAndAtMostSix)
{
    Tintara::Testing::TempFolder folder;
    Touch(folder.Path() / "old.png", 90);
    Touch(folder.Path() / "new.JPG", 1);
    Touch(folder.Path() / "mid.jpeg", 30);
    // The newest file of all, yet left out for its extension; the directory below has the right
    // extension but isn't a file.
    Touch(folder.Path() / "notes.txt", 0);
    fs::create_directories(folder.Path() / "folder.png");
    EXPECT_EQ(PhotoPickerWindow::PhotosIn(folder.Path()),
        (std::vector<fs::path> { folder.Path() / "new.JPG", folder.Path() / "mid.jpeg", folder.Path() / "old.png" }));

    // Eight more make eleven photos, enough to reach the limit.
    for (int i = 0; i < 8; ++i)
        Touch(folder.Path() / ("more" + std::to_string(i) + ".png"), 100 + i);
    EXPECT_EQ(PhotoPickerWindow::PhotosIn(folder.Path()).size(), std::size_t { PhotoPickerWindow::MaxPhotos });
    EXPECT_TRUE(PhotoPickerWindow::PhotosIn(folder.Path() / "missing").empty());
}

} // namespace
