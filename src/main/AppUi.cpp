/*
 * Builds the app's user interface on one canvas and drives it frame by frame. The constructor
 * wires services, menu, game starter, finishing flow and photo import together, then registers a
 * factory per window type, so windows are made only when opened. A tapped picture goes to the game
 * starter; when the coloring scene has loaded, OnSceneLoaded builds the coloring screen on its own
 * canvas layer, and Draw then paints the picture beneath the canvas. Start comes after
 * construction, followed by Update and Draw for the frames. Handlers, tweens and factories capture
 * this object, so the destructor stops scene, subscriptions and tweens in that order.
 */
#include "main/AppUi.h"

#include "finishing/FinishPictureNavigationController.h"
#include "main/AppFinishing.h"
#include "main/AppPhotoImport.h"
#include "main/AppServices.h"
#include "palettes/ui/color_picker/ColorPickerWindow.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "screens/gallery/GalleryWindow.h"
#include "screens/modals/ConfirmDeleteWindow.h"
#include "screens/modals/DownloadingWindow.h"
#include "screens/modals/GalleryChoiseWindow.h"
#include "screens/modals/PrivacyPolicyWindow.h"
#include "screens/modals/QuitAppWindow.h"
#include "screens/modals/RequestNotificationsPermissionWindow.h"
#include "screens/modals/ReviewWindow.h"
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
using Game::Src::UI::Windows::Modals::ReviewWindow;
using Game::Src::UI::Windows::Modals::StartOverWindow;
using Game::Src::UI::Windows::Modals::ThankYouForReviewWindow;
using Game::Src::UI::Windows::Notifications::RequestNotificationsPermissionWindow;
using Game::Src::UI::Windows::TermsAndConditions::PrivacyPolicyWindow;
namespace Menu = Game::Src::UI::Windows::Menu;

// The coloring screen fades out this long before the menu returns; a second tap on home in that
// time meets the quit guard instead of the menu.
constexpr double ColoringSceneExitSeconds = 0.15;

// Works per gallery row on every device: tablets get taller rows instead of more columns.
constexpr int GalleryColumns = 2;

// Milestones of the number of works in progress (analytics).
constexpr const char* GamesInProgressMilestones = "1.3.5.10.25.50.100";

} // namespace

