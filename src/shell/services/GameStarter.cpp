/*
 * Takes a chosen picture to the open coloring scene and back to the menu. StartLatest looks for
 * earlier work and may ask about it, StartUserImage waits for a showing interstitial, and
 * StartColoringBook fills the shared parameters and opens the scene. _isGameOpen is set only in
 * that last step and cleared by Close, while _disposable holds the pending wait, which the next
 * accepted start or close drops.
 */
#include "shell/services/GameStarter.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Game::Src::Services {

namespace Log = Platform::Core::Log;
using Result = UI::Windows::Modals::StartOverWindow::Result;

GameStarter::GameStarter(Dependencies dependencies)
    : _dependencies(dependencies)
{
}

void GameStarter::StartLatest(const Model::Picture& picture)
{
    auto latest = _dependencies.UserImages.GetLatestUserImage(picture);
    if (!latest) {
        StartUserImage(picture, nullptr);
        return;
    }
    // The answer may arrive after this call has returned, so the picture and the work are captured
    // by copy.
    _dependencies.Menu.OpenStartOverQuestion(
        [this, picture, latest](Result result) { OnStartOverAnswered(picture, latest, result); });
}

void GameStarter::OnStartOverAnswered(const Model::Picture& picture, const Model::UserImagePtr& latest, Result result)
{
    // Closes before looking at the answer, so an unsupported value also leaves no question open
    // and is only logged.
    _dependencies.Menu.CloseStartOverQuestion();
    switch (result) {
    case Result::Continue:
        StartUserImage(picture, latest);
        return;
    case Result::StartOver:
        StartUserImage(picture, nullptr);
        return;
    }
    Log::Error(Platform::Core::Format("Unsupported action {0}", static_cast<int>(result)));
}

void GameStarter::StartUserImage(const Model::Picture& picture, Model::UserImagePtr userImage)
{
    if (_isGameOpen) {
        Log::Error("Trying to open a game while other game is in progress, this should not happen");
        return;
    }
    _disposable.Clear();
    if (!_dependencies.Advertising.IsEnabled()) {
        StartColoringBook(picture, std::move(userImage));
        return;
    }
    // A tap while an interstitial still shows opens the picture once it has closed.
    _disposable.Add(_dependencies.Advertising.WaitForInterstitial(
        false, [this, picture, userImage] { StartColoringBook(picture, userImage); }));
}

void GameStarter::StartColoringBook(const Model::Picture& picture, Model::UserImagePtr userImage)
{
    _isGameOpen = true;
    _dependencies.Parameters.Picture = picture;
    // New work is created only here, after any wait, so a dropped start leaves no new work behind.
    if (!userImage)
        userImage = _dependencies.UserImages.CreateNewUserImage(picture);
    _dependencies.Parameters.UserImage = std::move(userImage);
    _dependencies.Menu.OpenColoringBook();
}

void GameStarter::Close(bool showAd)
{
    // The quit signal and the analytics count go out even when no game is open.
    _onGameQuitStarted.OnNext(Platform::Rx::Unit {});
    _dependencies.GamesInProgressStackedAnalyticsEvent.SetEventsCount(_dependencies.UserImages.UserImagesCountValue());
    if (!_isGameOpen) {
        Log::Error("Trying to close the game while game is not open, this should not happen");
        _dependencies.Menu.CloseColoringBook(showAd);
        return;
    }
    _isGameOpen = false;
    _disposable.Clear();
    if (!(showAd && _dependencies.Advertising.IsEnabled())) {
        _dependencies.Menu.CloseColoringBook(showAd);
        return;
    }
    _disposable.Add(
        _dependencies.Advertising.WaitForInterstitial(true, [this] { _dependencies.Menu.CloseColoringBook(true); }));
}

} // namespace Game::Src::Services
