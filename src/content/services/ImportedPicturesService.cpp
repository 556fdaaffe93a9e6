/*
 * Keeps the imported pictures as two parallel vectors, the saved entries and the Picture objects
 * made from them, and mirrors the entries to a JSON file. LoadData fills both vectors from that
 * file. Add picks an id, lets the caller's writer create the files, saves the list and only then
 * changes the vectors. An import cut short can therefore leave files that no list names, and
 * NextFreeId steps over an id whose segments texture exists.
 */
#include "content/services/ImportedPicturesService.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Game::Src::Services {
namespace {

namespace Log = Platform::Core::Log;
namespace Storage = Platform::Storage;
using Platform::Core::Error;

constexpr const char* Prefix = "Imported Pictures - ";

} // namespace

ImportedPicturesService::ImportedPicturesService(std::filesystem::path dataFolder)
    : _dataFolder(std::move(dataFolder))
{
}

void ImportedPicturesService::LoadData()
{
    _entries.clear();
    _pictures.clear();
    const auto path = _dataFolder / FileName;
    auto text = Storage::ReadTextFile(path);
    if (!text) {
        // Only a missing file passes silently: that is the state before the first import.
        if (text.GetError().ErrorKind != Error::Kind::NotFound) {
            Log::Error(std::string(Prefix) + "cannot read \"" + path.string() + "\": " + text.GetError().Message);
            (void)Storage::MoveAside(path, ".bad");
        }
        return;
    }
    // The false turns parse exceptions off. Broken text gives a discarded value, which is no
    // object and so ends in the same branch as a missing "Items".
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    const auto* items = json.is_object() && json.contains("Items") ? &json["Items"] : nullptr;
    if (!items || !items->is_array()) {
        Log::Error(std::string(Prefix) + "\"" + path.string() + "\" is broken; kept as .bad, the list starts empty");
        (void)Storage::MoveAside(path, ".bad");
        return;
    }
    for (const auto& item : *items) {
        const auto id = item.is_object() ? item.value("id", nlohmann::json()) : nlohmann::json();
        // Tested as long long before it is narrowed, or an id such as 4295867297 (900001 plus
        // 2^32) would wrap into the range. A missing or non-integer id becomes 0 and fails the
        // test.
        const long long value = id.is_number_integer() ? id.get<long long>() : 0;
        const bool inRange = value >= FirstId && value <= LastId;
        if (!inRange || std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.Id == value; })) {
            Log::Error(std::string(Prefix) + "left out an entry with id " + id.dump());
            continue;
        }
        // The item is an object by now, which value() requires, since it throws on other types. A
        // missing or non-integer time reads as 0 and the entry stays.
        const auto created = item.value("created", nlohmann::json());
        _entries.push_back(
            { static_cast<std::int32_t>(value), created.is_number_integer() ? created.get<std::int64_t>() : 0 });
        _pictures.push_back(MakePicture(_entries.back().Id));
    }
}

Model::Picture ImportedPicturesService::MakePicture(std::int32_t id) const
{
    Model::Picture picture;
    picture.Id = id;
    picture.OwnFolder = FilesFolder().string();
    return picture;
}

std::int32_t ImportedPicturesService::NextFreeId() const
{
    // Gaps are not reused: with 900001 and 900005 listed, the search starts at 900006.
    std::int32_t id = FirstId;
    for (const auto& entry : _entries)
        id = std::max(id, entry.Id + 1);
    // Files left by an import that never got listed are not taken over.
    std::error_code error;
    // The result may be LastId + 1, which Add takes as "full". When exists fails it returns false,
    // so the id then counts as free.
    while (id <= LastId && std::filesystem::exists(FilesFolder() / MakePicture(id).SegmentsTextureFilename(), error))
        ++id;
    return id;
}

// Takes the list as an argument so that Add can write a candidate before it becomes _entries.
Platform::Core::Expected<void> ImportedPicturesService::Save(const std::vector<Entry>& entries) const
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& entry : entries)
        items.push_back({ { "id", entry.Id }, { "created", entry.Created } });
    nlohmann::ordered_json document;
    document["Items"] = std::move(items);
    return Storage::WriteFileAtomic(_dataFolder / FileName, document.dump());
}

void ImportedPicturesService::RemoveFiles(std::int32_t id) const
{
    const auto picture = MakePicture(id);
    // Results are ignored because after a failed write some of the three files may not exist.
    for (const auto& name : { picture.SegmentsTextureFilename(), picture.OutlinesTextureFilename(),
             picture.OutlinesSmallTextureFilename() })
        (void)Storage::RemoveRegularFileInside(FilesFolder(), name);
}

Platform::Core::Expected<Model::Picture> ImportedPicturesService::Add(
    const FileWriter& write, std::int64_t createdSeconds)
{
    const std::int32_t id = NextFreeId();
    if (id > LastId)
        return Platform::Core::Fail(Error::Kind::Invalid, "no free id left for imported pictures");
    std::error_code error;
    std::filesystem::create_directories(FilesFolder(), error);
    if (error)
        return Platform::Core::Fail(Error::Kind::Io, "cannot make " + FilesFolder().string() + ": " + error.message());
    if (auto written = write(FilesFolder(), id); !written) {
        RemoveFiles(id);
        return Platform::Core::Unexpected<Error> { written.GetError() };
    }
    // Works on a copy, so a failed Save leaves both vectors as they were.
    auto entries = _entries;
    entries.push_back({ id, createdSeconds });
    if (auto saved = Save(entries); !saved) {
        RemoveFiles(id);
        return Platform::Core::Unexpected<Error> { saved.GetError() };
    }
    _entries = std::move(entries);
    // Growing the vector may reallocate it, which invalidates references into Pictures() that a
    // caller still holds.
    _pictures.push_back(MakePicture(id));
    Log::Info(std::string(Prefix) + "added picture " + std::to_string(id));
    return _pictures.back();
}

} // namespace Game::Src::Services
