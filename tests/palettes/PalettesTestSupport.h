/*
 * Shared helpers for the palette tests: whole-file reading and writing, a temporary folder, and a
 * capture of log lines that tests search for expected messages.
 */
#pragma once

#include "TempFolder.h"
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

using TempFolder = Tintara::Testing::TempFolder;

inline void WriteFile(const std::string& path, std::string_view text)
{
    // The unnamed stream is closed at the end of this statement, so the text is on file before the
    // next call reads it. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened gives an empty string and no error, so a missing file looks the
// same as an empty one.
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
    // Looks for part of a line at exactly this level, so a match at another level does not count.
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
    // Must stay below Lines: it is then created after the list and destroyed before it, so no log
    // line arrives without a list to go into.
    Platform::Rx::Subscription _sink;
};

} // namespace PalettesTest
