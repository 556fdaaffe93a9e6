#include "main/AppUi.h"

#include "finishing/FinishPictureNavigationController.h"
#include "main/AppFinishing.h"
#include "main/AppServices.h"
#include "palettes/ui/color_picker/ColorPickerWindow.h"
#include "platform/core/Log.h"
#include "screens/gallery/GalleryWindow.h"
#include "screens/modals/ConfirmDeleteWindow.h"
#include "screens/modals/DownloadingWindow.h"
#include "screens/modals/GalleryChoiseWindow.h"
#include "screens/modals/QuitAppWindow.h"
#include "screens/modals/StartOverWindow.h"
#include "screens/pictures_list/PicturesListWindow.h"
#include "screens/sections_list/SectionsListWindow.h"
#include "screens/settings/SettingsWindow.h"
#include "shell/tab_bar/TabBarController.h"
#include "shell/ui/adaptation/Effects.h"
#include "shell/ui/adaptation/ScaleAdaptors.h"
#include "shell/ui/adaptation/UIAdaptor.h"
#include "shell/ui/navigation/RootNavigationController.h"
#include "shell/ui/views/ToastMessage.h"

namespace Tintara::App {

namespace {

namespace Log = Platform::Core::Log;
using Game::Src::UI::Windows::Modals::ConfirmDeleteWindow;
using Game::Src::UI::Windows::Modals::DownloadingWindow;
using Game::Src::UI::Windows::Modals::GalleryChoiseWindow;
using Game::Src::UI::Windows::Modals::QuitAppWindow;
using Game::Src::UI::Windows::Modals::StartOverWindow;
namespace Menu = Game::Src::UI::Windows::Menu;

// The coloring screen fades out this long before the menu returns; a second tap on home in that
// time meets the quit guard instead of the menu.
constexpr double ColoringSceneExitSeconds = 0.15;

// Works per gallery row on every device: tablets get taller rows instead of more columns.
constexpr int GalleryColumns = 2;

// Milestones of the number of works in progress (analytics).
constexpr const char* GamesInProgressMilestones = "1.3.5.10.25.50.100";

} // namespace

AppUi::AppUi(AppServices& services, MenuVariables variables, Platform::Core::ScreenInfo screen)
    : _services(services)
    , _platform(services.Platform())
    , _screen(screen)
    , _localization(_platform.Paths.AssetsFolder / "localization")
    , _fonts(_platform.Paths.AssetsFolder / "fonts")
    , _theme(Game::Src::UI::Theme::Load(_platform.Paths.AssetsFolder / "ui" / "theme.json"))
    , _conditions(Game::Src::UI::Adaptation::ScreenConditions::Load(
          _platform.Paths.AssetsFolder / "ui" / "adaptation.json", screen))
    , _windowOpenEvent("window_open", services.Analytics(), services.UserImages())
    , _startOverEvent("start_over_clicked", services.Analytics(), services.UserImages())
    , _continueEvent("continue_clicked", services.Analytics(), services.UserImages())
    , _startOverCancelEvent("start_over_cancelled", services.Analytics(), services.UserImages())
    , _downloadCancelEvent("download_cancelled", services.Analytics(), services.UserImages())
    , _colorSelectedEvent("color_picker_color_selected", services.Analytics(), services.UserImages())
    , _colorDeletedEvent("color_picker_color_deleted", services.Analytics(), services.UserImages())
    , _colorPickerOpen(&variables.ColorPickerDisplayed)
    , _gamesInProgress(std::make_unique<Game::Src::Analytics::StackedAnalyticsEvent>(
          services.GamesInProgressData(), "games_in_progress", GamesInProgressMilestones, services.Analytics()))
    , _icons(Game::Src::UI::Common::IconsList::Load(_platform.Paths.AssetsFolder / "ui" / "icons.json"))
    , _hwButtons(_platform.Input.BackButton())
{
    if (_platform.Device)
        _renderer = std::make_unique<Platform::Ui::UiRenderer>(
            *_platform.Device, _fonts, _platform.Paths.AssetsFolder / "shaders");
    AdaptToScreen(screen);
    _coloringLayer = &_canvas.AddChild<Platform::Ui::View>("ColoringLayer");
    _coloringLayer->Transform.Stretch();

    _menu = std::make_unique<Game::Src::UI::MenuManager>(Game::Src::UI::MenuManager::Dependencies { _canvas, _windows,
        _platform.Scenes, _platform.Frames, _hwButtons, _platform.Events, variables.TermsAccepted,
        variables.ReturnedToMenuCount, &_windowOpenEvent, std::nullopt });
    _windowContext = std::make_unique<Game::Src::UI::WindowContext>(Game::Src::UI::WindowContext {
        *_menu, _tweens, &variables.ModalOpenAnimationCurve, &variables.ModalCloseAnimationCurve, &_windowOpenEvent });
    _boot = std::make_unique<Game::Src::GameBoot>(Game::Src::GameBoot::Dependencies { _platform.Frames, _localization,
        services.RemoteSettings(), _advertising, variables.FirstTimeOpenTimestamp, services.InstallTime() });
    _menu->ColoringSceneExitSeconds = ColoringSceneExitSeconds;
    _gameMenu = std::make_unique<Game::Src::Services::MenuGameMenu>(*_menu);
    _gameStarter = std::make_unique<Game::Src::Services::GameStarter>(Game::Src::Services::GameStarter::Dependencies {
        services.Parameters(), services.UserImages(), *_gamesInProgress, _advertising, *_gameMenu });
    _finishing = AppFinishing::Create({ services, _theme, _localization, *_menu, *_windowContext,
        [this](const std::string& text) {
            if (auto* toast = _menu->OpenWindow<Game::Src::UI::Common::ToastMessage>())
                toast->Init(text);
        },
        services.Headless() ? Platform::Services::DesktopShareService::Viewer::Never
                            : Platform::Services::DesktopShareService::Viewer::WhenDesktopSession });
    RegisterWindows();
    ConnectInput();
    _subscriptions.Add(_platform.Scenes.Loaded().Subscribe([this](const std::string& name) { OnSceneLoaded(name); }));
    _subscriptions.Add(_gameStarter->OnGameQuitStarted().Subscribe([this](const Platform::Rx::Unit&) {
        _coloringFade = _tweens
                            .To([this] { return _coloringLayer->Alpha; },
                                [this](float alpha) {
                                    _coloringLayer->Alpha = alpha;
                                    _coloringLayer->MarkDirty();
                                },
                                0.f, ColoringSceneExitSeconds)
                            .SetEase(Platform::Tween::Ease::OutSine);
    }));
    _boot->Awake();
}

AppUi::~AppUi()
{
    // The coloring scene's objects borrow the menu's; they go first.
    _platform.Scenes.Unload(Game::Src::UI::MenuManager::ColoringBookScene);
    _subscriptions.Clear();
    _tweens.KillAll();
}

void AppUi::AdaptToScreen(Platform::Core::ScreenInfo screen)
{
    _canvas.SetScreenSize(screen.Width, screen.Height);
    Game::Src::UI::Adaptation::UIScaleTabletAdaptor(_conditions.IsTablet()).Apply(_canvas);
    // Near-square and landscape windows match the reference height, so screens keep their rows.
    Game::Src::UI::Adaptation::UIAdaptor matchHeight;
    matchHeight.Conditions = { &_conditions.Get("IsAspectRatioSquared") };
    matchHeight.Effects.push_back(
        std::make_unique<Game::Src::UI::Adaptation::Effects::MatchWidthOrHeightUIAdaptor>(1.f));
    matchHeight.Start(_canvas);
    Game::Src::UI::EventSystemDragTresholdAdaptor(_events, screen).Start();
}

void AppUi::RegisterWindows()
{
    using namespace Game::Src::UI;
    auto& context = *_windowContext;
    _cellDependencies = std::make_unique<Menu::Browser::PicturesList::CellViews::PictureCellItem::Dependencies>(
        Menu::Browser::PicturesList::CellViews::PictureCellItem::Dependencies {
            _theme, _localization, _tweens, _services.TexturesLoadService(), _services.Content(), _platform.Events });
    _windows.Register<Windows::RootNavigationControllers::RootNavigationController>([this, &context] {
        return std::make_unique<Windows::RootNavigationControllers::RootNavigationController>(
            context, [this] { return MakeTabBar(); });
    });
    RegisterMenuScreens();
    RegisterDialogs();
    _windows.Register<Common::ToastMessage>(
        [this] { return std::make_unique<Common::ToastMessage>(*_windowContext, _theme); });
}

int AppUi::MenuColumns()
{
    return _conditions.IsTablet().Validate(&_canvas) ? 3 : 2;
}

std::unique_ptr<Game::Src::UI::Window> AppUi::MakeTabBar()
{
    using Game::Src::UI::TabBarController::Item;
    using Game::Src::UI::TabBarController::TabBarController;
    std::vector<Item> items(4);
    items[0].ScreenTemplate = [this] {
        return std::make_unique<Menu::Browser::SectionsList::SectionsListWindow>(
            Menu::Browser::SectionsList::SectionsListWindow::Dependencies { *_cellDependencies, _icons, *_menu,
                _reviewPrompt, MenuColumns(), MenuEvent("category_selected"), MenuEvent("banner_clicked"),
                MenuEvent("picture_selected"),
                [this](const Game::Src::Model::Picture& picture) { _gameStarter->StartLatest(picture); } });
    };
    items[0].SpriteIcon = "auto_stories";
    items[0].LocalizableTermAndroid = items[0].LocalizableTermiOS = "Library";
    items[1].ScreenTemplate = [this] {
        return std::make_unique<Menu::Gallery::GalleryWindow>(Menu::Gallery::GalleryWindow::Dependencies { _theme,
            _localization, _tweens, _services.TexturesLoadService(), _platform.Events, *_menu, _services.UserImages(),
            _services.Content(), GalleryColumns, _conditions.IsTablet().Validate(&_canvas),
            [this](const Game::Src::Model::Picture& picture, Game::Src::Model::UserImagePtr work) {
                _gameStarter->StartUserImage(picture, std::move(work));
            },
            [this](const std::string& term) { ShowToast(term); }, _finishing ? ShareFromGallery() : nullptr });
    };
    items[1].SpriteIcon = "photo_library";
    items[1].LocalizableTermAndroid = items[1].LocalizableTermiOS = "My Work";
    items[2].ScreenTemplate = [this] {
        return std::make_unique<Menu::Settings::SettingsWindow>(
            Menu::Settings::SettingsWindow::Dependencies { _theme, _localization, [this] {
                                                              if (auto* quit = _menu->OpenWindow<QuitAppWindow>())
                                                                  quit->Init();
                                                          } });
    };
    items[2].SpriteIcon = "settings";
    items[2].LocalizableTermAndroid = items[2].LocalizableTermiOS = "Settings";
    items[3].SpriteIcon = "star";
    items[3].LocalizableTermAndroid = items[3].LocalizableTermiOS = "Rate now";
    items[3].OpenReviewWindowFullScreen = true;
    return std::make_unique<TabBarController>(
        TabBarController::Dependencies { _theme, _localization, _tweens, _reviewPrompt, std::move(items) });
}

void AppUi::RegisterMenuScreens()
{
    _windows.Register<Menu::Browser::PicturesList::PicturesListWindow>([this] {
        return std::make_unique<Menu::Browser::PicturesList::PicturesListWindow>(
            Menu::Browser::PicturesList::PicturesListWindow::Dependencies { *_cellDependencies, MenuColumns(),
                MenuEvent("pictures_list_back_clicked"), MenuEvent("picture_selected"),
                [this](const Game::Src::Model::Picture& picture) { _gameStarter->StartLatest(picture); } });
    });
}

void AppUi::RegisterDialogs()
{
    _windows.Register<StartOverWindow>([this] {
        return std::make_unique<StartOverWindow>(*_windowContext,
            StartOverWindow::Dependencies {
                _theme, _localization, _startOverEvent, _continueEvent, _startOverCancelEvent });
    });
    _windows.Register<DownloadingWindow>([this] {
        return std::make_unique<DownloadingWindow>(
            *_windowContext, DownloadingWindow::Dependencies { _theme, _localization, _downloadCancelEvent });
    });
    _windows.Register<GalleryChoiseWindow>([this] {
        return std::make_unique<GalleryChoiseWindow>(*_windowContext,
            GalleryChoiseWindow::Dependencies { _theme, _localization,
                _finishing ? GalleryChoiseWindow::ShareEntry::Shown : GalleryChoiseWindow::ShareEntry::Hidden });
    });
    _windows.Register<ConfirmDeleteWindow>([this] {
        return std::make_unique<ConfirmDeleteWindow>(*_windowContext,
            ConfirmDeleteWindow::Dependencies {
                _theme, _localization, MenuEvent("delete_confirmed"), MenuEvent("delete_cancelled") });
    });
    _windows.Register<QuitAppWindow>([this] {
        return std::make_unique<QuitAppWindow>(*_windowContext,
            QuitAppWindow::Dependencies { _theme, _localization, MenuEvent("quit_app_confirmed"),
                MenuEvent("quit_app_cancelled"), [this] { QuitApp(); } });
    });
    if (_finishing)
        _windows.Register<Game::Src::ColoringBook::Filters::FinishPictureNavigationController>(
            [this] { return _finishing->Flow().MakeFinishController(); });
    _windows.Register<Game::Src::Palettes::UI::ColorPickerWindow>([this] {
        return std::make_unique<Game::Src::Palettes::UI::ColorPickerWindow>(*_windowContext,
            Game::Src::Palettes::UI::ColorPickerWindow::Dependencies { _theme, _localization, _tweens, _platform.Frames,
                *_colorPickerOpen, _colorSelectedEvent, _colorDeletedEvent });
    });
}

Game::Src::Analytics::AnalyticsEvent& AppUi::MenuEvent(const std::string& name)
{
    auto& event = _menuEvents[name];
    if (!event)
        event = std::make_unique<Game::Src::Analytics::AnalyticsEvent>(
            name, _services.Analytics(), _services.UserImages());
    return *event;
}

void AppUi::QuitApp()
{
    Log::Info("<color=#BA55D3>HWButton</color> - quit confirmed: sending the app to the back");
    // As a phone sends the task to the back: focus goes, then the app pauses (and saves).
    _platform.Lifecycle.SetFocus(false);
    _platform.Lifecycle.SetPaused(true);
}

void AppUi::ConnectInput()
{
    auto& input = _platform.Input;
    _subscriptions.Add(input.Pointer().Subscribe([this](const Platform::Input::PointerEvent& e) {
        _pointerState.Process(e);
        _events.Process(e);
    }));
    _subscriptions.Add(input.Wheel().Subscribe([this](const Platform::Input::WheelEvent& e) { _events.Process(e); }));
}

void AppUi::Start()
{
    _boot->Start();
    _menu->Start();
}

void AppUi::OnSceneLoaded(const std::string& name)
{
    if (name != Game::Src::UI::MenuManager::ColoringBookScene)
        return;
    auto* scene = _platform.Scenes.Find(name);
    auto& s = _services;
    if (!s.ColoringReady()) {
        Log::Error("App - the coloring engine did not load; the picture cannot be opened");
        ShowToast("Failed_to_download_picture");
        _gameStarter->Close(false);
        return;
    }
    auto created = Game::Src::ColoringBook::Services::ColoringScene::Create({ *_platform.Device, _platform.Frames,
        *scene, _platform.Lifecycle, s.Registry(), s.Parameters(), s.TexturesModel(), s.ToolModel(), s.Palettes(),
        s.TierDetector(), s.TexturesLoadService(), s.UserImages(), *_gameStarter, *_menu, _advertising,
        _platform.Events, _tweens, _localization, _theme, s.ColoringAnalytics(), *_coloringLayer, _events,
        _platform.Input, _screen, _conditions.IsTablet(), _platform.Paths.AssetsFolder, _hwButtons, _pointerState,
        s.Analytics(), s.Brushes(), s.Brushes().TextureBrush(), OpenFinishing() });
    if (!created) {
        Log::Error("App - the coloring scene cannot start: " + created.GetError().Message);
        ShowToast("Failed_to_download_picture");
        _gameStarter->Close(false);
        return;
    }
    _coloringFade.Kill();
    _coloringLayer->Alpha = 1;
    _coloringScene = std::move(*created);
    scene->OnDestroy([this] { _coloringScene.reset(); });
}

std::function<void(Game::Src::Model::UserImagePtr, std::function<void()>, std::function<void()>)> AppUi::OpenFinishing()
{
    if (!_finishing)
        return {};
    return
        [this](Game::Src::Model::UserImagePtr work, std::function<void()> onFinished, std::function<void()> onEnded) {
            _finishing->Flow().OpenFromColoring(std::move(work), std::move(onFinished), std::move(onEnded));
        };
}

std::function<void(Game::Src::UI::NavigationController&, Game::Src::Model::UserImagePtr)> AppUi::ShareFromGallery()
{
    return [this](Game::Src::UI::NavigationController& controller, Game::Src::Model::UserImagePtr work) {
        _finishing->Flow().OpenFromGallery(controller, std::move(work));
    };
}

void AppUi::ShowToast(const std::string& term)
{
    if (auto* toast = _menu->OpenWindow<Game::Src::UI::Common::ToastMessage>())
        toast->Init(_localization.Translate(term));
}

void AppUi::Resize(int width, int height)
{
    _screen.Width = width;
    _screen.Height = height;
    _canvas.SetScreenSize(width, height);
    if (_coloringScene)
        _coloringScene->SetScreenSize(width, height);
}

void AppUi::Update(double deltaSeconds)
{
    _tweens.Update(deltaSeconds);
    _canvas.UpdateTree(deltaSeconds);
    _pointerState.EndFrame();
}

bool AppUi::NeedsRedraw() const
{
    return _canvas.NeedsRedraw() || _tweens.AnyActive() || (_coloringScene && _coloringScene->NeedsRedraw());
}

void AppUi::Draw()
{
    if (!_renderer)
        return;
    auto& device = *_platform.Device;
    device.SetActiveTarget(nullptr);
    // The picture covers the whole screen, its background included.
    if (_coloringScene)
        _coloringScene->DrawPicture();
    else
        device.ClearActive(_theme.Color.Background);
    _canvas.Render(*_renderer);
}

} // namespace Tintara::App
