#pragma once

#include "coloring/model/BrushLibrary.h"
#include "coloring/model/ColoringBookParameters.h"
#include "coloring/model/DeviceTierDetector.h"
#include "coloring/model/SelectedColoringToolModel.h"
#include "coloring/model/TexturesModel.h"
#include "content/migration/AppVersionRecordService.h"
#include "content/migration/DataMigrationService.h"
#include "content/model/ContentData.h"
#include "content/services/ContentService.h"
#include "content/services/UserImagesService.h"
#include "content/textures/DataCache.h"
#include "content/textures/TexturesLoadService.h"
#include "main/AppOptions.h"
#include "main/ColoringAnalytics.h"
#include "palettes/model/PalettesModel.h"
#include "palettes/model/PalettesService.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/JobPool.h"
#include "platform/core/SceneManager.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/input/EventPump.h"
#include "platform/net/HttpClient.h"
#include "platform/rx/MessageBroker.h"
#include "platform/services/analytics/EventLogFile.h"
#include "platform/services/analytics/RemoteCollector.h"
#include "platform/services/browser/UrlOpener.h"
#include "platform/services/notifications/DesktopNotifier.h"
#include "platform/services/remote_config/HttpRemoteConfigService.h"
#include "platform/storage/PreferencesStore.h"
#include "services/analytics/AnalyticsTracker.h"
#include "services/analytics/StackedAnalyticsEvent.h"
#include "services/haptic_feedback/HapticFeedbackManager.h"
#include "services/notifications/NotificationsImplementationDesktop.h"
#include "services/notifications/NotificationsService.h"
#include "shell/common/Constants.h"
#include "shell/common/EventDispatcher.h"
#include "variables/VariablesUpdatedHandler.h"
#include "variables/persistance/PersistentDataSerializer.h"
#include "variables/persistance/PreferencesSerializer.h"
#include "variables/persistance/SaveDataWatcher.h"
#include "variables/registry/VariablesRegistry.h"
#include "variables/remote/RemoteSettingsInit.h"

#include <memory>

namespace Tintara::App {

class AppUi;

// The engine-level objects every part of the app runs on.
struct PlatformObjects {
    PlatformObjects(const AppOptions& options, Platform::Core::AppPaths paths);

    Platform::Core::AppPaths Paths;
    Platform::Core::FrameLoop Frames;
    Platform::Core::AppLifecycle Lifecycle;
    Platform::Input::EventPump Input { Lifecycle };
    Platform::Core::SceneManager Scenes;
    Platform::Core::JobPool Jobs;
    Platform::Rx::MessageBroker Broker;
    Game::Src::Common::EventDispatcher Events { Broker };
    Platform::Storage::PreferencesStore Preferences;
    Platform::Net::HttpClient Http;
    std::unique_ptr<Platform::Gfx::GraphicsDevice> Device;
    Game::Src::Common::Constants Settings;
};

// Every shared object of the app, built once from assets/ and handed to the components that
// need them. Declaration order is construction order; destruction runs the other way.
class AppServices {
public:
    static Platform::Core::Expected<std::unique_ptr<AppServices>> Build(
        const AppOptions& options, Platform::Core::AppPaths paths);
    ~AppServices();

    PlatformObjects& Platform() { return *_platform; }
    Brelk::Variables::VariablesRegistry& Registry() { return *_registry; }
    Variables::Source::Utils::RemoteSettingsInit& RemoteSettings() { return *_remoteSettings; }
    Brelk::Variables::IntVariable& InstallTime() { return *_installTime; }
    Game::Src::Model::ContentData& Content() { return _contentData; }
    Game::Src::Services::UserImagesService& UserImages() { return *_userImages; }
    Game::Src::Services::TexturesLoadService& TexturesLoadService() { return *_texturesLoadService; }
    Game::Src::Services::DeviceTierDetector& TierDetector() { return *_tierDetector; }
    Game::Src::ColoringBook::Model::SelectedColoringToolModel& ToolModel() { return *_toolModel; }
    Game::Src::ColoringBook::Model::ColoringBookParameters& Parameters() { return _parameters; }
    Game::Src::ColoringBook::Model::TexturesModel& TexturesModel() { return *_texturesModel; }
    // The designer brushes; empty (logged) when their document cannot be read.
    const Game::Src::ColoringBook::Model::BrushLibrary& Brushes() const { return _brushes; }
    // The coloring shaders and designer images loaded: a picture can be opened.
    bool ColoringReady() const { return _coloringReady; }
    bool Headless() const { return _headless; }
    Game::Src::Palettes::PalettesModel& Palettes() { return *_palettesModel; }
    Game::Src::Analytics::AnalyticsTracker& Analytics() { return *_analytics; }
    Game::Src::Analytics::StackedAnalyticsEventData& GamesInProgressData() { return _gamesInProgressData; }
    Game::Src::ColoringBook::Coloring::IColoringAnalytics& ColoringAnalytics() { return *_coloringAnalytics; }
    // Null when the registry lacks the reminder entries.
    Game::Src::Services::Notifications::NotificationsService* Notifications() { return _notifications.get(); }
    // The system browser; headless runs only log the address.
    Platform::Services::Browser::IUrlOpener& Browser() { return *_browser; }
    // Null when there is no graphics device (a headless machine without GL).
    AppUi* Ui() { return _ui.get(); }

