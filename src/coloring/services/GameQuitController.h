#pragma once

#include "coloring/coloring/ColoringBook.h"
#include "coloring/model/ColoringBookParameters.h"
#include "coloring/model/TexturesModel.h"
#include "content/services/UserImagesService.h"
#include "content/textures/ITexturesLoadService.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "shell/common/EventDispatcher.h"
#include "variables/TypedVariables.h"
#include "variables/commands/Command.h"
#include "variables/commands/HomeCommand.h"

#include <functional>
#include <limits>

namespace Game::Src::ColoringBook::Services {

// Leaves the game: saves the work and its preview (or deletes a work opened and left untouched),
// drops the picture's textures from the memory cache, tells the lists that the preview changed
// and asks the game starter to close the coloring scene.
class GameQuitController {
public:
    static constexpr double MinimumSecondsBetweenQuits = 0.3;

    struct Dependencies {
        Game::Src::Variables::HomeCommand& HomeCommand;
        ::Variables::Source::Commands::Command<>& HomeWithAdCommand;
        // The back button pressed while no menu window is shown (the coloring scene is on screen).
        Platform::Rx::Observable<Platform::Rx::Unit> BackButtonWithNoWindow;
        Brelk::Variables::BoolVariable& IsQuittingGame;
        Coloring::ColoringBook& ColoringBook;
        Model::TexturesModel& TexturesModel;
        Game::Src::Services::ITexturesLoadService& TexturesLoadService;
        Model::ColoringBookParameters& Parameters;
        Game::Src::Services::UserImagesService& UserImagesService;
        Game::Src::Common::EventDispatcher& Events;
        // GameStarter.Close(showAd).
        std::function<void(bool showAd)> CloseGame;
        Platform::Rx::IFrameScheduler& Frames;
    };

    // Made when the coloring scene loads, before the textures load: it notes whether the work
    // already had files.
    explicit GameQuitController(Dependencies dependencies);
    GameQuitController(const GameQuitController&) = delete;
    GameQuitController& operator=(const GameQuitController&) = delete;

    void MainMenu(bool showAd);

private:
    void CleanUpAndReturnToMainMenu(bool showAd);
    void SaveTextures();
    void UpdatePreviewOrDeleteUntouched();

    Game::Src::Variables::HomeCommand& _homeCommand;
    ::Variables::Source::Commands::Command<>& _homeWithAdCommand;
    Brelk::Variables::BoolVariable& _isQuittingGame;
    Coloring::ColoringBook& _coloringBook;
    Model::TexturesModel& _texturesModel;
    Game::Src::Services::ITexturesLoadService& _texturesLoadService;
    Model::ColoringBookParameters& _parameters;
    Game::Src::Services::UserImagesService& _userImagesService;
    Game::Src::Common::EventDispatcher& _events;
    std::function<void(bool)> _closeGame;
    Platform::Rx::IFrameScheduler& _frames;
    double _lastGameQuitActionTime = std::numeric_limits<double>::lowest();
    // Whether any of the work's files existed when the scene loaded: a work without any that got
    // no change is untouched and goes on quit.
    bool _hadAnyTextureFileBefore = false;
    Platform::Rx::Subscription _backButton;
    Platform::Rx::DisposableBag _disposables;
};

} // namespace Game::Src::ColoringBook::Services
