#pragma once

#include "content/model/Picture.h"
#include "platform/core/Expected.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Game::Src::Services {

// The pictures of the user's own (imported photos), listed in the file "imported_pictures" of the
// data folder as {"Items":[{"id":N,"created":SECONDS}]}, their three files in the folder
// "imported". Their ids lie in a range no catalogue uses. Main thread only; writes are atomic.
class ImportedPicturesService {
public:
    static constexpr const char* FileName = "imported_pictures";
    static constexpr const char* FolderName = "imported";
    static constexpr std::int32_t FirstId = 900001;
    static constexpr std::int32_t LastId = 999999;

    explicit ImportedPicturesService(std::filesystem::path dataFolder);
    ImportedPicturesService(const ImportedPicturesService&) = delete;
    ImportedPicturesService& operator=(const ImportedPicturesService&) = delete;

    // Reads the file once at start-up. A file that cannot be read or parsed is moved aside as
    // "imported_pictures.bad" and the list starts empty; entries with an id outside the range or
    // listed twice are left out (logged).
    void LoadData();

    const std::vector<Model::Picture>& Pictures() const { return _pictures; }
    std::filesystem::path FilesFolder() const { return _dataFolder / FolderName; }

    // Writes the picture's three files into `folder` under the given id.
    using FileWriter = std::function<Platform::Core::Expected<void>(const std::filesystem::path& folder, int id)>;
    // A new picture: the next free id, its files written by `write`, then the list saved. On any
    // failure nothing is listed and the files written are removed again.
    Platform::Core::Expected<Model::Picture> Add(const FileWriter& write, std::int64_t createdSeconds);

private:
    struct Entry {
        std::int32_t Id = 0;
        std::int64_t Created = 0;
    };

    Model::Picture MakePicture(std::int32_t id) const;
    std::int32_t NextFreeId() const;
    Platform::Core::Expected<void> Save(const std::vector<Entry>& entries) const;
    void RemoveFiles(std::int32_t id) const;

    std::filesystem::path _dataFolder;
    std::vector<Entry> _entries;
    std::vector<Model::Picture> _pictures;
};

} // namespace Game::Src::Services
