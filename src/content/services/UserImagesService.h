#pragma once

#include "content/model/Picture.h"
#include "content/model/UserImage.h"
#include "content/services/UtcClock.h"
#include "platform/rx/Subject.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Game::Src::Services {

// The list of the user's works, persisted in the file "user_images" of the data folder as
// {"Items":[...]}. Main thread only; writes are synchronous and atomic.
class UserImagesService {
public:
    static constexpr const char* FileName = "user_images";

    explicit UserImagesService(std::string dataFolder, UtcClock clock = SystemUtcClock());
    UserImagesService(const UserImagesService&) = delete;
    UserImagesService& operator=(const UserImagesService&) = delete;

    // Reads the file once at start-up. A file that cannot be read or parsed is moved aside as
    // "user_images.bad" (or ".bad.N" when that name is taken) and the list starts empty. Entries
    // with an unsafe file name or a number out of range are refused one by one: the file is kept
    // the same way first, then rewritten without them.
    void LoadData();

    const std::vector<Model::UserImagePtr>& UserImages() const { return _userImages; }
    // Replays the current count to each new subscriber.
    Platform::Rx::Observable<int> UserImagesCount() const { return _userImagesCount.AsObservable(); }
    int UserImagesCountValue() const { return _userImagesCount.Latest().value_or(0); }
    Platform::Rx::Observable<Platform::Rx::Unit> OnUserImagesChanged() const
    {
        return _onUserImagesChanged.AsObservable();
    }
    std::string UserImagesFilePath() const;
    const std::string& DataFolder() const { return _dataFolder; }

    // The picture's work opened last (the earlier in the list on a tie); null when it has none.
    Model::UserImagePtr GetLatestUserImage(const Model::Picture& picture) const;
    // A new work on the picture. Its name never matches a work in the list or files on disk: a
    // second work in the same second gets "image_{id}_{seconds}_{n}_colors.png", n = 1, 2, ...
    Model::UserImagePtr CreateNewUserImage(const Model::Picture& picture);
    // Removes the work and deletes its five files (regular files inside the data folder only;
    // files another listed work still names are kept).
    void DeleteUserImage(Model::UserImagePtr image); // by value: callers may pass an element of UserImages()
    // Also persists field changes made elsewhere (filterId, isFinished).
    void UpdateLastOpenTimestamp(const Model::UserImagePtr& image);

    // Whether any of the work's five files exists: a work opened with none and left unchanged
    // is untouched and may be deleted on quit.
    bool HasAnyTextureFile(const Model::UserImage& image) const;

private:
    void SaveData();
    void ReadFileIntoList();
    void MoveBrokenFileAside(const std::string& reason);
    void KeepFileBeforeDropping(int refused);
    bool IsNameTaken(const std::string& colorsFileName) const;
    void AddToGroup(const Model::UserImagePtr& image);
    void RemoveFromGroup(const Model::UserImagePtr& image);
    void PublishCount();

    std::string _dataFolder;
    UtcClock _clock;
    std::vector<Model::UserImagePtr> _userImages;
    std::unordered_map<std::int32_t, std::vector<Model::UserImagePtr>> _userImagesPerPicture;
    Platform::Rx::Subject<Platform::Rx::Unit> _onUserImagesChanged;
    Platform::Rx::ReplaySubject<int> _userImagesCount { 0 };
    bool _fileUnsafeToReplace = false;
};

} // namespace Game::Src::Services