    // Runs frames until `frames` have passed (or forever when absent) or the app quits.
    void Run(std::optional<std::int64_t> frames);
    // One frame: input, updates, and a redraw when something on screen changed. True when it drew.
    bool RunFrame();
    // Draws the current screen now and returns its pixels (screenshots).
    Platform::Core::Expected<Platform::Image::Image> Capture();
    std::int64_t RedrawCount() const { return _redraws; }
    // The normal quit path: lifecycle quit (persisted values save), pending writes finish.
    void Quit();
    void PrintSummary() const;

private:
    AppServices() = default;
    Platform::Core::Expected<void> BuildVariables();
    Platform::Core::Expected<void> BuildContent();
    void BuildColoringModel(const AppOptions& options);
    void BuildServices();
    void Start();
    void FlushAnalytics();
    void BuildNotifications();
    void BuildHapticFeedback();
    void BuildUi(const AppOptions& options);
    void FollowDrawableSize();
    Game::Src::Services::DeviceFacts ReadDeviceFacts(const AppOptions& options) const;

    std::unique_ptr<PlatformObjects> _platform;

    // Variables and their persistence
    std::unique_ptr<Platform::Services::RemoteConfig::HttpRemoteConfigService> _remoteConfig;
    Brelk::Variables::VariablesUpdatedHandler _variablesUpdated;
    std::unique_ptr<Variables::Source::Utils::RemoteSettingsInit> _remoteSettings;
    std::unique_ptr<Brelk::Variables::Persistance::PersistentDataSerializer> _fileSerializer;
    std::unique_ptr<Brelk::Variables::Persistance::PreferencesSerializer> _preferencesSerializer;
    // Persisted counters listed by a persistor of the registry: built before it, gone after it.
    Game::Src::Analytics::StackedAnalyticsEventData _gamesInProgressData { "games_in_progress" };
    std::unique_ptr<Brelk::Variables::VariablesRegistry> _registry;
    std::unique_ptr<Brelk::Variables::Persistance::SaveDataWatcher> _saveDataWatcher;

    // Content and storage
    Game::Src::Model::ContentData _contentData;
    std::unique_ptr<Game::Src::Services::ContentService> _contentService;
    std::unique_ptr<Game::Src::Services::UserImagesService> _userImages;
    std::unique_ptr<Game::Src::Common::DataCache> _dataCache;
    std::unique_ptr<Game::Src::Services::TexturesLoadService> _texturesLoadService;
    std::unique_ptr<Game::Src::Services::AppVersionRecordService> _appVersionRecord;
    std::unique_ptr<Game::Src::Services::DataMigrationService> _dataMigration;

    // Coloring model and palettes
    std::unique_ptr<Game::Src::Services::DeviceTierDetector> _tierDetector;
    std::unique_ptr<Game::Src::ColoringBook::Model::SelectedColoringToolModel> _toolModel;
    Game::Src::ColoringBook::Model::BrushLibrary _brushes;
    std::unique_ptr<Game::Src::Palettes::PalettesModel> _palettesModel;
    std::unique_ptr<Game::Src::Palettes::PalettesService> _palettesService;

    // Engagement
    std::unique_ptr<Platform::Services::Browser::IUrlOpener> _browser;
    std::unique_ptr<Platform::Services::Analytics::EventLogFile> _eventLog;
    std::unique_ptr<Platform::Services::Analytics::RemoteCollector> _remoteAnalytics;
    std::unique_ptr<Game::Src::Analytics::AnalyticsTracker> _analytics;

    std::unique_ptr<Tintara::App::ColoringAnalytics> _coloringAnalytics;
    std::unique_ptr<Platform::Services::Notifications::DesktopNotifier> _desktopNotifier;
    std::unique_ptr<Game::Src::Services::Notifications::Implementation::NotificationsImplementationDesktop>
        _notificationsImplementation;
    std::unique_ptr<Game::Src::Services::Notifications::NotificationsService> _notifications;
    Game::Src::Services::Haptic_Feedback::HapticFeedbackLog _hapticFeedback;
    std::unique_ptr<Game::Src::Services::Haptic_Feedback::HapticFeedbackManager> _hapticFeedbackManager;
    Platform::Rx::Subscription _coloredTick;
    Brelk::Variables::IntVariable* _installTime = nullptr;
    Platform::Rx::Subscription _frameUpdate;
    Platform::Rx::Subscription _pauseFlush;
    Platform::Rx::Subscription _backButton;
    Platform::Rx::Subscription _repaint;
    Platform::Rx::Subscription _fullScreenKey;
    // The picture being coloured
    Game::Src::ColoringBook::Model::ColoringBookParameters _parameters;
    std::unique_ptr<Game::Src::ColoringBook::Model::TexturesModel> _texturesModel;
    // The menu scene; destroyed first, it borrows everything above.
    std::unique_ptr<AppUi> _ui;
    std::int64_t _redraws = 0;
    bool _forceRedraw = true;
    bool _headless = false;
    bool _coloringReady = false;
};

} // namespace Tintara::App
