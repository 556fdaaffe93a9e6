/*
 * Keeps a set of reminders pending while the setting is on. Init schedules a first set and
 * subscribes to pauses and to the setting; both lead to Reschedule, which cancels, resets
 * _scheduled and schedules again. That flag keeps a repeated direct call to
 * ScheduleLocalNotifications from adding a second set.
 */
#include "services/notifications/NotificationsService.h"

#include "platform/core/Log.h"
#include "platform/services/notifications/ReminderSchedule.h"

namespace Game::Src::Services::Notifications {

using Platform::Services::Notifications::SameMinuteDaysLater;

NotificationsService::NotificationsService(Dependencies dependencies)
    : _d(std::move(dependencies))
{
}

void NotificationsService::Init()
{
    _scheduled = false;
    // Ends the subscriptions of an earlier Init, so that a second call does not make each pause
    // reschedule twice.
    _disposable.Clear();
    _d.Implementation.Init();
    // Follows the implementation's own Init, which may still have due reminders to show that
    // cancelling would delete.
    _d.Implementation.CancelLocalNotifications();
    ScheduleLocalNotifications();
    _disposable += _d.Paused.Subscribe([this](const Platform::Rx::Unit&) { Reschedule(); });
    // Switching reminders off cancels the pending ones at once; on schedules them from now.
    _remindersEnabled = _d.RemindersEnabled.CurrentValue();
    _disposable += _d.RemindersEnabled.Subscribe([this](const bool& enabled) {
        if (enabled == _remindersEnabled)
            return;
        _remindersEnabled = enabled;
        Reschedule();
    });
}

void NotificationsService::Reschedule()
{
    // Cancels whatever the setting is: with reminders off, the scheduling step returns early and
    // nothing stays pending.
    _d.Implementation.CancelLocalNotifications();
    _scheduled = false;
    ScheduleLocalNotifications();
}

void NotificationsService::ScheduleLocalNotifications()
{
    if (_scheduled || !_d.RemindersEnabled.CurrentValue())
        return;
    _scheduled = true;
    Platform::Core::Log::Info("Notification Service - Scheduling notifications");
    const std::time_t now = _d.Clock();
    const std::string daily = _d.Translate("Get your daily dose of relaxation, color now!");
    const std::string idle = _d.Translate("NotificationIdle");
    _d.Implementation.ScheduleNotification(SameMinuteDaysLater(now, 1), Title, daily);
    _d.Implementation.ScheduleNotification(SameMinuteDaysLater(now, 3), Title, idle);
    _d.Implementation.ScheduleNotification(SameMinuteDaysLater(now, 7), Title, idle);
}

void NotificationsService::RequestNotificationPermissions(std::function<void(bool)> onCompleted)
{
    _d.Implementation.RequestNotificationPermission(std::move(onCompleted));
}

} // namespace Game::Src::Services::Notifications
