/*
 * Gives the content tests captured log lines, a clock moved by hand, a concrete Variable and
 * whole-file reading and writing. LogCapture and FakeClock hand out callbacks that point back at
 * themselves, so both have to stay where they were built while those callbacks are in use.
 */
#pragma once

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "variables/Variable.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture()
        : _sink(Platform::Core::Log::AddSink([this](Platform::Core::LogLevel level, std::string_view line) {
            // The text is copied because a string_view does not own its characters.
            Lines.push_back({ level, std::string(line) });
        }))
    {
    }
    struct Entry {
        Platform::Core::LogLevel Level;
        std::string Text;
    };
    std::vector<Entry> Lines;

    bool Contains(const std::string& text) const { return Count(text) > 0; }
    // Counts lines, not hits: a line holding the text twice adds one.
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const auto& line : Lines)
            n += line.Text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    bool HasError() const
    {
        for (const auto& line : Lines)
            if (line.Level == Platform::Core::LogLevel::Error)
                return true;
        return false;
    }

private:
    // Declared after Lines and so destroyed before it, which keeps the callback from writing into
    // a list that is gone.
    Platform::Rx::Subscription _sink;
};

// A wall clock the test moves by hand.
struct FakeClock {
    std::chrono::system_clock::time_point Now
        = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    std::function<std::chrono::system_clock::time_point()> Function()
    {
        return [this] { return Now; };
    }
    std::int64_t Seconds() const
    {
        return std::chrono::duration_cast<std::chrono::seconds>(Now.time_since_epoch()).count();
    }
};

template <class T> class TestVariable final : public Brelk::Variables::Variable<T> {
public:
    using Brelk::Variables::Variable<T>::Variable;
    std::string_view TypeName() const override { return "TestVariable"; }
};

using TempFolder = Tintara::Testing::TempFolder;

inline std::string ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    // The parent folder has to exist; a failed write is not reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace TestSupport
