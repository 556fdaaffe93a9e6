#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Subscription.h"
#include "services/notifications/NotificationsImplementation.h"
#include "variables/TypedVariables.h"

#include <ctime>
#include <functional>
#include <string>

namespace Game::Src::Services::Notifications {

// Reminds the user to come back one, three and seven days after they last left the app, at the same
// time of day. Every time the app goes to the background the reminders are cancelled and scheduled
// anew, so they count from the latest visit. Off while the user has switched reminders off.
class NotificationsService {
public:
    struct Dependencies {
        Implementation::NotificationsImplementation& Implementation;
        Brelk::Variables::BoolVariable& WasUserPromptedForNotification;
        Brelk::Variables::BoolVariable& RemindersEnabled;
        Platform::Rx::Observable<Platform::Rx::Unit> Paused;
        std::function<std::string(const std::string&)> Translate;
        std::function<std::time_t()> Clock;
    };

    static constexpr const char* Title = "Tintara";

    explicit NotificationsService(Dependencies dependencies);

    void Init();
    void ScheduleLocalNotifications();
    void RequestNotificationPermissions(std::function<void(bool)> onCompleted);

private:
    void Reschedule();

    Dependencies _d;
    bool _scheduled = false;
    bool _remindersEnabled = true;
    Platform::Rx::DisposableBag _disposable;
};

} // namespace Game::Src::Services::Notifications
