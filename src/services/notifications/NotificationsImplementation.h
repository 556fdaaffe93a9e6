#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace Game::Src::Services::Notifications::Implementation {

// The operating system's side of local notifications.
class NotificationsImplementation {
public:
    virtual ~NotificationsImplementation() = default;

    virtual void Init() = 0;
    // Gives the notification's id (0 when none was scheduled).
    virtual int ScheduleNotification(std::time_t date, const std::string& title, const std::string& subtitle) = 0;
    virtual void CancelLocalNotifications() = 0;
    virtual void RequestNotificationPermission(std::function<void(bool)> onCompleted) = 0;
};

// For runs without a notification system: every operation is a log line.
class NotificationsImplementationEmpty final : public NotificationsImplementation {
public:
    void Init() override { }
    int ScheduleNotification(std::time_t date, const std::string& title, const std::string& subtitle) override;
    void CancelLocalNotifications() override;
    void RequestNotificationPermission(std::function<void(bool)> onCompleted) override;
};

} // namespace Game::Src::Services::Notifications::Implementation