// The order in the body matters, because later objects take references to earlier ones: the window
// context needs the menu, photo import needs the context and the game starter, and window
// registration needs both the finishing flow and photo import. A new part has to be created after
// what it borrows and before RegisterWindows if a dialog asks for it there.
AppUi::AppUi(AppServices& services, MenuVariables variables, Platform::Core::ScreenInfo screen)
    : _services(services)
    , _platform(services.Platform())
    , _variables(variables)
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
    , _reviewPromptOwner(std::make_unique<Game::Src::Review::MyReviewManager>(
          Game::Src::Review::MyReviewManager::Dependencies { variables.UserHasRatedTheApp,
              variables.ReturnedToMenuCount, variables.PicturesToShowReviewBanner, variables.PicturesToShowReviewModal,
              variables.PicturesToShowNativeReviewModal, services.UserImages().UserImagesCount(),
              [&images = services.UserImages()] { return images.UserImagesCountValue(); }, services.Browser(),
              _inAppReview,
              Game::Src::Review::StorePageUrl(_platform.Settings.StoreUrl, _platform.Settings.AppInfo.Android) }))
    , _reviewPrompt(*_reviewPromptOwner)
    , _hwButtons(_platform.Input.BackButton())
{
    // Without a graphics device no renderer is made. Draw then returns at once, while menu, input,
    // tweens and the view tree are still set up and updated.
    if (_platform.Device)
        _renderer = std::make_unique<Platform::Ui::UiRenderer>(
            *_platform.Device, _fonts, _platform.Paths.AssetsFolder / "shaders");
    AdaptToScreen(screen);
    // The layer carries the controls of the coloring screen and stays in the canvas between
    // pictures. Its alpha is shared state: the quit handler below fades it to 0, and OnSceneLoaded
    // sets it back to 1.
    _coloringLayer = &_canvas.AddChild<Platform::Ui::View>("ColoringLayer");
    _coloringLayer->Transform.Stretch();

    // The menu receives the terms window as a type index, so it can refer to that window without
    // knowing its class. The matching factory is added in RegisterEngagementDialogs.
    _menu = std::make_unique<Game::Src::UI::MenuManager>(Game::Src::UI::MenuManager::Dependencies { .Canvas = _canvas,
        .AllWindows = _windows,
        .Scenes = _platform.Scenes,
        .Frames = _platform.Frames,
        .HwButtons = _hwButtons,
        .Events = _platform.Events,
        .TermsAccepted = variables.TermsAccepted,
        .ReturnedToMenuCount = variables.ReturnedToMenuCount,
        .WindowOpenAnalyticsEvent = &_windowOpenEvent,
        .TermsWindow = std::type_index(typeid(PrivacyPolicyWindow)) });
    _windowContext = std::make_unique<Game::Src::UI::WindowContext>(Game::Src::UI::WindowContext {
        *_menu, _tweens, &variables.ModalOpenAnimationCurve, &variables.ModalCloseAnimationCurve, &_windowOpenEvent });
    _boot = std::make_unique<Game::Src::GameBoot>(Game::Src::GameBoot::Dependencies { .Frames = _platform.Frames,
        .Localization = _localization,
        .RemoteSettings = services.RemoteSettings(),
        .Advertising = _advertising,
        .FirstTimeOpenTimestamp = variables.FirstTimeOpenTimestamp,
        .FirstTimeOpenTimestampNewContent = services.InstallTime() });
    // The fade of the coloring layer below uses the same constant. With different values the layer
    // would either be cut off in the middle of the fade or be gone before the menu's wait ends.
    _menu->ColoringSceneExitSeconds = ColoringSceneExitSeconds;
    // The game starter takes its menu through this adapter and not as the MenuManager itself, so
    // the adapter has to exist first.
    _gameMenu = std::make_unique<Game::Src::Services::MenuGameMenu>(*_menu);
    _gameStarter = std::make_unique<Game::Src::Services::GameStarter>(
        Game::Src::Services::GameStarter::Dependencies { .Parameters = services.Parameters(),
            .UserImages = services.UserImages(),
            .GamesInProgressStackedAnalyticsEvent = *_gamesInProgress,
            .Advertising = _advertising,
            .Menu = *_gameMenu });
    // The result may be null, and the code that offers sharing or finishing tests it first. The
    // toast callback here shows its text as given, unlike the member ShowToast, which translates a
    // term. A headless run sets the viewer to Never.
    _finishing = AppFinishing::Create({ .Services = services,
        .Theme = _theme,
        .Localization = _localization,
        .Menu = *_menu,
        .Context = *_windowContext,
        .ShowToast =
            [this](const std::string& text) {
                if (auto* toast = _menu->OpenWindow<Game::Src::UI::Common::ToastMessage>())
                    toast->Init(text);
            },
        .Viewer = services.Headless() ? Platform::Services::DesktopShareService::Viewer::Never
                                      : Platform::Services::DesktopShareService::Viewer::WhenDesktopSession });
    _photoImport = std::make_unique<AppPhotoImport>(AppPhotoImport::Dependencies { .Services = services,
        .Menu = *_menu,
        .Context = *_windowContext,
        .Starter = *_gameStarter,
        .Theme = _theme,
        .Localization = _localization,
        .Tweens = _tweens,
        .ShowToast = [this](const std::string& term) { ShowToast(term); } });
    // This has to follow the creation of finishing and photo import: RegisterDialogs tests the
    // first and calls the second while registering, not later when a window opens.
    RegisterWindows();
    ConnectInput();
    _subscriptions.Add(_platform.Scenes.Loaded().Subscribe([this](const std::string& name) { OnSceneLoaded(name); }));
    // The fade starts from the alpha the layer has at that moment and runs to 0 in 0.15 seconds,
    // about nine frames at 60 per second. MarkDirty makes each step count as a change to draw. The
    // handle is kept so that a picture opened next can stop the fade.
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
    // The boot object holds the localization too. Applying the saved language after Awake lets the
    // user's choice win over a language that might be set there.
    _boot->Awake();
    ApplySavedLanguage();
    // The review prompt is initialized before the subscription below, because
    // MaybeAskForNotifications looks for an already open review window and gives way to it.
    _reviewPrompt.Init(*this);
    // Skip drops the first count that is delivered, so the check runs only for counts after it. If
    // 4 arrives first and 5 next, only 5 leads to a possible question.
    _subscriptions.Add(
        Platform::Rx::Skip(variables.ReturnedToMenuCount.AsObservable(), 1).Subscribe([this](const int&) {
            MaybeAskForNotifications();
        }));
}

