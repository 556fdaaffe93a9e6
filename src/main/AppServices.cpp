/*
 * Builds the app's shared objects in dependency order, starts them and then runs the frames. Build
 * goes from the platform objects to variables, content, coloring model, services and screens, and
 * the stages after the variables look up what they need in the registry. A missing name comes back
 * as null from Find, the stage leaves out what depends on it, and CheckStartUp then fails the
 * build. A headless run without a graphics device keeps its services but has no _ui, so the later
 * code tests _ui before it draws. RunFrame then polls input, runs the frame loop and redraws only
 * when something changed.
 */
#include "main/AppServices.h"

#include "main/AppUi.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "shell/common/Helpers.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace Tintara::App {
namespace {

using Platform::Core::Error;
using Platform::Core::Expected;
using Platform::Core::Fail;
namespace Log = Platform::Core::Log;

constexpr const char* RegistryFile = "variables/registry.json";
constexpr const char* SettingsFile = "settings.json";

Platform::Core::FrameLoop::TimeMode TimeModeFor(const AppOptions& options)
{
    // Headless runs step a fixed 1/60 s per frame so scripted runs behave the same on any machine.
    return options.SurfaceKind == AppOptions::Surface::Headless ? Platform::Core::FrameLoop::TimeMode::FixedStep
                                                                : Platform::Core::FrameLoop::TimeMode::RealTime;
}

// The settings document with the command line's --setting pairs laid over it.
Game::Src::Common::Constants ReadSettings(const std::filesystem::path& assets, const AppOptions& options)
{
    const auto path = assets / SettingsFile;
    auto text = Platform::Storage::ReadTextFile(path.string());
    if (!text)
        Log::Warning("Settings - " + path.string() + " not read (" + text.GetError().Message + "), using defaults");
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object and so ends in the branch below. An unread file is parsed as {} and passes as an
    // empty document.
    auto document = nlohmann::json::parse(text ? *text : std::string("{}"), nullptr, false);
    if (!document.is_object()) {
        Log::Error("Settings - " + path.string() + " is not a JSON object, using defaults");
        document = nlohmann::json::object();
    }
    // Applied after the fallbacks above, so a pair replaces the file's value of the same name and
    // still counts when the file was missing or malformed.
    for (const auto& [name, value] : options.Settings) {
        Log::Info("Settings - " + name + " set from the command line");
        document[name] = value;
    }
    auto settings = Game::Src::Common::Constants::FromJson(document.dump());
    if (!settings) {
        Log::Error("Settings - " + path.string() + " is not a settings document: " + settings.GetError().Message);
        // A document that FromJson rejects is dropped whole: the command line's pairs are lost
        // with it and the defaults are used.
        return {};
    }
    return *settings;
}

// Returns null rather than an error, because the answer depends on the caller: Build refuses a
// windowed run without a device and lets a headless one go on.
std::unique_ptr<Platform::Gfx::GraphicsDevice> CreateDevice(
    const AppOptions& options, const std::filesystem::path& assets)
{
    Platform::Gfx::DeviceOptions deviceOptions;
    deviceOptions.Width = options.ScreenWidth;
    deviceOptions.Height = options.ScreenHeight;
    deviceOptions.SurfaceKind = options.SurfaceKind == AppOptions::Surface::Headless
        ? Platform::Gfx::DeviceOptions::Surface::Offscreen
        : Platform::Gfx::DeviceOptions::Surface::Window;
    deviceOptions.ShaderFolder = assets / "shaders";
    deviceOptions.GlesVersion = options.ForceGles30 ? Platform::Gfx::DeviceOptions::Version::Gles30
                                                    : Platform::Gfx::DeviceOptions::Version::Highest;
    auto device = Platform::Gfx::GraphicsDevice::Create(deviceOptions);
    if (!device) {
        // The app still runs its services; anything that draws reports the missing device itself.
        Log::Error("Graphics - no GL ES 3 context: " + device.GetError().Message);
        return nullptr;
    }
    return std::move(*device);
}

// A registry look-up; a missing name is collected by the registry and reported by CheckStartUp.
template <class T> T* Find(Expected<T*> found)
{
    return found ? *found : nullptr;
}

// Designer text that may be absent (an empty list).
std::string ReadOptionalText(const std::filesystem::path& path)
{
    // An unreadable file gives the same empty string as an empty file, and nothing is logged.
    auto text = Platform::Storage::ReadTextFile(path.string());
    return text ? *text : std::string();
}

} // namespace

