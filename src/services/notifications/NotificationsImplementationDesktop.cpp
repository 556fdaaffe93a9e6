/*
 * Works on the stored schedule and keeps no copy of the list in memory: scheduling loads, appends
 * and saves, cancelling saves an empty list, and Init separates due reminders from later ones.
 * Init has to run before a cancel, or reminders already due would be lost unshown.
 */
#include "services/notifications/NotificationsImplementationDesktop.h"

#include "platform/core/Log.h"

namespace Game::Src::Services::Notifications::Implementation {

using Platform::Services::Notifications::Reminder;

NotificationsImplementationDesktop::NotificationsImplementationDesktop(
    Platform::Services::Notifications::ReminderSchedule schedule, Show show, Clock clock)
    : _schedule(std::move(schedule))
    , _show(std::move(show))
    , _clock(std::move(clock))
{
}

void NotificationsImplementationDesktop::Init()
{
    const std::time_t now = _clock();
    std::vector<Reminder> waiting;
    bool anyDue = false;
    for (auto& reminder : _schedule.Load()) {
        // A time equal to now is due: at 1000, a reminder for 1000 is shown and one for 1001
        // waits.
        if (reminder.FireTime > now) {
            waiting.push_back(std::move(reminder));
            continue;
        }
        anyDue = true;
        // A reminder that could not be shown still leaves the schedule, so it is not tried again.
        if (!_show(reminder.Title, reminder.Text))
            Platform::Core::Log::Info("Notification Service - Reminder due: " + reminder.Title + ", " + reminder.Text);
    }
    // A reminder is shown once: the due ones leave the schedule at once.
    if (anyDue)
        _schedule.Save(waiting);
}

int NotificationsImplementationDesktop::ScheduleNotification(
    std::time_t date, const std::string& title, const std::string& subtitle)
{
    const long long seconds = static_cast<long long>(date - _clock());
    // Only the log line depends on this; a past date is stored as well and falls due at the next
    // Init.
    if (seconds > 0)
        Platform::Core::Log::Info("Scheduled notification in " + std::to_string(seconds) + " seconds from now");
    auto reminders = _schedule.Load();
    reminders.push_back({ static_cast<std::int64_t>(date), title, subtitle });
    _schedule.Save(reminders);
    // The new list length serves as the id, so it is at least 1.
    return static_cast<int>(reminders.size());
}

void NotificationsImplementationDesktop::CancelLocalNotifications()
{
    _schedule.Save({});
}

void NotificationsImplementationDesktop::RequestNotificationPermission(std::function<void(bool)> onCompleted)
{
    if (onCompleted)
        onCompleted(true);
}

} // namespace Game::Src::Services::Notifications::Implementation