AppUi::~AppUi()
{
    // The coloring scene's objects borrow the menu's; they go first.
    _platform.Scenes.Unload(Game::Src::UI::MenuManager::ColoringBookScene);
    // The handlers go before the tweens because one of them starts a tween when a game quits. In
    // the opposite order a late event could leave a running tween whose callbacks point to this
    // object.
    _subscriptions.Clear();
    _tweens.KillAll();
}

void AppUi::AdaptToScreen(Platform::Core::ScreenInfo screen)
{
    // The size is set before the adaptors run, since they and the tablet condition work against
    // this canvas.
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

// Nothing is opened here. The factories run later and read the members at that time, so a window
// gets the dependencies as they are when it opens. Only the cell dependencies are built at once.
void AppUi::RegisterWindows()
{
    using namespace Game::Src::UI;
    auto& context = *_windowContext;
    // One set of dependencies serves the cells of both the sections list and the pictures list.
    // Those windows are handed the object itself through a dereferenced pointer, so it has to stay
    // in place as long as they can be created.
    _cellDependencies = std::make_unique<Menu::Browser::PicturesList::CellViews::PictureCellItem::Dependencies>(
        Menu::Browser::PicturesList::CellViews::PictureCellItem::Dependencies { .Look = _theme,
            .Localization = _localization,
            .Tweens = _tweens,
            .Textures = _services.TexturesLoadService(),
            .Content = _services.Content(),
            .Events = _platform.Events });
    // Capturing the local reference refers to the window context it is bound to, not to the local
    // name, so the factory may run after this method has returned. The context itself must outlive
    // it.
    _windows.Register<Windows::RootNavigationControllers::RootNavigationController>([this, &context] {
        return std::make_unique<Windows::RootNavigationControllers::RootNavigationController>(
            context, [this] { return MakeTabBar(); });
    });
    RegisterMenuScreens();
    RegisterDialogs();
    _windows.Register<Common::ToastMessage>(
        [this] { return std::make_unique<Common::ToastMessage>(*_windowContext, _theme); });
}

// The result is 3 on a tablet and 2 elsewhere. It is asked for when a window is built and handed
// over as a plain number, so a window that is already built keeps its count.
int AppUi::MenuColumns()
{
    return _conditions.IsTablet().Validate(&_canvas) ? 3 : 2;
}

// Makes the four tabs of the root screen. The first three carry a template that builds their
// screen on demand; the fourth has none and opens the review window instead. Position in the
// vector identifies a tab here, so an added tab needs the size and the indices changed together.
std::unique_ptr<Game::Src::UI::Window> AppUi::MakeTabBar()
{
    using Game::Src::UI::TabBarController::Item;
    using Game::Src::UI::TabBarController::TabBarController;
    std::vector<Item> items(4);
    items[0].ScreenTemplate = [this] {
        return std::make_unique<Menu::Browser::SectionsList::SectionsListWindow>(
            Menu::Browser::SectionsList::SectionsListWindow::Dependencies { .Cells = *_cellDependencies,
                .Icons = _icons,
                .Menu = *_menu,
                .ReviewManager = _reviewPrompt,
                .NumberOfColumns = MenuColumns(),
                .CategorySelectedAnalyticsEvent = MenuEvent("category_selected"),
                .BannerClickedAnalyticsEvent = MenuEvent("banner_clicked"),
                .PictureSelectedAnalyticsEvent = MenuEvent("picture_selected"),
                .StartLatest
                = [this](const Game::Src::Model::Picture& picture) { _gameStarter->StartLatest(picture); } });
    };
    items[0].SpriteIcon = "auto_stories";
    items[0].LocalizableTermAndroid = items[0].LocalizableTermiOS = "Library";
    // Sharing is passed as an empty function when there is no finishing flow, because the closure
    // from ShareFromGallery uses that flow without a test of its own. The column count stays at 2
    // here even on tablets, which are reported through IsTablet instead.
    items[1].ScreenTemplate = [this] {
        return std::make_unique<Menu::Gallery::GalleryWindow>(
            Menu::Gallery::GalleryWindow::Dependencies { .Look = _theme,
                .Localization = _localization,
                .Tweens = _tweens,
                .Textures = _services.TexturesLoadService(),
                .Events = _platform.Events,
                .Menu = *_menu,
                .UserImages = _services.UserImages(),
                .Content = _services.Content(),
                .NumberOfColumns = GalleryColumns,
                .IsTablet = _conditions.IsTablet().Validate(&_canvas),
                .StartUserImage
                = [this](const Game::Src::Model::Picture& picture,
                      Game::Src::Model::UserImagePtr work) { _gameStarter->StartUserImage(picture, std::move(work)); },
                .ShowToast = [this](const std::string& term) { ShowToast(term); },
                .ShareUserImage = _finishing ? ShareFromGallery() : nullptr,
                .ImportPhoto = [this] { _photoImport->OpenPicker(); } });
    };
    items[1].SpriteIcon = "photo_library";
    items[1].LocalizableTermAndroid = items[1].LocalizableTermiOS = "My Work";
    items[2].ScreenTemplate = [this] { return MakeSettings(); };
    items[2].SpriteIcon = "settings";
    items[2].LocalizableTermAndroid = items[2].LocalizableTermiOS = "Settings";
    items[3].SpriteIcon = "star";
    items[3].LocalizableTermAndroid = items[3].LocalizableTermiOS = "Rate now";
    // This flag takes the place of a screen template, which is left empty for this tab.
    items[3].OpenReviewWindowFullScreen = true;
    return std::make_unique<TabBarController>(TabBarController::Dependencies { .Look = _theme,
        .Localization = _localization,
        .Tweens = _tweens,
        .ReviewManager = _reviewPrompt,
        .Items = std::move(items) });
}

void AppUi::RegisterMenuScreens()
{
    // The selection event is the same object the sections list uses, since MenuEvent returns one
    // event per name. Selections from both screens are therefore reported under one name.
    _windows.Register<Menu::Browser::PicturesList::PicturesListWindow>([this] {
        return std::make_unique<Menu::Browser::PicturesList::PicturesListWindow>(
            Menu::Browser::PicturesList::PicturesListWindow::Dependencies { .Cells = *_cellDependencies,
                .NumberOfColumns = MenuColumns(),
                .BackButtonClickedAnalyticsEvent = MenuEvent("pictures_list_back_clicked"),
                .PictureSelectedAnalyticsEvent = MenuEvent("picture_selected"),
                .StartLatest
                = [this](const Game::Src::Model::Picture& picture) { _gameStarter->StartLatest(picture); } });
    });
}

// Registers the dialogs opened over menu and coloring screens. Those with events of their own as
// members use them directly; the others ask MenuEvent by name when the dialog is built.
void AppUi::RegisterDialogs()
{
    _windows.Register<StartOverWindow>([this] {
        return std::make_unique<StartOverWindow>(*_windowContext,
            StartOverWindow::Dependencies { .Theme = _theme,
                .Localization = _localization,
                .StartOverAnalyticsEvent = _startOverEvent,
                .ContinueAnalyticsEvent = _continueEvent,
                .CancelAnalyticsEvent = _startOverCancelEvent });
    });
    _windows.Register<DownloadingWindow>([this] {
        return std::make_unique<DownloadingWindow>(*_windowContext,
            DownloadingWindow::Dependencies {
                .Theme = _theme, .Localization = _localization, .CancelAnalyticsEvent = _downloadCancelEvent });
    });
    // Photo import adds its own windows to the same registry, which is why it must already exist
    // at this point.
    _photoImport->RegisterWindows(_windows);
    // Whether the share entry appears is decided each time the dialog is built. It depends on the
    // finishing flow alone, in line with the empty share function given to the gallery.
    _windows.Register<GalleryChoiseWindow>([this] {
        return std::make_unique<GalleryChoiseWindow>(*_windowContext,
            GalleryChoiseWindow::Dependencies { .Theme = _theme,
                .Localization = _localization,
                .Share
                = _finishing ? GalleryChoiseWindow::ShareEntry::Shown : GalleryChoiseWindow::ShareEntry::Hidden });
    });
    _windows.Register<ConfirmDeleteWindow>([this] {
        return std::make_unique<ConfirmDeleteWindow>(*_windowContext,
            ConfirmDeleteWindow::Dependencies { .Theme = _theme,
                .Localization = _localization,
                .ConfirmedAnalyticsEvent = MenuEvent("delete_confirmed"),
                .CanceledAnalyticsEvent = MenuEvent("delete_cancelled") });
    });
    RegisterEngagementDialogs();
    _windows.Register<QuitAppWindow>([this] {
        return std::make_unique<QuitAppWindow>(*_windowContext,
            QuitAppWindow::Dependencies { .Theme = _theme,
                .Localization = _localization,
                .ConfirmClickedAnalyticsEvent = MenuEvent("quit_app_confirmed"),
                .CancelClickedAnalyticsEvent = MenuEvent("quit_app_cancelled"),
                .QuitApp = [this] { QuitApp(); } });
    });
    // This test runs once, at registration. Without a finishing flow the type gets no factory
    // here, and OpenFinishing returns an empty function to match.
    if (_finishing)
        _windows.Register<Game::Src::ColoringBook::Filters::FinishPictureNavigationController>(
            [this] { return _finishing->Flow().MakeFinishController(); });
    _windows.Register<Game::Src::Palettes::UI::ColorPickerWindow>([this] {
        return std::make_unique<Game::Src::Palettes::UI::ColorPickerWindow>(*_windowContext,
            Game::Src::Palettes::UI::ColorPickerWindow::Dependencies { .Theme = _theme,
                .Localization = _localization,
                .Tweens = _tweens,
                .Frames = _platform.Frames,
                .ColorPickerOpen = *_colorPickerOpen,
                .ColorSelectedAnalyticsEvent = _colorSelectedEvent,
                .ColorDeletedAnalyticsEvent = _colorDeletedEvent });
    });
}

// Creates an event on first use and returns the same one afterwards. The lookup inserts an empty
// pointer for a new name, which is then filled; for "picture_selected" the second screen that asks
// finds it filled. Windows may keep the reference, because the event lives on the heap and does
// not move when the container grows. Removing entries would break that.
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
    // Pausing comes after the loss of focus, and the process is not ended here: the app stays
    // loaded and can be brought back.
    _platform.Lifecycle.SetPaused(true);
}