// Members are initialised in the header's declaration order, whatever the order of this list.
// Paths must stay ahead of Preferences, Device and Settings, and Frames ahead of Scenes. The
// parameter paths is moved from at once, so the later initialisers read the member Paths.
PlatformObjects::PlatformObjects(const AppOptions& options, Platform::Core::AppPaths paths)
    : Paths(std::move(paths))
    , Frames(TimeModeFor(options))
    , Scenes(Frames)
    , Preferences(Paths.DataFolder)
    , Device(CreateDevice(options, Paths.AssetsFolder))
    , Settings(ReadSettings(Paths.AssetsFolder, options))
{
}

Expected<std::unique_ptr<AppServices>> AppServices::Build(const AppOptions& options, Platform::Core::AppPaths paths)
{
    // make_unique cannot reach the private constructor, so the object is made with new and owned
    // at once. A failed step below returns early, and the half-built app is destroyed with this
    // pointer.
    std::unique_ptr<AppServices> app(new AppServices());
    app->_platform = std::make_unique<PlatformObjects>(options, std::move(paths));
    app->_headless = options.SurfaceKind == AppOptions::Surface::Headless;
    if (!app->_platform->Device && options.SurfaceKind == AppOptions::Surface::Window)
        return Fail(Error::Kind::Unsupported, "no window could be opened (no display?); run with --headless");
    // A kill during a save leaves its temp file; nothing else would ever remove it.
    if (const int swept = Platform::Storage::RemoveStaleTempFiles(app->_platform->Paths.DataFolder); swept > 0)
        Log::Info("App - removed " + std::to_string(swept) + " temporary files of an interrupted save");
    TINTARA_TRY(app->BuildVariables());
    TINTARA_TRY(app->BuildContent());
    // Needs the textures load service from BuildContent, and makes the textures model without
    // which BuildUi creates no screens.
    app->BuildColoringModel(options);
    if (app->_headless)
        app->_browser = std::make_unique<Platform::Services::Browser::LoggingUrlOpener>();
    else
        app->_browser = std::make_unique<Platform::Services::Browser::SdlUrlOpener>();
    // The coloring analytics take the user images service, so this has to follow BuildContent.
    app->BuildServices();
    // Every name the app asked for and the registry lacks, listed at once.
    TINTARA_TRY(app->_registry->CheckStartUp());
    app->BuildUi(options);
    // BuildUi looks up names of its own after the first check, so a second check is needed to
    // catch those.
    TINTARA_TRY(app->_registry->CheckStartUp());
    app->Start();
    // Waits for Start, which brings up the menu's first window. Without screens the import is only
    // logged, and the build still succeeds.
    if (options.ImportPhoto) {
        if (app->_ui)
            app->_ui->ImportPhoto(*options.ImportPhoto);
        else
            Log::Error("App - no screens: the photo \"" + *options.ImportPhoto + "\" is not imported");
    }
    return app;
}

// Defined here because the header only forward-declares AppUi, and a unique_ptr can delete its
// object only where the type is complete.
AppServices::~AppServices() = default;

