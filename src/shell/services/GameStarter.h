#pragma once

#include "coloring/model/ColoringBookParameters.h"
#include "content/analytics/IAnalyticsTrackable.h"
#include "content/model/Picture.h"
#include "content/model/UserImage.h"
#include "content/services/UserImagesService.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"
#include "services/analytics/StackedAnalyticsEvent.h"
#include "shell/services/IGameMenu.h"
#include "shell/services/ads/IAdvertisingService.h"

#include <string>

namespace Game::Src::Services {

// Opens a picture in the coloring scene (asking first whether to continue earlier work) and
// brings the user back to the menu. One per process. Main thread only.
class GameStarter final : public Analytics::IAnalyticsTrackable {
public:
    struct Dependencies {
        ColoringBook::Model::ColoringBookParameters& Parameters;
        UserImagesService& UserImages;
        Analytics::StackedAnalyticsEvent& GamesInProgressStackedAnalyticsEvent;
        Ads::IAdvertisingService& Advertising;
        IGameMenu& Menu;
    };

    explicit GameStarter(Dependencies dependencies);
    GameStarter(const GameStarter&) = delete;
    GameStarter& operator=(const GameStarter&) = delete;

    // Opens the picture; with earlier work on it, the start-over question decides which work.
    void StartLatest(const Model::Picture& picture);
    // Opens the picture with the given work, or with a new one when userImage is null.
    void StartUserImage(const Model::Picture& picture, Model::UserImagePtr userImage);
    // Hands the picture and work to the coloring scene and loads it.
    void StartColoringBook(const Model::Picture& picture, Model::UserImagePtr userImage);
    // Ends the open game and returns to the menu; showAd also counts the return to the menu.
    void Close(bool showAd);

    // Fires at the start of each Close.
    Platform::Rx::Observable<Platform::Rx::Unit> OnGameQuitStarted() const { return _onGameQuitStarted.AsObservable(); }
    bool IsGameOpen() const { return _isGameOpen; }

    std::string AnalyticsId() const override { return "game started"; }

private:
    void OnStartOverAnswered(const Model::Picture& picture, const Model::UserImagePtr& latest,
        UI::Windows::Modals::StartOverWindow::Result result);

    Dependencies _dependencies;
    Platform::Rx::DisposableBag _disposable;
    bool _isGameOpen = false;
    Platform::Rx::Subject<Platform::Rx::Unit> _onGameQuitStarted;
};

} // namespace Game::Src::Services