void AppUi::ConnectInput()
{
    // Opens the photo that ImportPhoto put aside while the terms were not accepted. The stored
    // value is moved out and cleared before Open, so a further notification cannot open the same
    // photo twice. With no photo waiting, acceptance does nothing here.
    _subscriptions.Add(_variables.TermsAccepted.Subscribe([this](const bool& accepted) {
        if (!accepted || !_photoAfterTerms)
            return;
        const auto photo = std::move(*_photoAfterTerms);
        _photoAfterTerms.reset();
        _photoImport->Open(photo);
    }));
    auto& input = _platform.Input;
    // The pointer state is updated before the event is dispatched, so a view or tool that reads it
    // while handling the event sees the position and buttons of this event and not of the previous
    // one.
    _subscriptions.Add(input.Pointer().Subscribe([this](const Platform::Input::PointerEvent& e) {
        _pointerState.Process(e);
        _events.Process(e);
    }));
    _subscriptions.Add(input.Wheel().Subscribe([this](const Platform::Input::WheelEvent& e) { _events.Process(e); }));
    // A drop goes through ImportPhoto and so also waits for the terms. While a game is open the
    // path is not kept: the user sees a toast and has to drop the photo again from the menu.
    _subscriptions.Add(input.FileDropped().Subscribe([this](const std::string& path) {
        // The open work comes first: a photo dropped while colouring waits for the menu.
        if (_gameStarter->IsGameOpen()) {
            Log::Info("App - a photo dropped while colouring is not imported");
            ShowToast("Photo_import_from_menu");
            return;
        }
        ImportPhoto(path);
    }));
}