Expected<void> AppServices::BuildVariables()
{
    auto& p = *_platform;
    _remoteConfig = std::make_unique<Platform::Services::RemoteConfig::HttpRemoteConfigService>(
        p.Http, p.Settings.RemoteSettingsUrl);
    _remoteSettings = std::make_unique<Variables::Source::Utils::RemoteSettingsInit>(
        *_remoteConfig, _variablesUpdated, p.Frames, p.Lifecycle.FocusChanged());
    _fileSerializer
        = std::make_unique<Brelk::Variables::Persistance::PersistentDataSerializer>(p.Paths.DataFolder.string());
    _preferencesSerializer = std::make_unique<Brelk::Variables::Persistance::PreferencesSerializer>(p.Preferences);
    // The registry gets plain pointers to objects this class owns. They are declared before
    // _registry in the class, so they outlive it; keep that order when moving members.
    _registry = std::make_unique<Brelk::Variables::VariablesRegistry>(Brelk::Variables::VariablesRegistry::Context {
        _remoteSettings.get(), &_variablesUpdated, _fileSerializer.get(), _preferencesSerializer.get() });
    // The enum type and the persistable are registered ahead of LoadFile, so both names are known
    // when the file's entries are read.
    _registry->RegisterEnumType<Game::Src::ColoringBook::Model::ToolType>("ToolType");
    _registry->RegisterPersistable("GamesInProgressAnalytics", _gamesInProgressData);
    if (auto loaded = _registry->LoadFile((p.Paths.AssetsFolder / RegistryFile).string()); !loaded)
        return loaded;
    // Persistors first, so restored values survive the variables' own load step.
    _registry->LoadPersistors();
    _registry->LoadVariables();
    // Created last: it takes the registry's persistors, which are loaded by now, together with the
    // lifecycle's focus and quit signals.
    _saveDataWatcher = std::make_unique<Brelk::Variables::Persistance::SaveDataWatcher>(
        _registry->Persistors(), p.Frames, p.Lifecycle.FocusChanged(), p.Lifecycle.Quitting());
    return {};
}

Expected<void> AppServices::BuildContent()
{
    auto& p = *_platform;
    const auto assets = p.Paths.AssetsFolder;
    const std::string data = p.Paths.DataFolder.string();
    // Each pair ties a document to the ContentData member that receives its text, through a
    // pointer to member. Both documents are required: the first one that cannot be read ends the
    // start-up with its path in the error.
    for (auto [file, field] :
        { std::pair { "catalogue/categories.json", &Game::Src::Model::ContentData::DefaultCategoriesAndroid },
            std::pair { "catalogue/pictures.json", &Game::Src::Model::ContentData::DefaultPicturesAndroid } }) {
        auto text = Platform::Storage::ReadTextFile((assets / file).string());
        if (!text)
            return Fail(Error::Kind::NotFound,
                "catalogue document " + (assets / file).string() + ": " + text.GetError().Message);
        _contentData.*field = std::move(*text);
    }
    auto* installTime = Find(_registry->GetInt("AppInstallTimestamp"));
    auto* installedVersion = Find(_registry->GetString("AppInstalledVersion"));
    auto* nonblueChecked = Find(_registry->GetBool("PerformedNonblueSegmentsCheck"));
    auto* outlinesChecked = Find(_registry->GetBool("PerformedOutlinesCheck"));
    // All four variables are dereferenced below, so this stage cannot go on without them.
    // CheckStartUp supplies the error that lists the missing names.
    if (!installTime || !installedVersion || !nonblueChecked || !outlinesChecked)
        return _registry->CheckStartUp();

    // Kept for Start, which fills in the install time when there are no screens.
    _installTime = installTime;
    _contentService = std::make_unique<Game::Src::Services::ContentService>(
        _contentData, *installTime, p.Frames, p.Settings.ContentUrl);
    _userImages = std::make_unique<Game::Src::Services::UserImagesService>(data);
    _importedPictures = std::make_unique<Game::Src::Services::ImportedPicturesService>(data);
    _dataCache = std::make_unique<Game::Src::Common::DataCache>(data);
    // The loader reaches the user's pictures through a callback that asks _userImages on each
    // call. _userImages is declared before the loader in the class, so it is still there for as
    // long as the loader is.
    _texturesLoadService = std::make_unique<Game::Src::Services::TexturesLoadService>(
        Game::Src::Services::TexturesLoadService::Folders { assets.string(), data }, p.Http, p.Frames, p.Jobs,
        [this](const Game::Src::Model::Picture& picture) { return _userImages->GetLatestUserImage(picture); });
    _appVersionRecord
        = std::make_unique<Game::Src::Services::AppVersionRecordService>(*installedVersion, TINTARA_VERSION);
    // The two picture lists are optional: a missing one arrives as empty text and does not stop
    // the start-up, unlike the catalogue documents above.
    _dataMigration = std::make_unique<Game::Src::Services::DataMigrationService>(
        Game::Src::Services::DataMigrationService::Settings { *installedVersion, *nonblueChecked, *outlinesChecked,
            ReadOptionalText(assets / "migration/possible_nonblue_images.txt"),
            ReadOptionalText(assets / "migration/possible_wrong_outlines.txt") },
        p.Preferences, *_dataCache, p.Frames, TINTARA_VERSION);
    return {};
}

