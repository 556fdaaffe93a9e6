#pragma once

#include "coloring/coloring/ColoringBook.h"
#include "coloring/model/ColoringBookParameters.h"
#include "coloring/model/SelectedColoringToolModel.h"
#include "coloring/model/TexturesModel.h"
#include "coloring/services/IGameSetupScreens.h"
#include "coloring/services/TexturesManager.h"
#include "content/services/UserImagesService.h"
#include "palettes/model/PalettesModel.h"
#include "platform/rx/Subscription.h"
#include "variables/TypedVariables.h"
#include "variables/commands/Command.h"
#include "variables/commands/HomeCommand.h"

#include <exception>
#include <functional>

namespace Game::Src::ColoringBook::Services {

// Orders the start of a game when the coloring scene starts: tool reset, last-open time, the
// coloring controller, the texture load behind the downloading window, and the camera.
class GameSetupService {
public:
    static constexpr const char* NoInternetTerm = "No_internet_connection";
    static constexpr const char* DownloadFailedTerm = "Failed_to_download_picture";

    struct Dependencies {
        Coloring::ColoringBook& ColoringBook;
        Services::TexturesManager& TexturesManager;
        Model::TexturesModel& TexturesModel;
        // CameraControls.SetupCameraDefaultSize() and CameraControls.Init().
        std::function<void()> SetupCameraDefaultSize;
        std::function<void()> InitCamera;
        Brelk::Variables::BoolVariable& IsLoadingGame;
        Model::ColoringBookParameters& Parameters;
        Game::Src::Services::UserImagesService& UserImagesService;
        Game::Src::Variables::HomeCommand& HomeCommand;
        ::Variables::Source::Commands::Command<>& ShareCommand;
        Model::SelectedColoringToolModel& ColoringToolModel;
        const Palettes::PalettesModel& PalettesModel;
        const Brelk::Variables::IntVariable& DefaultColoringTool;
        IGameSetupScreens& Screens;
        // Opens the finishing screens for the work once its textures are saved; unset only saves.
        std::function<void()> OpenFinishing = {};
    };

    explicit GameSetupService(Dependencies dependencies);
    GameSetupService(const GameSetupService&) = delete;
    GameSetupService& operator=(const GameSetupService&) = delete;

    // The beginning of a game; the coloring scene calls it once, when it starts.
    void Start();

private:
    void OnLoadFailed(const std::exception_ptr& error);
    void OnLoadCompleted();
    void OnCancel();
    void PostLoadSetup();
    void GoHomeWithoutAd();

    Coloring::ColoringBook& _coloringBook;
    TexturesManager& _texturesManager;
    Model::TexturesModel& _texturesModel;
    std::function<void()> _setupCameraDefaultSize;
    std::function<void()> _initCamera;
    Brelk::Variables::BoolVariable& _isLoadingGame;
    Model::ColoringBookParameters& _parameters;
    Game::Src::Services::UserImagesService& _userImagesService;
    Game::Src::Variables::HomeCommand& _homeCommand;
    ::Variables::Source::Commands::Command<>& _shareCommand;
    Model::SelectedColoringToolModel& _coloringToolModel;
    const Palettes::PalettesModel& _palettesModel;
    const Brelk::Variables::IntVariable& _defaultColoringTool;
    IGameSetupScreens& _screens;
    std::function<void()> _openFinishing;
    Platform::Rx::Subscription _load;
    Platform::Rx::Subscription _palettesArrival;
    bool _waitingForPalettes = true;
    Platform::Rx::DisposableBag _disposables;
};

} // namespace Game::Src::ColoringBook::Services
