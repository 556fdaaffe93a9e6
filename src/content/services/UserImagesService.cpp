/*
 * Holds the user's works as shared objects, once in a flat list and once grouped by picture id,
 * and writes the whole list to a JSON file when a work is created, deleted or opened. LoadData
 * reads that file, refuses entries whose colors file name is not of the generated form, and fills
 * the groups. Changes are made in memory first, then saved, then announced to subscribers. If a
 * broken or partly refused file cannot be moved aside, _fileUnsafeToReplace blocks later writes,
 * and changes then live in memory only.
 */
#include "content/services/UserImagesService.h"

#include "content/common/JsonHelper.h"
#include "content/model/UserImageJson.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <filesystem>

namespace Game::Src::Services {
namespace {

namespace Log = Platform::Core::Log;
namespace Storage = Platform::Storage;
using Model::UserImage;
using Model::UserImagePtr;

constexpr const char* Prefix = "<color=#008080>User Images Service</color> - ";

std::string Line(const std::string& text)
{
    return Prefix + text;
}

// The name check, the deletion and HasAnyTextureFile all share this list, so a file kind added
// here reaches all three.
std::vector<std::string> FileNames(const UserImage& image)
{
    return { image.ColorsTextureName(), image.ColorsSecondaryTextureName(), image.PreviewTextureName(),
        image.EffectsTextureName(), image.PaintMapTextureName() };
}

} // namespace

UserImagesService::UserImagesService(std::string dataFolder, UtcClock clock)
    : _dataFolder(std::move(dataFolder))
    , _clock(std::move(clock))
{
}

std::string UserImagesService::UserImagesFilePath() const
{
    return (std::filesystem::path(_dataFolder) / FileName).string();
}

// The list is not cleared first, so a second call would list the saved works twice.
void UserImagesService::LoadData()
{
    std::error_code error;
    // Writes an empty list on the first start. If exists itself fails, error is set and nothing is
    // written, as a file may be there after all.
    if (!std::filesystem::exists(UserImagesFilePath(), error) && !error)
        SaveData();
    ReadFileIntoList();
    _onUserImagesChanged.OnNext({});
    for (const auto& image : _userImages)
        AddToGroup(image);
    PublishCount();
}

void UserImagesService::ReadFileIntoList()
{
    auto text = Storage::ReadTextFile(UserImagesFilePath());
    if (!text) {
        if (text.GetError().ErrorKind != Platform::Core::Error::Kind::NotFound)
            MoveBrokenFileAside("unable to read it: " + text.GetError().Message);
        return;
    }
    // Counts the entries FromJson reports and those the name test drops, since either loss calls
    // for a backup before the list is rewritten.
    int refused = 0;
    auto items = ::Common::JsonHelper::FromJson<UserImage>(*text, [&](std::size_t index, const std::string& reason) {
        Log::Error(Line("Refused user image " + std::to_string(index) + ": " + reason));
        ++refused;
    });
    if (!items) {
        MoveBrokenFileAside("unable to parse it: " + items.GetError().Message);
        return;
    }
    for (auto& item : *items) {
        // Names become paths of files that are written and deleted: only the generated form is safe.
        if (!UserImage::IsGeneratedColorsFileName(item.colorsFileName)) {
            Log::Error(Line("Refused user image of picture " + std::to_string(item.id) + " with unsafe file name \""
                + item.colorsFileName + "\""));
            ++refused;
            continue;
        }
        _userImages.push_back(std::make_shared<UserImage>(std::move(item)));
    }
    if (refused > 0)
        KeepFileBeforeDropping(refused);
}

void UserImagesService::KeepFileBeforeDropping(int refused)
{
    // The file as it was stays beside the list, then the list without the refused entries replaces it.
    auto moved = Storage::MoveAside(UserImagesFilePath(), ".bad");
    // With no copy kept, SaveData would wipe out the refused entries, so writing is blocked. The
    // accepted works are still listed and usable.
    if (!moved) {
        _fileUnsafeToReplace = true;
        Log::Error(Line("Unable to keep the user images file before dropping " + std::to_string(refused)
            + " entries, it will not be written: " + moved.GetError().Message));
        return;
    }
    Log::Error(Line("Kept the user images file as \"" + moved->filename().string() + "\" and dropped "
        + std::to_string(refused) + " refused entries"));
    // The groups are still empty at this point of LoadData, but SaveData reads only _userImages.
    SaveData();
}

void UserImagesService::MoveBrokenFileAside(const std::string& reason)
{
    Log::Error(Line("User images file " + reason));
    // The move never replaces an older broken copy: it may be the one that still holds the gallery.
    auto moved = Storage::MoveAside(UserImagesFilePath(), ".bad");
    if (!moved) {
        // Nothing in this class clears the flag, so it holds for as long as the service lives.
        _fileUnsafeToReplace = true;
        Log::Error(
            Line("Unable to move the user images file aside, it will not be written: " + moved.GetError().Message));
        return;
    }
    Log::Error(Line("Moved the user images file aside as \"" + moved->filename().string() + "\"; starting empty"));
}

void UserImagesService::SaveData()
{
    if (_fileUnsafeToReplace) {
        Log::Error(Line("Not writing the user images file: the unreadable one is still in place"));
        return;
    }
    // Copies each object as it is now, so a field changed elsewhere through a shared pointer is
    // saved with whichever change comes next.
    std::vector<UserImage> items;
    items.reserve(_userImages.size());
    for (const auto& image : _userImages)
        items.push_back(*image);
    // A failed write is only logged: memory stays ahead of the file until a later save succeeds.
    if (auto written = Storage::WriteFileAtomic(UserImagesFilePath(), ::Common::JsonHelper::ToJson(items)); !written)
        Log::Error(Line("Unable to write the user images file: " + written.GetError().Message));
}

UserImagePtr UserImagesService::GetLatestUserImage(const Model::Picture& picture) const
{
    auto group = _userImagesPerPicture.find(picture.Id);
    if (group == _userImagesPerPicture.end())
        return nullptr;
    UserImagePtr latest;
    // The strict comparison keeps the earlier work on a tie. An empty group, left when its last
    // work was deleted, gives null.
    for (const auto& image : group->second)
        if (!latest || image->lastOpenTimestamp > latest->lastOpenTimestamp)
            latest = image;
    return latest;
}

bool UserImagesService::IsNameTaken(const std::string& colorsFileName) const
{
    for (const auto& image : _userImages)
        if (image->colorsFileName == colorsFileName)
            return true;
    // Carries just the name, so that FileNames yields the five paths to look for. One leftover
    // file is enough to make the name taken, so a new work does not pick up old textures.
    UserImage probe;
    probe.colorsFileName = colorsFileName;
    std::error_code error;
    for (const auto& name : FileNames(probe))
        if (std::filesystem::exists(std::filesystem::path(_dataFolder) / name, error))
            return true;
    return false;
}

UserImagePtr UserImagesService::CreateNewUserImage(const Model::Picture& picture)
{
    auto image = std::make_shared<UserImage>(picture, SecondsSinceEpoch(_clock()));
    // Only the name changes from try to try, not the timestamp. For picture 7 at 1700000000 with
    // the plain name taken, "image_7_1700000000_1_colors.png" comes next, then the same with 2.
    for (int suffix = 1; IsNameTaken(image->colorsFileName); ++suffix)
        image->colorsFileName = UserImage::ColorsFileNameFor(picture.Id, image->timestamp, suffix);
    _userImages.push_back(image);
    AddToGroup(image);
    SaveData();
    _onUserImagesChanged.OnNext({});
    PublishCount();
    return image;
}

void UserImagesService::DeleteUserImage(UserImagePtr image)
{
    if (!image)
        return;
    // Compares pointers, so another object with equal content stays. The parameter's own reference
    // keeps the work alive for the steps below, which still read its names.
    std::erase(_userImages, image);
    RemoveFromGroup(image);
    // Saved before the files go: a stop in between leaves stray files, not a listed work whose
    // files are gone.
    SaveData();
    const bool stillNamed = std::ranges::any_of(
        _userImages, [&](const UserImagePtr& other) { return other->colorsFileName == image->colorsFileName; });
    // The name is tested again because the field can have been changed through the shared pointer
    // since loading.
    if (!stillNamed && UserImage::IsGeneratedColorsFileName(image->colorsFileName)) {
        for (const auto& name : FileNames(*image)) {
            auto removed = Storage::RemoveRegularFileInside(_dataFolder, name);
            // A work may have only some of its files, so a missing one is no error, and one failed
            // deletion does not stop the rest.
            if (!removed && removed.GetError().ErrorKind != Platform::Core::Error::Kind::NotFound)
                Log::Error(Line("Unable to delete \"" + name + "\": " + removed.GetError().Message));
        }
    }
    PublishCount();
    _onUserImagesChanged.OnNext({});
}

void UserImagesService::UpdateLastOpenTimestamp(const UserImagePtr& image)
{
    if (!image)
        return;
    image->lastOpenTimestamp = SecondsSinceEpoch(_clock());
    SaveData();
    _onUserImagesChanged.OnNext({});
}

bool UserImagesService::HasAnyTextureFile(const UserImage& image) const
{
    std::error_code error;
    // A path that cannot be examined counts as absent, and so does a folder of that name.
    for (const auto& name : FileNames(image))
        if (std::filesystem::is_regular_file(std::filesystem::path(_dataFolder) / name, error))
            return true;
    return false;
}

void UserImagesService::AddToGroup(const UserImagePtr& image)
{
    // The first work of a picture creates its group. The id must not change while the work is
    // listed, or RemoveFromGroup would search the wrong group.
    _userImagesPerPicture[image->id].push_back(image);
}

void UserImagesService::RemoveFromGroup(const UserImagePtr& image)
{
    auto group = _userImagesPerPicture.find(image->id);
    if (group == _userImagesPerPicture.end()) {
        Log::Error(Line("Trying to remove image that was not previously inserted"));
        return;
    }
    // The key stays in the map with an empty group, so removing a work twice passes without the
    // log line above.
    std::erase(group->second, image);
}

void UserImagesService::PublishCount()
{
    _userImagesCount.OnNext(static_cast<int>(_userImages.size()));
}

} // namespace Game::Src::Services