// A part that cannot be loaded here is logged or left null instead of ending the build. Registry
// names missed on the way fail the build later, at the CheckStartUp that follows BuildServices.
void AppServices::BuildColoringModel(const AppOptions& options)
{
    auto& p = *_platform;
    // Stays empty when no tier was given or its name is unknown; the detector then has only the
    // device facts to go by.
    std::optional<Game::Src::Services::DeviceTierDetector::Tier> forcedTier;
    if (options.Tier) {
        forcedTier = Game::Src::Services::DeviceTierDetector::ParseTier(*options.Tier);
        if (!forcedTier)
            Log::Error("DeviceTierDetector - unknown tier name \"" + *options.Tier + "\", grading the device instead");
    }
    _tierDetector = std::make_unique<Game::Src::Services::DeviceTierDetector>(
        [this, &options] { return ReadDeviceFacts(options); }, forcedTier);

    auto* mainColor = Find(_registry->GetColor("MainColor"));
    auto* secondaryColor = Find(_registry->GetColor("SecondaryColor"));
    auto* tool = Find(
        _registry->Get<Brelk::Variables::EnumVariable<Game::Src::ColoringBook::Model::ToolType>>("Tool", "ToolType"));
    if (mainColor && secondaryColor && tool) {
        _toolModel = std::make_unique<Game::Src::ColoringBook::Model::SelectedColoringToolModel>(
            *mainColor, *secondaryColor, *tool);
        _toolModel->Load();
    }
    // The brush tool paints with a designer brush: without one a stroke paints nothing.
    if (auto brushes = Game::Src::ColoringBook::Model::BrushLibrary::Load(p.Paths.AssetsFolder)) {
        // Moved into the member first, so the brush selected below comes from the same library
        // that Brushes() hands out.
        _brushes = std::move(*brushes);
        if (_toolModel && !_brushes.Brushes().empty())
            _toolModel->SelectedBrush = _brushes.Brushes().front();
    } else {
        Log::Error("App - the designer brushes did not load: " + brushes.GetError().Message);
    }

    auto texts = Game::Src::Palettes::PalettesModel::ReadDesignerTexts(p.Paths.AssetsFolder.string());
    if (!texts) {
        Log::Error("Palettes - designer palettes not read: " + texts.GetError().Message);
        // Empty texts let the palettes model be built without designer palettes. It has to exist
        // either way, since the palettes service dereferences it just below.
        texts = Game::Src::Palettes::PalettesModel::DesignerTexts {};
    }
    _palettesModel = std::make_unique<Game::Src::Palettes::PalettesModel>(
        std::move(*texts), p.Paths.DataFolder.string(), p.Paths.AssetsFolder.string(), p.Frames);
    _palettesService = std::make_unique<Game::Src::Palettes::PalettesService>(*_palettesModel, p.Frames);

    auto* highResolution = Find(_registry->GetInt("HighTierDeviceTextureResolution"));
    auto* mediumResolution = Find(_registry->GetInt("MediumTierDeviceTextureResolution"));
    // Without a device the model stays null, and BuildUi then makes no screens. A missing
    // resolution name also leaves it null, but that ends the build at CheckStartUp.
    if (p.Device && highResolution && mediumResolution)
        _texturesModel = std::make_unique<Game::Src::ColoringBook::Model::TexturesModel>(
            Game::Src::ColoringBook::Model::TexturesModel::Dependencies { .Device = *p.Device,
                .TexturesLoadService = *_texturesLoadService,
                .Parameters = _parameters,
                .DeviceTierDetector = *_tierDetector,
                .HighTierDeviceTextureResolution = *highResolution,
                .MediumTierDeviceTextureResolution = *mediumResolution,
                .AssetsFolder = p.Paths.AssetsFolder,
                .SceneTime = [this] {
                    // Looked up again on each call, because the coloring scene need not exist when
                    // the model is built. Until it does, the time is 0.
                    const auto* scene = _platform->Scenes.Find(Game::Src::UI::MenuManager::ColoringBookScene);
                    return scene ? static_cast<float>(scene->SceneTime()) : 0.f;
                } });
    // A model can exist without being ready. BuildUi asks only for the model, so the menu still
    // comes up when the shaders failed, and ColoringReady() tells whether a picture can be opened.
    _coloringReady = _texturesModel && _texturesModel->Load();
    if (_texturesModel && !_coloringReady)
        Log::Error("App - the coloring shaders did not load; pictures cannot be opened");
}

