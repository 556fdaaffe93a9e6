#pragma once

#include "platform/core/Expected.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Platform::Storage {

// Key-value preferences kept as one JSON object of strings in the data folder, replaced
// atomically on Save. An unreadable or unparsable file is moved aside as ".bad" (logged) and the
// store starts empty, so a broken file is kept for inspection and never written over.
// Main thread only.
class PreferencesStore {
public:
    static constexpr std::string_view FileName = "preferences.json";

    explicit PreferencesStore(const std::filesystem::path& dataFolder);
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetString(const std::string& key, const std::string& value);
    // Typed views of the stored text; a missing key or a text that does not parse gives `fallback`.
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    void SetFloat(const std::string& key, float value);
    bool GetBool(const std::string& key, bool fallback = false) const;
    void SetBool(const std::string& key, bool value);

    // Writes the file if anything changed since the last successful save.
    Core::Expected<void> Save();

    const std::filesystem::path& FilePath() const { return _path; }

private:
    void Load();
    void Set(const std::string& key, std::string value);

    std::filesystem::path _path;
    std::map<std::string, std::string> _values;
    bool _dirty = false;
};

} // namespace Platform::Storage
