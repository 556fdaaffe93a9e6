#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform::Services::Notifications {

// A reminder waiting in the desktop schedule: the fire time in seconds since the epoch.
struct Reminder {
    std::int64_t FireTime = 0;
    std::string Title;
    std::string Text;

    friend bool operator==(const Reminder&, const Reminder&) = default;
};

// The day `days` calendar days after `now`, at `now`'s local hour and minute, seconds 0. Calendar days,
// not 24-hour steps: a reminder keeps its time of day across a daylight-saving change.
std::time_t SameMinuteDaysLater(std::time_t now, int days);

// The schedule kept as a small JSON document in the data folder, replaced atomically on every change.
// A file that does not parse is kept aside as ".bad" and the schedule starts empty.
class ReminderSchedule {
public:
    explicit ReminderSchedule(std::filesystem::path file);

    std::vector<Reminder> Load() const;
    void Save(const std::vector<Reminder>& reminders) const;

private:
    std::filesystem::path _file;
};

} // namespace Platform::Services::Notifications
