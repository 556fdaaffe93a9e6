/*
 * Appends each analytics event as one JSON line to a log in the data folder. The line is built
 * first, then a full log is moved aside, and only then is the path opened, so the append lands in
 * the new file. The file is opened and closed for each event, and file failures end in a warning,
 * not an error to the caller.
 */
#include "platform/services/analytics/EventLogFile.h"

#include "platform/core/AppendFile.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace Platform::Services::Analytics {
namespace {

constexpr const char* Prefix = "<color=#ffa500ff>Analytics</color> - ";

nlohmann::ordered_json ToJson(const AnalyticsValue& value)
{
    // Keeps the JSON type of the held alternative: true stays a boolean and 3 a number, unlike the
    // text from ToText.
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

std::string IsoTime(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    // The result takes 20 characters plus the terminator, as in "2024-01-02T03:04:05Z".
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

EventLogFile::EventLogFile(std::string dataFolder, std::uintmax_t maxBytes, Clock clock)
    : _dataFolder(std::move(dataFolder))
    , _maxBytes(maxBytes)
    , _clock(std::move(clock))
{
}

std::string EventLogFile::FilePath() const
{
    return (std::filesystem::path(_dataFolder) / FileName).string();
}

void EventLogFile::RotateIfFull()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(FilePath(), error);
    // A missing file reports an error here, which is normal before the first event. The size
    // excludes the line about to be written, so a log just under the limit may end above it.
    if (error || size < _maxBytes)
        return;
    std::filesystem::rename(FilePath(), std::filesystem::path(_dataFolder) / RotatedFileName, error);
    if (error)
        Core::Log::Warning(std::string(Prefix) + "Unable to rotate the event log: " + error.message());
}

void EventLogFile::CustomEvent(const std::string& name, const AnalyticsParameters& parameters)
{
    nlohmann::ordered_json line;
    line["time"] = IsoTime(_clock());
    line["event"] = name;
    // Starting from an empty object makes an event without parameters log {} instead of null.
    line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters)
        line["parameters"][key] = ToJson(value);
    // Invalid UTF-8 in a value is replaced rather than thrown.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    RotateIfFull();
    // One append of the whole line: a crash leaves at most a torn last line.
    const int fd = Core::OpenForAppend(FilePath());
    if (fd < 0) {
        Core::Log::Warning(std::string(Prefix) + "Unable to open the event log \"" + FilePath()
            + "\": " + (errno == ELOOP ? "it is a link" : std::strerror(errno)));
        return;
    }
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        Core::Log::Warning(std::string(Prefix) + "Unable to write the event log: " + std::strerror(errno));
    ::close(fd);
}

} // namespace Platform::Services::Analytics