// The screen size is the one asked for in the options, not the drawable's, so a window scaled down
// to fit a desktop is graded like the full-size screen. Without a device, the memory and shader
// level keep the defaults of DeviceFacts.
Game::Src::Services::DeviceFacts AppServices::ReadDeviceFacts(const AppOptions& options) const
{
    Game::Src::Services::DeviceFacts facts;
    facts.ScreenWidth = options.ScreenWidth;
    facts.ScreenHeight = options.ScreenHeight;
    if (const auto& device = _platform->Device) {
        const auto& gl = device->Facts();
        facts.SystemMemoryMb = gl.SystemMemoryMb;
        facts.GraphicsShaderLevel = gl.CapabilityLevel;
    }
    return facts; // a desktop has no Android API level
}

void AppServices::BuildServices()
{
    auto* tracking = Find(_registry->GetBool("AnalyticsTrackingEnabled"));
    auto* collectorUrl = Find(_registry->GetString("AnalyticsCollectorUrl"));
    auto* batchSize = Find(_registry->GetInt("AnalyticsCollectorBatchSize"));
    // Returning here also skips the notifications and haptics built at the end. Build runs
    // CheckStartUp right after this method, which turns the missing name into a failed start.
    if (!tracking || !collectorUrl || !batchSize)
        return;
    _eventLog = std::make_unique<Platform::Services::Analytics::EventLogFile>(_platform->Paths.DataFolder.string());
    // The batch size is raised to at least 1 before the cast: 0 and -5 both become 1, while 20
    // stays 20. Cast directly, -5 would turn into a huge unsigned number and a batch would not
    // fill. The size is read once, so a later change of the variable does not reach this
    // collector.
    _remoteAnalytics = std::make_unique<Platform::Services::Analytics::RemoteCollector>(_platform->Http,
        Platform::Services::Analytics::RemoteCollector::Settings {
            collectorUrl->CurrentValue(), static_cast<std::size_t>(std::max(1, batchSize->CurrentValue())) });
#ifdef NDEBUG
    constexpr auto build = Game::Src::Analytics::AnalyticsTracker::Build::Release;
#else
    constexpr auto build = Game::Src::Analytics::AnalyticsTracker::Build::Debug;
#endif
    // The tracker takes the log and the collector by reference. Both are declared before
    // _analytics in the class, so they are destroyed after it.
    _analytics
        = std::make_unique<Game::Src::Analytics::AnalyticsTracker>(*_eventLog, *_remoteAnalytics, *tracking, build);
    _coloringAnalytics = std::make_unique<Tintara::App::ColoringAnalytics>(*_analytics, *_userImages);
    BuildNotifications();
    BuildHapticFeedback();
}

