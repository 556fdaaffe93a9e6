/*
 * Writes each scheduling, cancelling and permission request to the log and still gives its caller
 * an answer where one is due.
 */
#include "services/notifications/NotificationsImplementation.h"

#include "platform/core/Log.h"

namespace Game::Src::Services::Notifications::Implementation {

int NotificationsImplementationEmpty::ScheduleNotification(
    std::time_t date, const std::string& title, const std::string& subtitle)
{
    Platform::Core::Log::Info("Notification Dummy - Created notification " + title + ", " + subtitle + ", "
        + std::to_string(static_cast<long long>(date)));
    // The interface's value for nothing scheduled.
    return 0;
}

void NotificationsImplementationEmpty::CancelLocalNotifications()
{
    Platform::Core::Log::Info("Notification Dummy - Cancelled all local notifications");
}

void NotificationsImplementationEmpty::RequestNotificationPermission(std::function<void(bool)> onCompleted)
{
    Platform::Core::Log::Info("Notification Dummy - RequestNotificationPermission");
    // Permission is reported as granted before this method returns. An empty function is skipped,
    // since calling one throws std::bad_function_call.
    if (onCompleted)
        onCompleted(true);
}

} // namespace Game::Src::Services::Notifications::Implementation