// Call once after construction. Awake has already run in the constructor and the windows are
// registered by then, so the menu can open its first window; the boot object starts before it.
void AppUi::Start()
{
    _boot->Start();
    _menu->Start();
}

// Opens a photo now, or keeps it until the terms are accepted. There is room for one waiting
// photo: if a.jpg and then b.jpg arrive before acceptance, only b.jpg is opened.
void AppUi::ImportPhoto(const std::filesystem::path& photo)
{
    // The terms window stays on top of the menu until accepted; a page made before that would
    // let the app be used without them.
    if (!_variables.TermsAccepted.CurrentValue()) {
        Log::Info("App - the photo \"" + photo.filename().string() + "\" opens once the terms are accepted");
        _photoAfterTerms = photo;
        return;
    }
    _photoImport->Open(photo);
}

// Turns a loaded scene into a running coloring screen. Both failure paths do the same: log the
// cause, show a toast and close the game through the starter, leaving no coloring scene behind.
// Scenes with another name are ignored.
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
    // The screen size passed here is the member that Resize keeps up to date, so a picture opened
    // after a resize starts with the new size. Creation returns either a scene or an error, and
    // the value is taken only after the check below.
    auto created = Game::Src::ColoringBook::Services::ColoringScene::Create({ .Device = *_platform.Device,
        .Frames = _platform.Frames,
        .Scene = *scene,
        .Lifecycle = _platform.Lifecycle,
        .Registry = s.Registry(),
        .Parameters = s.Parameters(),
        .TexturesModel = s.TexturesModel(),
        .ToolModel = s.ToolModel(),
        .Palettes = s.Palettes(),
        .DeviceTierDetector = s.TierDetector(),
        .TexturesLoadService = s.TexturesLoadService(),
        .UserImages = s.UserImages(),
        .GameStarter = *_gameStarter,
        .MenuManager = *_menu,
        .Advertising = _advertising,
        .Events = _platform.Events,
        .Tweens = _tweens,
        .Localization = _localization,
        .Theme = _theme,
        .Analytics = s.ColoringAnalytics(),
        .UiLayer = *_coloringLayer,
        .EventSystem = _events,
        .Input = _platform.Input,
        .Screen = _screen,
        .IsTablet = _conditions.IsTablet(),
        .AssetFolder = _platform.Paths.AssetsFolder,
        .HwButtons = _hwButtons,
        .Pointer = _pointerState,
        .AnalyticsTracker = s.Analytics(),
        .Brushes = s.Brushes(),
        .TextureBrush = s.Brushes().TextureBrush(),
        .OpenFinishing = OpenFinishing() });
    if (!created) {
        Log::Error("App - the coloring scene cannot start: " + created.GetError().Message);
        ShowToast("Failed_to_download_picture");
        _gameStarter->Close(false);
        return;
    }
    // A fade from the previous quit may still be running. It is stopped before alpha is set to 1,
    // as its next step would otherwise pull the new controls towards 0. Setting alpha is needed
    // even after a finished fade, which leaves the layer at 0.
    _coloringFade.Kill();
    _coloringLayer->Alpha = 1;
    _coloringScene = std::move(*created);
    // Ties the life of the coloring screen to its scene: unloading the scene empties the pointer,
    // after which Draw clears to the theme background again. The hook is set only once creation
    // has succeeded.
    scene->OnDestroy([this] { _coloringScene.reset(); });
}

