/*
 * Sends each log line to stderr, to a size-limited file and to the registered sinks. Write filters
 * by level, then writes to stderr and the file under the one state mutex, which keeps lines in the
 * same order in both. Sinks are called after that mutex is released, from a copy of the list, each
 * under its own lock. Colour markup is translated for a terminal only; the file and the sinks get
 * the line as it came.
 */
#include "platform/core/Log.h"

#include "platform/core/AppendFile.h"
#include "platform/core/LogMarkup.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform::Core::Log {
namespace {

namespace fs = std::filesystem;

// A sink is called under its own lock: calls from several threads never overlap, and once its
// subscription ends no call is running or still to come. Recursive, so a sink may end itself.
struct SinkEntry {
    Sink sink;
    std::recursive_mutex mutex;
    bool active = true;

    void Call(LogLevel level, std::string_view line)
    {
        std::lock_guard lock(mutex);
        if (active)
            sink(level, line);
    }
    // Waits for a call running on another thread to finish. A Write that copied the sink list
    // earlier may still hold this entry, and the cleared flag stops it from calling the sink.
    void End()
    {
        std::lock_guard lock(mutex);
        active = false;
    }
};

// The log file and its rotation; used under the log's mutex.
class RotatingFile {
public:
    ~RotatingFile() { Close(); }

    bool Open(const fs::path& folder)
    {
        Close();
        _path = folder / "tintara.log";
        return Reopen();
    }
    void Close()
    {
        if (_file)
            std::fclose(_file);
        _file = nullptr;
    }
    void Write(std::string_view text)
    {
        if (!_file)
            return;
        // With 1,048,500 bytes written, a 100-byte line would pass the limit of 1,048,576 and so
        // starts a new file. An empty file is never rotated, so a line longer than the limit is
        // still written whole.
        if (_size > 0 && _size + text.size() > FileRotationBytes)
            Rotate();
        // Rotate leaves no file when reopening fails.
        if (!_file)
            return;
        std::fwrite(text.data(), 1, text.size(), _file);
        // Hands each line to the system at once, so it is not lost in the buffer if the process
        // crashes.
        std::fflush(_file);
        _size += text.size();
    }

private:
    bool Reopen()
    {
        const int fd = OpenForAppend(_path);
        if (fd < 0) {
            // Goes straight to stderr: the caller holds the log's mutex, and Log::Write would lock
            // it again.
            std::fprintf(stderr, "Log - cannot open the log file \"%s\": %s\n", _path.c_str(),
                errno == ELOOP ? "it is a link" : std::strerror(errno));
            return false;
        }
        // On success the stream owns the descriptor and fclose closes both; on failure it has to
        // be closed here.
        _file = ::fdopen(fd, "ab");
        if (!_file) {
            ::close(fd);
            return false;
        }
        struct stat info { };
        // An existing file is continued, so its bytes count towards the limit.
        _size = ::fstat(fd, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
        return true;
    }
    void Rotate()
    {
        Close();
        std::error_code ec;
        auto older = [&](int n) { return fs::path(_path.string() + "." + std::to_string(n)); };
        // This rename comes first, or the current file would overwrite the ".1" file before it is
        // moved on. A missing ".1" only sets ec, which is ignored.
        fs::rename(older(1), older(2), ec); // replaces the oldest
        fs::rename(_path, older(1), ec);
        Reopen();
    }

    fs::path _path;
    std::FILE* _file = nullptr;
    std::size_t _size = 0;
};

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<SinkEntry>> sinks;
    LogLevel minimum = LogLevel::Debug;
    bool toStderr = true;
    bool stderrIsTerminal = isatty(STDERR_FILENO) == 1;
    RotatingFile file;
};

// Built on first use, so logging also works during static initialisation.
LogState& State()
{
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "D";
    case LogLevel::Info:
        return "I";
    case LogLevel::Warning:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}

std::string FileLine(LogLevel level, std::string_view line)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part below a second: 1700000000123 ms gives 123.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
        utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    std::string text = stamp;
    text += " [";
    text += LevelName(level);
    text += "] ";
    text += line;
    text += '\n';
    return text;
}

} // namespace

void Write(LogLevel level, std::string_view line)
{
    auto& state = State();
    std::vector<std::shared_ptr<SinkEntry>> sinks;
    {
        std::lock_guard lock(state.mutex);
        if (level < state.minimum)
            return;
        if (state.toStderr) {
            const std::string shown = state.stderrIsTerminal ? MarkupToAnsi(line) : std::string(line);
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), shown.c_str());
        }
        state.file.Write(FileLine(level, line));
        // The shared pointers keep the entries alive even if a sink is removed during the calls
        // below.
        sinks = state.sinks;
    }
    // Outside the lock, so a sink may log or add and remove sinks itself.
    for (auto& entry : sinks)
        entry->Call(level, line);
}

Rx::Subscription AddSink(Sink sink)
{
    auto& state = State();
    auto entry = std::make_shared<SinkEntry>();
    entry->sink = std::move(sink);
    {
        std::lock_guard lock(state.mutex);
        state.sinks.push_back(entry);
    }
    return Rx::Subscription([entry] {
        {
            auto& s = State();
            std::lock_guard lock(s.mutex);
            std::erase(s.sinks, entry);
        }
        // Called with the log's mutex released. End may wait for a running sink, and if that sink
        // logs it needs this mutex, so holding it here would deadlock.
        entry->End();
    });
}

void SetMinimumLevel(LogLevel level)
{
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void SetStderrEnabled(bool enabled)
{
    std::lock_guard lock(State().mutex);
    State().toStderr = enabled;
}

bool OpenFile(const std::string& folder)
{
    std::lock_guard lock(State().mutex);
    return State().file.Open(folder);
}

void CloseFile()
{
    std::lock_guard lock(State().mutex);
    State().file.Close();
}

} // namespace Platform::Core::Log