void AppServices::BuildHapticFeedback()
{
    namespace Haptics = Game::Src::Services::Haptic_Feedback;
    auto* enabled = Find(_registry->GetBool("HapticsEnabled"));
    auto* colored = Find(_registry->GetIntCommand("ColoredCommand"));
    if (!enabled || !colored)
        return;
    // Made before the subscription below, which does nothing but publish a request on the broker
    // that this manager is given.
    _hapticFeedbackManager
        = std::make_unique<Haptics::HapticFeedbackManager>(Haptics::HapticFeedbackManager::Dependencies {
            .Feedback = _hapticFeedback,
            .Broker = _platform->Broker,
            .Frames = _platform->Frames,
            .HapticsEnabled = *enabled,
        });
    // A tick for every region coloured.
    _coloredTick = colored->Subscribe(
        [this](const int&) { _platform->Broker.Publish(Haptics::Events::RequestHapticFeedbackEvent {}); });
}

void AppServices::BuildNotifications()
{
    namespace Notifications = Game::Src::Services::Notifications;
    auto* prompted = Find(_registry->GetBool("WasUserPromptedForNotification"));
    auto* enabled = Find(_registry->GetBool("RemindersEnabled"));
    // Leaves _notifications null, which is why Start tests it before calling Init.
    if (!prompted || !enabled)
        return;
    // The same clock goes to the implementation and to the service, so the two agree on the time.
    auto clock = [] { return std::time(nullptr); };
    _desktopNotifier = std::make_unique<Platform::Services::Notifications::DesktopNotifier>("Tintara");
    // The callback refers to the notifier object directly. _desktopNotifier is declared ahead of
    // this implementation in the class and so outlives the callback.
    _notificationsImplementation = std::make_unique<Notifications::Implementation::NotificationsImplementationDesktop>(
        Platform::Services::Notifications::ReminderSchedule(_platform->Paths.DataFolder / "notification_schedule.json"),
        [&notifier = *_desktopNotifier](
            const std::string& title, const std::string& text) { return notifier.Show(title, text); },
        clock);
    // Translate tests _ui on each call because the screens are built after the notifications, and
    // a headless run may have none. Until they exist, a term comes back unchanged.
    _notifications
        = std::make_unique<Notifications::NotificationsService>(Notifications::NotificationsService::Dependencies {
            .Implementation = *_notificationsImplementation,
            .WasUserPromptedForNotification = *prompted,
            .RemindersEnabled = *enabled,
            .Paused = _platform->Lifecycle.Paused(),
            .Translate = [this](const std::string& term) { return _ui ? _ui->Localization().Translate(term) : term; },
            .Clock = clock,
        });
}