std::unique_ptr<Game::Src::UI::Window> AppUi::MakeSettings()
{
    auto& settings = _platform.Settings;
    auto& browser = _services.Browser();
    // The addresses are copied into the closures, while the browser is captured by reference and
    // has to outlive the window. The quit dialog is initialized only if the menu really opened it.
    return std::make_unique<Menu::Settings::SettingsWindow>(Menu::Settings::SettingsWindow::Dependencies {
        .Look = _theme,
        .Localization = _localization,
        .AskToQuit =
            [this] {
                if (auto* quit = _menu->OpenWindow<QuitAppWindow>())
                    quit->Init();
            },
        .ChooseLanguage = [this](const std::string& language) { ChooseLanguage(language); },
        .RemindersEnabled = _variables.RemindersEnabled,
        .HapticsEnabled = _variables.HapticsEnabled,
        .AnalyticsTrackingEnabled = _variables.AnalyticsTrackingEnabled,
        .UserHasRatedTheApp = _variables.UserHasRatedTheApp,
        .Rate = [this] { _reviewPrompt.Rate(); },
        .OpenTerms = [&browser, url = settings.TermsUrl] { browser.Open(url); },
        .OpenPrivacy = [&browser, url = settings.PrivacyUrl] { browser.Open(url); },
    });
}

