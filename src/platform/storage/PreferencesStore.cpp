/*
 * Holds preferences in memory as a sorted map of strings and mirrors them to one JSON file. The
 * constructor loads the file once; after that the getters and setters touch only the map. Typed
 * setters turn their value into text and meet in Set, which raises _dirty on a real change, and
 * Save writes only when that flag is up. Changes therefore last beyond the process only after a
 * successful Save.
 */
#include "platform/storage/PreferencesStore.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Platform::Storage {
namespace {

constexpr std::string_view Prefix = "Preferences - ";

// The whole text must be the number: "12" parses, while "12px", "" and "+5" do not. from_chars
// ignores the locale, so a decimal comma setting changes nothing.
template <class T> bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// For a float, to_chars gives the shortest text that reads back as the same value, so 0.1f is
// stored as "0.1". It adds no terminating zero, hence the string is built up to ptr.
template <class T> std::string NumberText(T value)
{
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

} // namespace

PreferencesStore::PreferencesStore(const std::filesystem::path& dataFolder)
    : _path(dataFolder / FileName)
{
    Load();
}

void PreferencesStore::Load()
{
    auto text = ReadTextFile(_path);
    if (!text && text.GetError().ErrorKind == Core::Error::Kind::NotFound)
        return;
    std::string problem;
    if (!text) {
        problem = text.GetError().Message;
    } else {
        // The last argument turns exceptions off: broken text gives a discarded value, which is
        // not an object and so ends in the problem branch.
        auto document = nlohmann::json::parse(*text, nullptr, false);
        if (document.is_object()) {
            // Only string values are taken: from {"a":"1","b":2} the store keeps just "a".
            for (auto& [key, value] : document.items())
                if (value.is_string())
                    _values[key] = value.get<std::string>();
            return;
        }
        problem = "not a JSON object";
    }
    // Moving the file frees its name, so a later Save creates a new file there.
    auto moved = MoveAside(_path, ".bad");
    Core::Log::Error(std::string(Prefix) + "Unreadable file \"" + _path.string() + "\" (" + problem + ") "
        + (moved ? "moved aside as \"" + moved->filename().string() + "\""
                 : "could not be moved aside: " + moved.GetError().Message)
        + "; starting with empty preferences");
}

bool PreferencesStore::HasKey(const std::string& key) const
{
    return _values.contains(key);
}

void PreferencesStore::DeleteKey(const std::string& key)
{
    if (_values.erase(key) > 0)
        _dirty = true;
}

void PreferencesStore::DeleteAll()
{
    if (!_values.empty())
        _dirty = true;
    _values.clear();
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& fallback) const
{
    auto found = _values.find(key);
    return found == _values.end() ? fallback : found->second;
}

void PreferencesStore::Set(const std::string& key, std::string value)
{
    // try_emplace leaves an existing entry alone, so the old text can still be compared. Setting
    // "5" over "5" returns early and causes no write.
    auto [it, inserted] = _values.try_emplace(key, value);
    if (!inserted && it->second == value)
        return;
    it->second = std::move(value);
    _dirty = true;
}

void PreferencesStore::SetString(const std::string& key, const std::string& value)
{
    Set(key, value);
}

// Text is converted on each read, so a key last set with SetFloat to 1.5 gives the fallback here.
int PreferencesStore::GetInt(const std::string& key, int fallback) const
{
    int value = 0;
    auto found = _values.find(key);
    return found != _values.end() && ParseNumber(found->second, value) ? value : fallback;
}

void PreferencesStore::SetInt(const std::string& key, int value)
{
    Set(key, NumberText(value));
}

float PreferencesStore::GetFloat(const std::string& key, float fallback) const
{
    float value = 0;
    auto found = _values.find(key);
    return found != _values.end() && ParseNumber(found->second, value) ? value : fallback;
}

void PreferencesStore::SetFloat(const std::string& key, float value)
{
    Set(key, NumberText(value));
}

// Only the exact texts "1" and "0" count; "true" gives the fallback. A key set with SetInt to 1
// reads as true, since the stored text is the same.
bool PreferencesStore::GetBool(const std::string& key, bool fallback) const
{
    auto found = _values.find(key);
    if (found == _values.end())
        return fallback;
    if (found->second == "1")
        return true;
    if (found->second == "0")
        return false;
    return fallback;
}

void PreferencesStore::SetBool(const std::string& key, bool value)
{
    Set(key, value ? "1" : "0");
}

Core::Expected<void> PreferencesStore::Save()
{
    if (!_dirty)
        return {};
    // Starting from an explicit object makes an empty store write "{}"; a default json value would
    // write "null", which Load rejects.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : _values)
        document[key] = value;
    auto written = WriteFileAtomic(_path, document.dump());
    if (!written) {
        Core::Log::Error(std::string(Prefix) + "Save failed: " + written.GetError().Message);
        return written;
    }
    // Cleared only after the write succeeded, so a failed Save is tried again by the next one.
    _dirty = false;
    return {};
}

} // namespace Platform::Storage