void AppServices::BuildUi(const AppOptions& options)
{
    auto& p = *_platform;
    // The registry check in Build has passed by now, so a missing textures model can only come
    // from a missing device.
    if (!p.Device || !_texturesModel) {
        Log::Error("App - no graphics device: running the services without screens");
        return;
    }
    // All the names are looked up before the first test, so a single start reports every missing
    // one instead of stopping at the first.
    auto* termsAccepted = Find(_registry->GetBool("TermsAccepted"));
    auto* returnedToMenu = Find(_registry->GetInt("ReturnedToMenuCount"));
    auto* firstTimeOpen = Find(_registry->GetInt("FirstTimeOpenTimestamp"));
    auto* modalOpen = Find(_registry->GetAnimationCurve("ModalOpenAnimationCurve"));
    auto* modalClose = Find(_registry->GetAnimationCurve("ModalCloseAnimationCurve"));
    auto* language = Find(_registry->GetString("Language"));
    auto* rated = Find(_registry->GetBool("UserHasRatedTheApp"));
    auto* bannerPictures = Find(_registry->GetInt("PicturesToShowReviewBanner"));
    auto* modalReturns = Find(_registry->GetString("PicturesToShowReviewModal"));
    auto* nativeReturns = Find(_registry->GetString("PicturesToShowNativeReviewModal"));
    auto* reminders = Find(_registry->GetBool("RemindersEnabled"));
    auto* haptics = Find(_registry->GetBool("HapticsEnabled"));
    auto* tracking = Find(_registry->GetBool("AnalyticsTrackingEnabled"));
    auto* prompted = Find(_registry->GetBool("WasUserPromptedForNotification"));
    auto* colorPickerDisplayed = Find(_registry->GetBool("ColorPickerDisplayed"));
    if (!termsAccepted || !returnedToMenu || !firstTimeOpen || !modalOpen || !modalClose || !language || !rated
        || !bannerPictures || !modalReturns || !nativeReturns || !reminders || !haptics || !tracking || !prompted
        || !colorPickerDisplayed)
        return; // the start-up check names what is missing

    // The drawable can be smaller than the size asked for, and the density below shrinks with it.
    // With 1080 pixels asked for at 400 dpi and a drawable 540 wide, the result is 400 * 540 /
    // 1080 = 200 dpi, and both 1080 / 400 and 540 / 200 give 2.7 inches.
    const auto drawable = p.Device->GetDrawableSize();
    p.Input.SetPointScale(p.Device->PointScale());
    // The window may be scaled to fit the desktop: the density follows, so inches stay the phone's.
    const float dpi = ScreenDpi(options) * static_cast<float>(drawable.Width) / static_cast<float>(options.ScreenWidth);
    // The variables are matched by position with the members of MenuVariables. Several neighbours
    // share a type, such as the run of booleans at the end, so two swapped entries would still
    // compile.
    _ui = std::make_unique<AppUi>(*this,
        AppUi::MenuVariables { *termsAccepted, *returnedToMenu, *firstTimeOpen, *modalOpen, *modalClose, *language,
            *rated, *bannerPictures, *modalReturns, *nativeReturns, *reminders, *haptics, *tracking, *prompted,
            *colorPickerDisplayed },
        Platform::Core::ScreenInfo { drawable.Width, drawable.Height, dpi });
}

void AppServices::Start()
{
    auto& p = *_platform;
    // Both loads come before the screens start, so that the imported pictures are already in the
    // content data when the menu opens its first window.
    _userImages->LoadData();
    _importedPictures->LoadData();
    _contentData.SetImportedPictures(_importedPictures->Pictures());
    if (_ui) {
        _ui->Start(); // the boot object: first-start times; the menu's first window
    } else {
        // No boot object runs in this case, so the frame rate, the remote settings and the install
        // time are set up here.
        p.Frames.SetTargetFrameRate(Platform::Core::FrameLoop::DefaultFrameRate);
        _remoteSettings->Initialize();
        // Only 0 or a negative value counts as not yet set, so a time stored by an earlier run is
        // kept.
        if (_installTime->CurrentValue() <= 0)
            _installTime->SetCurrentValue(
                Game::Src::Common::Helpers::TimestampInSeconds(std::chrono::system_clock::now()));
        // Without screens, the back button leaves the app.
        _backButton
            = p.Input.BackButton().Subscribe([this](const Platform::Rx::Unit&) { _platform->Lifecycle.Quit(); });
    }
    // From here on the steps are the same with or without screens; with screens, they run after
    // the menu's first window is up.
    _appVersionRecord->Start();
    _dataMigration->Awake();
    _dataMigration->Start();
    _contentService->Start();
    if (_notifications)
        _notifications->Init();
    // The one poll of the shared HTTP client each frame, for every service that uses it.
    _frameUpdate = p.Frames.EveryUpdate([this] { _platform->Http.Poll(); });
    // Events still waiting for a full batch are sent on pause instead of being held until the app
    // returns.
    _pauseFlush = p.Lifecycle.Paused().Subscribe([this](const Platform::Rx::Unit&) { FlushAnalytics(); });
    // What the window showed was lost (uncovered, restored): draw the whole frame again.
    _repaint = p.Input.RepaintRequested().Subscribe([this](const Platform::Rx::Unit&) { _forceRedraw = true; });
    _fullScreenKey = p.Input.Keys().Subscribe([this](const Platform::Input::KeyCommand& command) {
        if (command == Platform::Input::KeyCommand::ToggleFullScreen && _platform->Device)
            _platform->Device->ToggleFullScreen();
    });
}