void AppUi::RegisterEngagementDialogs()
{
    _windows.Register<ReviewWindow>([this] {
        return std::make_unique<ReviewWindow>(*_windowContext,
            ReviewWindow::Dependencies {
                _theme, _localization, MenuEvent("review_clicked"), MenuEvent("review_cancelled") });
    });
    _windows.Register<ThankYouForReviewWindow>([this] {
        return std::make_unique<ThankYouForReviewWindow>(*_windowContext,
            ThankYouForReviewWindow::Dependencies { _theme, _localization, MenuEvent("review_thanks_closed") });
    });
    _windows.Register<RequestNotificationsPermissionWindow>([this] {
        // This pointer may be null. The request then answers false at once, so the window still
        // gets its reply and does not wait for a system prompt that will not come.
        auto* notifications = _services.Notifications();
        return std::make_unique<RequestNotificationsPermissionWindow>(*_windowContext,
            RequestNotificationsPermissionWindow::Dependencies { _theme, _localization,
                _variables.WasUserPromptedForNotification,
                [notifications](std::function<void(bool)> done) {
                    if (notifications)
                        notifications->RequestNotificationPermissions(std::move(done));
                    else
                        done(false);
                },
                MenuEvent("notifications_enable_clicked"), MenuEvent("notifications_skip_clicked") });
    });
    _windows.Register<PrivacyPolicyWindow>([this] {
        auto& settings = _platform.Settings;
        // The id of the tapped link selects the page: "terms" opens the terms, and any other id
        // opens the privacy page. A third link would need a case of its own here.
        return std::make_unique<PrivacyPolicyWindow>(*_windowContext,
            PrivacyPolicyWindow::Dependencies { _theme, _localization, _fonts, _variables.TermsAccepted,
                [this, terms = settings.TermsUrl, privacy = settings.PrivacyUrl](
                    const std::string& id) { _services.Browser().Open(id == "terms" ? terms : privacy); } });
    });
}

// An empty value means that no language was chosen, and the current one stays. A saved language
// without texts is also passed over, but it is left in the settings, so it applies again once its
// texts are present.
void AppUi::ApplySavedLanguage()
{
    const auto& saved = _variables.Language.CurrentValue();
    if (saved.empty())
        return;
    if (!_localization.HasLanguage(saved)) {
        Log::Warning(
            "Settings - the saved language \"" + saved + "\" has no texts; using " + _localization.CurrentLanguage());
        return;
    }
    _localization.SetCurrentLanguage(saved);
}

// A language without texts is refused before anything changes, so neither the display nor the
// saved choice is touched. Otherwise the choice is applied and stored, and ApplySavedLanguage
// picks it up at the next start.
void AppUi::ChooseLanguage(const std::string& language)
{
    if (!_localization.HasLanguage(language))
        return;
    _localization.SetCurrentLanguage(language);
    _variables.Language.SetCurrentValue(language);
    Log::Info("Settings - language set to " + language);
    // Every label follows the language's revision; the whole tree is drawn and laid out again.
    _canvas.MarkDirty();
}

// Asks only if the user was not prompted before and has at least one work: with 0 works it
// returns, with 1 it goes on. The prompted flag is not set here; it is handed to the window when
// that is built.
void AppUi::MaybeAskForNotifications()
{
    if (_variables.WasUserPromptedForNotification.CurrentValue() || _services.UserImages().UserImagesCountValue() < 1)
        return;
    // The review question has the turn when both fall on the same return.
    for (auto* window : _menu->OpenWindows())
        if (dynamic_cast<ReviewWindow*>(window))
            return;
    _menu->OpenWindow<RequestNotificationsPermissionWindow>();
}

