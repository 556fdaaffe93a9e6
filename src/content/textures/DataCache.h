#pragma once

#include "platform/core/Expected.h"

#include <cstdint>
#include <span>
#include <string>

namespace Game::Src::Common {

// The download cache: one file per key (a download URL) directly in the data folder, holding the
// downloaded bytes exactly as received. File names are the URL-safe Base64 of the key, so they
// hold no "/"; a name that would pass 255 bytes is cut and ends with a hash of the whole key.
class DataCache {
public:
    explicit DataCache(std::string dataFolder)
        : _dataFolder(std::move(dataFolder))
    {
    }

    static std::string FileNameFor(const std::string& key);
    std::string GetCachedDataPath(const std::string& key) const;
    bool CachedDataExists(const std::string& key) const;
    // Replaces any earlier file atomically.
    Platform::Core::Expected<void> CacheData(std::span<const std::uint8_t> data, const std::string& key) const;
    // Deletes the key's file if it is a regular file in the data folder; an empty key deletes nothing.
    void DeleteCachedData(const std::string& key) const;

private:
    std::string _dataFolder;
};

} // namespace Game::Src::Common