void AppServices::Run(std::optional<std::int64_t> frames)
{
    auto& p = *_platform;
    // The limit is compared with the frame loop's own count, not one begun here: with 100 frames
    // already run, Run(120) runs 20 more. RunFrame's false only means that nothing was drawn, so
    // it does not end the loop.
    while (!p.Lifecycle.IsQuitting() && (!frames || p.Frames.FrameCount() < *frames))
        RunFrame();
}

bool AppServices::RunFrame()
{
    auto& p = *_platform;
    // A headless run steps time by a fixed amount however long a frame really takes, so background
    // work (decoding, saving) finishes within its frame: scripted runs behave alike on any machine.
    if (_headless)
        p.Jobs.WaitIdle();
    // Input comes before the updates, so they react to it within the same frame.
    p.Input.Poll();
    p.Frames.RunFrame();
    // Tested after both steps above, since input or an update may have asked to quit. The screens
    // are then left alone.
    if (!_ui || p.Lifecycle.IsQuitting())
        return false;
    _ui->Update(p.Frames.DeltaTime());
    // Has to come before the redraw test: a change of size sets _forceRedraw, and the new layout
    // is then drawn in this same frame.
    FollowDrawableSize();
    // An idle frame draws nothing: the window keeps showing the last one.
    if (!_forceRedraw && !_ui->NeedsRedraw())
        return false;
    // Cleared before Draw, so a request made while drawing is kept for the next frame.
    _forceRedraw = false;
    _ui->Draw();
    p.Device->Swap();
    // The offscreen driver's swap presents nothing and so waits for nothing: without this the queued
    // work of headless frames piles up in the driver (a flush alone still lets it queue), and headless
    // timings would not include the drawing.
    if (_headless)
        p.Device->Finish();
    // Counts only frames drawn by this method: idle frames have returned above, and Capture draws
    // without adding to it.
    ++_redraws;
    return true;
}

void AppServices::FollowDrawableSize()
{
    const auto drawable = _platform->Device->GetDrawableSize();
    auto& canvas = _ui->Canvas();
    // The canvas holds the size last laid out, so comparing with it finds a change whatever caused
    // it, full screen switching included.
    if (drawable.Width == canvas.ScreenWidth() && drawable.Height == canvas.ScreenHeight())
        return;
    // A resized window: lay out again for the new shape (screen conditions keep their first answer).
    _platform->Input.SetPointScale(_platform->Device->PointScale());
    // A width or height of 0 is raised to 1, so the layout does not get an empty screen; 800 stays
    // 800.
    _ui->Resize(std::max(drawable.Width, 1), std::max(drawable.Height, 1));
    // The last picture was drawn for the old size, so a redraw is due even if the screens report
    // no change.
    _forceRedraw = true;
}

Expected<Platform::Image::Image> AppServices::Capture()
{
    if (!_ui)
        return Fail(Error::Kind::Unsupported, "no graphics device, nothing to capture");
    // Zero elapsed time lets the screens take up pending changes without moving their animations
    // on.
    _ui->Update(0);
    // Draws regardless of NeedsRedraw and reads the pixels without a Swap in between, because the
    // contents of a back buffer are not guaranteed after one.
    _ui->Draw();
    return _platform->Device->ReadDrawable();
}

void AppServices::Quit()
{
    auto& p = *_platform;
    // Raises the quit signal that the save watcher was given, so saving starts first. WaitIdle
    // stays last, so that jobs queued by the steps before it are finished too.
    p.Lifecycle.Quit();
    FlushAnalytics();
    p.Jobs.WaitIdle();
}

void AppServices::FlushAnalytics()
{
    // The collector exists only once BuildServices has found its variables.
    if (_remoteAnalytics)
        _remoteAnalytics->Flush();
}

} // namespace Tintara::App
