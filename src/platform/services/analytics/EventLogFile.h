#pragma once

#include "platform/services/analytics/AnalyticsValue.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Platform::Services::Analytics {

// The app's own event log: one JSON object per line in "analytics_events.jsonl" of the data
// folder, {"time":"<UTC ISO 8601>","event":name,"parameters":{...}}. When the file passes
// MaxBytes it becomes "analytics_events.1.jsonl" (replacing the older one) and a new file starts.
class EventLogFile final : public IEngineAnalytics {
public:
    static constexpr const char* FileName = "analytics_events.jsonl";
    static constexpr const char* RotatedFileName = "analytics_events.1.jsonl";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit EventLogFile(
        std::string dataFolder, std::uintmax_t maxBytes = 1u << 20,
        Clock clock = [] { return std::chrono::system_clock::now(); });

    void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override;

    std::string FilePath() const;

private:
    void RotateIfFull();

    std::string _dataFolder;
    std::uintmax_t _maxBytes;
    Clock _clock;
};

} // namespace Platform::Services::Analytics
