#pragma once

#include <string>

namespace Platform::Services::Notifications {

// Shows a notification now through the desktop's notification service (libnotify over D-Bus). Without
// a session bus or a notification daemon it says so in the log, once, and shows nothing.
class DesktopNotifier {
public:
    explicit DesktopNotifier(std::string appName);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // True when the notification service took the notification.
    bool Show(const std::string& title, const std::string& text);

private:
    bool EnsureConnected();

    std::string _appName;
    bool _tried = false;
    bool _connected = false;
};

} // namespace Platform::Services::Notifications
