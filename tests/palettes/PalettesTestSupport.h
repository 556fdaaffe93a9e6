#pragma once

#include "platform/core/Log.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace PalettesTest {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> counter { 0 };
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        _path = std::filesystem::temp_directory_path()
            / ("tintara-palettes-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    std::string Path() const { return _path.string(); }
    std::string File(std::string_view name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

inline void WriteFile(const std::string& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture()
        : _sink(Platform::Core::Log::AddSink([this](Platform::Core::LogLevel level, std::string_view line) {
            Lines.push_back({ level, std::string(line) });
        }))
    {
    }
    struct Line {
        Platform::Core::LogLevel Level;
        std::string Text;
    };
    bool Contains(Platform::Core::LogLevel level, std::string_view text) const
    {
        for (const Line& line : Lines)
            if (line.Level == level && line.Text.find(text) != std::string::npos)
                return true;
        return false;
    }
    bool HasErrors() const
    {
        for (const Line& line : Lines)
            if (line.Level == Platform::Core::LogLevel::Error)
                return true;
        return false;
    }
    std::vector<Line> Lines;

private:
    Platform::Rx::Subscription _sink;
};

} // namespace PalettesTest
