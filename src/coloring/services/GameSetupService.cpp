/*
 * Runs the opening of a game. It raises the loading flag, prepares the camera, tool, user image
 * and coloring controller, then subscribes to the texture load. From there the load decides the
 * path: progress goes to the downloading window, completion starts the camera and connects the
 * finish button, while failure or the player's cancel closes the window and goes home. The windows
 * sit behind a screens interface, so the sequence here does not depend on how they are shown.
 */
#include "coloring/services/GameSetupService.h"

#include "coloring/coloring/ResetColoringTool.h"
#include "content/textures/TextureLoadError.h"
#include "platform/core/Log.h"

#include <utility>

namespace Game::Src::ColoringBook::Services {

namespace Log = Platform::Core::Log;

GameSetupService::GameSetupService(Dependencies dependencies)
    : _coloringBook(dependencies.ColoringBook)
    , _texturesManager(dependencies.TexturesManager)
    , _texturesModel(dependencies.TexturesModel)
    , _setupCameraDefaultSize(std::move(dependencies.SetupCameraDefaultSize))
    , _initCamera(std::move(dependencies.InitCamera))
    , _isLoadingGame(dependencies.IsLoadingGame)
    , _parameters(dependencies.Parameters)
    , _userImagesService(dependencies.UserImagesService)
    , _homeCommand(dependencies.HomeCommand)
    , _shareCommand(dependencies.ShareCommand)
    , _coloringToolModel(dependencies.ColoringToolModel)
    , _palettesModel(dependencies.PalettesModel)
    , _defaultColoringTool(dependencies.DefaultColoringTool)
    , _screens(dependencies.Screens)
    , _openFinishing(std::move(dependencies.OpenFinishing))
{
}

void GameSetupService::Start()
{
    _isLoadingGame.SetCurrentValue(true);
    if (_setupCameraDefaultSize)
        _setupCameraDefaultSize();
    Model::ResetColoringTool(_coloringToolModel, _palettesModel, _defaultColoringTool);
    // A picture opened before the palettes' first load gets the palette's first colour once it
    // arrives, as long as nothing was coloured yet.
    if (!_palettesModel.GetPalettesForTool(_coloringToolModel.Tool.CurrentValue()))
        _palettesArrival = _palettesModel.OnPalettesChanged().Subscribe([this](const Platform::Rx::Unit&) {
            // The exchange lets just the first arrival count, even when the reset is then skipped
            // because something was coloured. Later palette changes leave the player's tool and
            // colour alone.
            if (std::exchange(_waitingForPalettes, false) && _texturesModel.ChangesCount == 0)
                Model::ResetColoringTool(_coloringToolModel, _palettesModel, _defaultColoringTool);
        });
    _userImagesService.UpdateLastOpenTimestamp(_parameters.UserImage);
    _coloringBook.Init();
    // The window must be open before the load is subscribed to, since a load can fail during the
    // subscription itself, as it does without a user image, and the failure handler closes this
    // window.
    _screens.OpenDownloadingWindow([this] { OnCancel(); });
    _load = _texturesManager.LoadTextures().Subscribe(
        [this](const float& progress) { _screens.UpdateDownloadProgress(progress); },
        [this](const Platform::Rx::Error& error) { OnLoadFailed(error); }, [this] { OnLoadCompleted(); });
}

void GameSetupService::OnLoadFailed(const std::exception_ptr& error)
{
    const Platform::Core::Error failure = Game::Src::Services::TextureLoadErrorOf(error);
    Log::Error("Failed to setup game, reason: " + failure.Message);
    _screens.CloseDownloadingWindow();
    // The error's kind survives the trip through the exception pointer, so a lost connection gets
    // its own message and other failures share the general one.
    _screens.ShowToast(failure.ErrorKind == Platform::Core::Error::Kind::Network ? NoInternetTerm : DownloadFailedTerm);
    GoHomeWithoutAd();
}

void GameSetupService::OnLoadCompleted()
{
    // The camera is initialised while the loading flag is still true; the flag drops once the
    // window is closed.
    if (_initCamera)
        _initCamera();
    _screens.CloseDownloadingWindow();
    _isLoadingGame.SetCurrentValue(false);
    PostLoadSetup();
}

void GameSetupService::OnCancel()
{
    _screens.CloseDownloadingWindow();
    // Ending the subscription marks the load as ended, so textures that arrive afterwards are
    // ignored.
    _load.Dispose();
    GoHomeWithoutAd();
}

void GameSetupService::PostLoadSetup()
{
    // The finish button: the work is on disk before the finishing screens read it.
    _disposables += _shareCommand.Subscribe([this](const Platform::Rx::Unit&) {
        _texturesModel.SaveAllTextures(true, Game::Src::Services::ITexturesLoadService::SaveMode::Immediate);
        if (_openFinishing)
            _openFinishing();
    });
}

void GameSetupService::GoHomeWithoutAd()
{
    // The last thing done: going home may end the scene that owns this service.
    _homeCommand.Execute(Game::Src::Variables::HomeCommandParameters(false));
}

} // namespace Game::Src::ColoringBook::Services
