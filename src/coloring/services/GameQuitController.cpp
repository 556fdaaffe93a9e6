#include "coloring/services/GameQuitController.h"

#include "content/model/events/PicturePreviewChangedEvent.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Game::Src::ColoringBook::Services {

namespace Log = Platform::Core::Log;
using SaveMode = Game::Src::Services::ITexturesLoadService::SaveMode;

GameQuitController::GameQuitController(Dependencies dependencies)
    : _homeCommand(dependencies.HomeCommand)
    , _homeWithAdCommand(dependencies.HomeWithAdCommand)
    , _isQuittingGame(dependencies.IsQuittingGame)
    , _coloringBook(dependencies.ColoringBook)
    , _texturesModel(dependencies.TexturesModel)
    , _texturesLoadService(dependencies.TexturesLoadService)
    , _parameters(dependencies.Parameters)
    , _userImagesService(dependencies.UserImagesService)
    , _events(dependencies.Events)
    , _closeGame(std::move(dependencies.CloseGame))
    , _frames(dependencies.Frames)
{
    _isQuittingGame.SetCurrentValue(false);
    _hadAnyTextureFileBefore = _parameters.UserImage && _userImagesService.HasAnyTextureFile(*_parameters.UserImage);
    _backButton = dependencies.BackButtonWithNoWindow.Subscribe([this](const Platform::Rx::Unit&) { MainMenu(true); });
    _disposables += _homeCommand.Subscribe(
        [this](const Game::Src::Variables::HomeCommandParameters& parameters) { MainMenu(parameters.ShowAd); });
    _disposables += _homeWithAdCommand.Subscribe([this](const Platform::Rx::Unit&) { MainMenu(true); });
}

void GameQuitController::MainMenu(bool showAd)
{
    const double now = _frames.Time();
    // A quit already accepted is still on its way (an advertisement may hold it): a second one
    // would save and close twice.
    if (now - _lastGameQuitActionTime < MinimumSecondsBetweenQuits || _isQuittingGame.CurrentValue()) {
        Log::Warning("Trying to quit game many times in quick succession, skipping this action");
        return;
    }
    _lastGameQuitActionTime = now;
    // Timers of the coloring controller must not reach the textures after they are gone.
    _coloringBook.PrepareForQuit();
    // The preview first: a kill while the writes run never leaves colour behind a blank card.
    UpdatePreviewOrDeleteUntouched();
    SaveTextures();
    _isQuittingGame.SetCurrentValue(true);
    CleanUpAndReturnToMainMenu(showAd);
}

void GameQuitController::SaveTextures()
{
    try {
        _texturesModel.SaveAllTextures(false, SaveMode::Async);
    } catch (const std::exception& e) {
        Log::Error(Platform::Core::Format("Exception during saving textures: {0}", e.what()));
    }
}

void GameQuitController::CleanUpAndReturnToMainMenu(bool showAd)
{
    Log::Info("Game Quit - Cleanup and return to menu");
    _backButton.Dispose();
    const auto picture = _parameters.Picture;
    _texturesLoadService.RemovePaintingTexturesFromCache(picture);
    if (_parameters.UserImage)
        _texturesLoadService.RemoveUserTexturesFromCache(*_parameters.UserImage);
    Game::Src::Model::Events::PicturePreviewChangedEvent changed;
    changed.Picture = picture;
    _events.Publish(changed);
    // The last thing done: closing the game ends the scene that owns this controller.
    if (_closeGame)
        _closeGame(showAd);
}

void GameQuitController::UpdatePreviewOrDeleteUntouched()
{
    if (_texturesModel.ChangesCount > 0 || _hadAnyTextureFileBefore) {
        // A load that ended early (failed, cancelled) left nothing to render.
        if (!_texturesModel.TextureColors.CurrentValue())
            return;
        try {
            // A work without a preview yet gets it before its textures are queued (writes of
            // different files run in parallel); otherwise it only replaces an older one.
            const bool hasPreview = _hadAnyTextureFileBefore || _coloringBook.PreviewSaved();
            _texturesModel.UpdateImagePreview(false, hasPreview ? SaveMode::Async : SaveMode::Immediate);
        } catch (const std::exception& e) {
            Log::Error(Platform::Core::Format("Exception during texture preview generation: {0}", e.what()));
        }
        return;
    }
    // Opened with no file of its own and left without a change: nothing of the user's to keep,
    // also when the load ended before the textures were in place.
    _userImagesService.DeleteUserImage(_parameters.UserImage);
}

} // namespace Game::Src::ColoringBook::Services
