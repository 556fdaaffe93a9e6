#include "platform/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Core::Log {
namespace {

struct SinkEntry {
    Sink sink;
};

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<SinkEntry>> sinks;
    LogLevel minimum = LogLevel::Debug;
    bool toStderr = true;
};

LogState& State()
{
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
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
        if (state.toStderr)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
        sinks = state.sinks;
    }
    for (auto& entry : sinks)
        entry->sink(level, line);
}

Rx::Subscription AddSink(Sink sink)
{
    auto& state = State();
    auto entry = std::make_shared<SinkEntry>(SinkEntry{std::move(sink)});
    {
        std::lock_guard lock(state.mutex);
        state.sinks.push_back(entry);
    }
    return Rx::Subscription([entry] {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        std::erase(s.sinks, entry);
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

bool OpenFile(const std::string&)
{
    return false; // rotating file sink: to be written with the data-folder helpers
}

} // namespace Platform::Core::Log
