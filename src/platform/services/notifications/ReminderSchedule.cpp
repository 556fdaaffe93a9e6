/*
 * Converts the reminder list to and from a JSON file. Load returns an empty list for a missing,
 * unreadable or malformed file, and Save replaces the whole document, so a caller changes the
 * schedule by saving the full list.
 */
#include "platform/services/notifications/ReminderSchedule.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <nlohmann/json.hpp>

namespace Platform::Services::Notifications {
namespace {

constexpr const char* Prefix = "Notification Service - ";
// Far more than the three reminders a schedule holds; a bigger file is not ours.
constexpr std::size_t MaxReminders = 64;

} // namespace

std::time_t SameMinuteDaysLater(std::time_t now, int days)
{
    std::tm local {};
    localtime_r(&now, &local);
    // The day may run past the end of the month, since mktime normalises it: January 30 plus 3
    // days is day 33, which becomes February 2.
    local.tm_mday += days;
    local.tm_sec = 0;
    local.tm_isdst = -1; // let the calendar say whether that day is in summer time
    return std::mktime(&local);
}

ReminderSchedule::ReminderSchedule(std::filesystem::path file)
    : _file(std::move(file))
{
}

std::vector<Reminder> ReminderSchedule::Load() const
{
    auto text = Storage::ReadTextFile(_file);
    if (!text) {
        // A missing file just means nothing has been saved yet, so it is not logged.
        if (text.GetError().ErrorKind != Core::Error::Kind::NotFound)
            Core::Log::Error(std::string(Prefix) + "cannot read the schedule: " + text.GetError().Message);
        return {};
    }
    std::vector<Reminder> reminders;
    try {
        const auto document = nlohmann::json::parse(*text);
        // A missing key or a wrong type throws, so one bad entry rejects the whole file and not
        // just itself.
        for (const auto& entry : document.at("Reminders")) {
            reminders.push_back({ entry.at("FireTime").get<std::int64_t>(), entry.at("Title").get<std::string>(),
                entry.at("Text").get<std::string>() });
            // Checked after the insert: 64 entries pass and the 65th throws into the handler
            // below.
            if (reminders.size() > MaxReminders)
                throw std::out_of_range("too many reminders");
        }
    } catch (const std::exception& error) {
        Core::Log::Error(std::string(Prefix) + "the schedule does not parse (" + error.what() + "), kept aside");
        (void)Storage::MoveAside(_file, ".bad");
        return {};
    }
    return reminders;
}

// An empty list is written as an empty array and the file stays. A write failure is only logged;
// the caller is not told.
void ReminderSchedule::Save(const std::vector<Reminder>& reminders) const
{
    auto list = nlohmann::json::array();
    for (const auto& reminder : reminders)
        list.push_back({ { "FireTime", reminder.FireTime }, { "Title", reminder.Title }, { "Text", reminder.Text } });
    const nlohmann::json document { { "Reminders", list } };
    if (auto written = Storage::WriteFileAtomic(_file, document.dump()); !written)
        Core::Log::Error(std::string(Prefix) + "cannot write the schedule: " + written.GetError().Message);
}

} // namespace Platform::Services::Notifications