// Returns true if the review dialog was opened and false if it could not be. In the false case the
// callback is not called, so the caller must not wait for an answer.
bool AppUi::AskForReview(std::function<void(bool)> onAnswered)
{
    auto* dialog = _menu->OpenWindow<ReviewWindow>();
    if (!dialog)
        return false;
    // The callback keeps a handle instead of the raw pointer, because the window may be gone by
    // the time it runs; Get is tested for that. The cast is valid because the handle came from a
    // ReviewWindow.
    auto handle = dialog->Handle();
    // The dialog is closed before the answer is passed on, so whatever the answer opens, such as
    // the thank-you window, is not opened while the question is still waiting to be closed.
    dialog->Init([handle, onAnswered = std::move(onAnswered)](bool rate) {
        if (auto* window = static_cast<ReviewWindow*>(handle.Get()))
            window->Close();
        if (onAnswered)
            onAnswered(rate);
    });
    return true;
}

void AppUi::ThankForReview()
{
    _menu->OpenWindow<ThankYouForReviewWindow>();
}

void AppUi::ReportStoreUnavailable()
{
    ShowToast("Store_unavailable");
}

// Gives the coloring scene its way into the finishing flow, or an empty function when there is
// none; the receiver has to test it before the call. The work and both callbacks are moved through
// unchanged.
std::function<void(Game::Src::Model::UserImagePtr, std::function<void()>, std::function<void()>)> AppUi::OpenFinishing()
{
    if (!_finishing)
        return {};
    return
        [this](Game::Src::Model::UserImagePtr work, std::function<void()> onFinished, std::function<void()> onEnded) {
            _finishing->Flow().OpenFromColoring(std::move(work), std::move(onFinished), std::move(onEnded));
        };
}

// Call this only when the finishing flow exists, as MakeTabBar does. The closure reads the member
// when the user shares, not when it is made, so the flow must still be there at that time.
std::function<void(Game::Src::UI::NavigationController&, Game::Src::Model::UserImagePtr)> AppUi::ShareFromGallery()
{
    return [this](Game::Src::UI::NavigationController& controller, Game::Src::Model::UserImagePtr work) {
        _finishing->Flow().OpenFromGallery(controller, std::move(work));
    };
}

// Takes a localization term, not finished text, and translates it into the language set at that
// moment. If the menu does not open the toast, the message is dropped.
void AppUi::ShowToast(const std::string& term)
{
    if (auto* toast = _menu->OpenWindow<Game::Src::UI::Common::ToastMessage>())
        toast->Init(_localization.Translate(term));
}

// The new size goes to three places: the stored screen info for coloring scenes created later, the
// canvas, and the coloring scene that is open now, if there is one.
void AppUi::Resize(int width, int height)
{
    _screen.Width = width;
    _screen.Height = height;
    _canvas.SetScreenSize(width, height);
    if (_coloringScene)
        _coloringScene->SetScreenSize(width, height);
}

// Tweens run first, so the view tree is updated with this frame's values and not with those of the
// frame before. The pointer frame is closed last, which leaves its state readable for tween
// callbacks and views during the update.
void AppUi::Update(double deltaSeconds)
{
    _tweens.Update(deltaSeconds);
    _canvas.UpdateTree(deltaSeconds);
    _pointerState.EndFrame();
}

// A running tween counts even if nothing is marked dirty yet, since its next step may change a
// view. One of the three sources is enough, and the coloring scene is asked only while it exists.
bool AppUi::NeedsRedraw() const
{
    return _canvas.NeedsRedraw() || _tweens.AnyActive() || (_coloringScene && _coloringScene->NeedsRedraw());
}

void AppUi::Draw()
{
    if (!_renderer)
        return;
    auto& device = *_platform.Device;
    // The target is set before either branch, so picture, background clear and canvas follow the
    // same choice. The canvas is rendered last because the picture or the clear would cover it.
    device.SetActiveTarget(nullptr);
    // The picture covers the whole screen, its background included.
    if (_coloringScene)
        _coloringScene->DrawPicture();
    else
        device.ClearActive(_theme.Color.Background);
    _canvas.Render(*_renderer);
}

} // namespace Tintara::App
