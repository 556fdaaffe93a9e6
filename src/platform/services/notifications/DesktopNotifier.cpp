/*
 * Connects to the notification service on the first Show and remembers the outcome, so later calls
 * reuse the connection or return false at once.
 */
#include "platform/services/notifications/DesktopNotifier.h"

#include "platform/core/Log.h"

#include <libnotify/notify.h>

namespace Platform::Services::Notifications {
namespace {

constexpr const char* Prefix = "Notification Service - ";

} // namespace

DesktopNotifier::DesktopNotifier(std::string appName)
    : _appName(std::move(appName))
{
}

DesktopNotifier::~DesktopNotifier()
{
    if (_connected)
        notify_uninit();
}

bool DesktopNotifier::EnsureConnected()
{
    // A failed attempt is not repeated, which also keeps the message below to one log line per
    // object.
    if (_tried)
        return _connected;
    _tried = true;
    _connected = notify_init(_appName.c_str());
    if (!_connected)
        Core::Log::Info(std::string(Prefix) + "no desktop notification service; reminders are only logged");
    return _connected;
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text)
{
    if (!EnsureConnected())
        return false;
    NotifyNotification* notification = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    // GLib requires the error pointer to be null before the call; on failure it may receive an
    // error that must be freed here.
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    if (!shown) {
        Core::Log::Info(std::string(Prefix)
            + "the desktop did not show the reminder: " + (error ? error->message : "unknown reason"));
        if (error)
            g_error_free(error);
    }
    // Drops our reference on both paths; a notification already shown stays on screen.
    g_object_unref(G_OBJECT(notification));
    return shown;
}

} // namespace Platform::Services::Notifications
