#pragma once

#include "platform/services/notifications/ReminderSchedule.h"
#include "services/notifications/NotificationsImplementation.h"

#include <functional>

namespace Game::Src::Services::Notifications::Implementation {

// A desktop app is not running when a reminder falls due, so the schedule is kept in the data folder
// and a reminder whose time has passed is shown once, through the desktop's notification service, at the
// next start (`Init`). Without that service the reminder is logged instead.
class NotificationsImplementationDesktop final : public NotificationsImplementation {
public:
    using Clock = std::function<std::time_t()>;
    // Shows a notification now; false when nothing could show it.
    using Show = std::function<bool(const std::string& title, const std::string& text)>;

    NotificationsImplementationDesktop(
        Platform::Services::Notifications::ReminderSchedule schedule, Show show, Clock clock);

    void Init() override;
    int ScheduleNotification(std::time_t date, const std::string& title, const std::string& subtitle) override;
    void CancelLocalNotifications() override;
    // The desktop needs no permission to notify.
    void RequestNotificationPermission(std::function<void(bool)> onCompleted) override;

private:
    Platform::Services::Notifications::ReminderSchedule _schedule;
    Show _show;
    Clock _clock;
};

} // namespace Game::Src::Services::Notifications::Implementation
