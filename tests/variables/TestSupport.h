#pragma once

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "variables/IRemoteSettings.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace VariablesTests {

// Collects log lines for the lifetime of the object.
class LogCapture {
public:
    struct Line {
        Platform::Core::LogLevel Level;
        std::string Text;
    };

    LogCapture()
        : _sink(Platform::Core::Log::AddSink([this](Platform::Core::LogLevel level, std::string_view text) {
            std::lock_guard lock(_mutex);
            // The text arrives as a view, so it is copied to outlive the call.
            _lines.push_back({ level, std::string(text) });
        }))
    {
    }

    std::vector<Line> Lines() const
    {
        std::lock_guard lock(_mutex);
        // Returns a copy, so the caller can walk it while new lines keep coming in.
        return _lines;
    }
    int Count(std::string_view text) const
    {
        std::lock_guard lock(_mutex);
        return static_cast<int>(
            std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.Text == text; }));
    }
    int CountContaining(std::string_view text) const
    {
        std::lock_guard lock(_mutex);
        return static_cast<int>(std::count_if(
            _lines.begin(), _lines.end(), [&](const Line& l) { return l.Text.find(text) != std::string::npos; }));
    }
    bool Has(Platform::Core::LogLevel level, std::string_view text) const
    {
        std::lock_guard lock(_mutex);
        return std::any_of(
            _lines.begin(), _lines.end(), [&](const Line& l) { return l.Level == level && l.Text == text; });
    }
    void Clear()
    {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    // Declared last on purpose: the sink is added once the mutex and the list exist, and goes away
    // before they do. Moving it up would let a log call reach members not yet built or already
    // destroyed.
    Platform::Rx::Subscription _sink;
};

using TempFolder = Tintara::Testing::TempFolder;

// Remote settings with values set by the test.
class FakeRemoteSettings : public Brelk::Variables::IRemoteSettings {
public:
    bool Initialized = true;
    std::map<std::string, Platform::Services::RemoteConfig::ConfigValue> Values;

    bool IsInitialized() const override { return Initialized; }
    Platform::Services::RemoteConfig::ConfigValue GetValue(const std::string& key) const override
    {
        // Initialized is not consulted here; a key that is not in the map gives empty text marked
        // StaticValue.
        auto found = Values.find(key);
        if (found == Values.end())
            return { "", Platform::Services::RemoteConfig::ValueSource::StaticValue };
        return found->second;
    }
};

} // namespace VariablesTests
