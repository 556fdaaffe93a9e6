#pragma once

#include "coloring/services/ColoringScene.h"
#include "platform/core/Screen.h"
#include "platform/services/store/InAppReview.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRenderer.h"
#include "screens/picture_cell/PictureCellItem.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/StackedAnalyticsEvent.h"
#include "services/review/MyReviewManager.h"
#include "shell/services/GameBoot.h"
#include "shell/services/GameStarter.h"
#include "shell/services/MenuGameMenu.h"
#include "shell/services/ads/NoAdvertising.h"
#include "shell/ui/adaptation/ScreenConditions.h"
#include "shell/ui/navigation/HwButtonManager.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/navigation/WindowContext.h"
#include "shell/ui/navigation/WindowList.h"
#include "shell/ui/snap_list/PointerState.h"
#include "shell/ui/theme/Theme.h"
#include "shell/ui/views/IconsList.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Tintara::App {

class AppFinishing;
class AppPhotoImport;
class AppServices;
struct PlatformObjects;

// The menu scene: fonts, localisation, the canvas with its event system and renderer, the window
// stack, boot and game start, and the coloring scene while it is loaded. Built after the shared
// services, which it only borrows.
class AppUi final : private Game::Src::Review::IReviewDialogs {
public:
    // The registry entries the menu scene uses, looked up by the caller.
    struct MenuVariables {
        Brelk::Variables::BoolVariable& TermsAccepted;
        Brelk::Variables::IntVariable& ReturnedToMenuCount;
        Brelk::Variables::IntVariable& FirstTimeOpenTimestamp;
        const Brelk::Variables::AnimationCurveVariable& ModalOpenAnimationCurve;
        const Brelk::Variables::AnimationCurveVariable& ModalCloseAnimationCurve;
        Brelk::Variables::StringVariable& Language; // persisted; empty: the system's
        Brelk::Variables::BoolVariable& UserHasRatedTheApp;
        Brelk::Variables::IntVariable& PicturesToShowReviewBanner;
        Brelk::Variables::StringVariable& PicturesToShowReviewModal;
        Brelk::Variables::StringVariable& PicturesToShowNativeReviewModal;
        Brelk::Variables::BoolVariable& RemindersEnabled;
        Brelk::Variables::BoolVariable& HapticsEnabled;
        Brelk::Variables::BoolVariable& AnalyticsTrackingEnabled;
        Brelk::Variables::BoolVariable& WasUserPromptedForNotification;
        Brelk::Variables::BoolVariable& ColorPickerDisplayed;
    };

    AppUi(AppServices& services, MenuVariables variables, Platform::Core::ScreenInfo screen);
    ~AppUi();
    AppUi(const AppUi&) = delete;
    AppUi& operator=(const AppUi&) = delete;

    // The menu manager opens its first window; the boot object records the first start.
    void Start();
    // Opens the photo import window on the photo; a photo that cannot become a page leaves a toast
    // and nothing imported. Before the terms are accepted the photo waits for them.
    void ImportPhoto(const std::filesystem::path& photo);
    // The drawable changed size (a resized window).
    void Resize(int width, int height);
    // Per frame, after the frame's updates: tweens and the view tree.
    void Update(double deltaSeconds);
    // Something on screen changed since the last draw.
    bool NeedsRedraw() const;
    // Draws the picture (while coloring) and the canvas into the window's drawable.
    void Draw();

    Platform::Ui::Canvas& Canvas() { return _canvas; }
    const Platform::Text::Localization& Localization() const { return _localization; }
    Game::Src::UI::MenuManager& Menu() { return *_menu; }
    Game::Src::Services::GameStarter& Starter() { return *_gameStarter; }
    // Null when the filters could not be read.
    AppFinishing* Finishing() { return _finishing.get(); }

private:
    void AdaptToScreen(Platform::Core::ScreenInfo screen);
    void RegisterWindows();
    void RegisterMenuScreens();
    void RegisterDialogs();
    std::unique_ptr<Game::Src::UI::Window> MakeTabBar();
    // The named analytics event of a menu action, made on first use.
    Game::Src::Analytics::AnalyticsEvent& MenuEvent(const std::string& name);
    // Confirmed quit: the app goes to the back, as a phone sends its task there.
    void QuitApp();
    // The density class's column count of the menu's grids.
    int MenuColumns();
    void ConnectInput();
    void OnSceneLoaded(const std::string& name);
    void ShowToast(const std::string& term);
    void RegisterEngagementDialogs();
    std::unique_ptr<Game::Src::UI::Window> MakeSettings();
    // The saved language, else the system's; a choice in settings switches at once and is saved.
    void ApplySavedLanguage();
    void ChooseLanguage(const std::string& language);
    // Asks once for notifications, at the first return to the menu from a picture.
    void MaybeAskForNotifications();
    // The review prompt's dialogs.
    bool AskForReview(std::function<void(bool)> onAnswered) override;
    void ThankForReview() override;
    void ReportStoreUnavailable() override;
    // The gallery's share entry: the finishing flow over the gallery's own navigation.
    std::function<void(Game::Src::UI::NavigationController&, Game::Src::Model::UserImagePtr)> ShareFromGallery();
    std::function<void(Game::Src::Model::UserImagePtr, std::function<void()>, std::function<void()>)> OpenFinishing();

    AppServices& _services;
    PlatformObjects& _platform;
    MenuVariables _variables;
    Platform::Core::ScreenInfo _screen;
    Platform::Text::Localization _localization;
    Platform::Text::FontLibrary _fonts;
    Game::Src::UI::Theme _theme;
    Game::Src::UI::Adaptation::ScreenConditions _conditions;
    Platform::Tween::TweenManager _tweens;
    Platform::Ui::Canvas _canvas;
    Platform::Ui::EventSystem _events { _canvas };
    // The frame's fingers, for controls that follow them each frame (palette pages, sheets).
    Game::Src::UI::SnapReusableScrollList::PointerState _pointerState;
    std::unique_ptr<Platform::Ui::UiRenderer> _renderer;
    Platform::Ui::View* _coloringLayer = nullptr;
    Platform::Tween::Tween _coloringFade;

    Game::Src::Ads::NoAdvertising _advertising;
    Game::Src::Analytics::AnalyticsEvent _windowOpenEvent;
    Game::Src::Analytics::AnalyticsEvent _startOverEvent, _continueEvent, _startOverCancelEvent;
    Game::Src::Analytics::AnalyticsEvent _downloadCancelEvent;
    Game::Src::Analytics::AnalyticsEvent _colorSelectedEvent, _colorDeletedEvent;
    Brelk::Variables::BoolVariable* _colorPickerOpen;
    std::unique_ptr<Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews::PictureCellItem::Dependencies>
        _cellDependencies;
    std::unique_ptr<Game::Src::Analytics::StackedAnalyticsEvent> _gamesInProgress;
    std::map<std::string, std::unique_ptr<Game::Src::Analytics::AnalyticsEvent>> _menuEvents;
    Game::Src::UI::Common::IconsList _icons;
    // Desktops have no store review sheet.
    Platform::Services::Store::NoInAppReview _inAppReview;
    std::unique_ptr<Game::Src::Review::MyReviewManager> _reviewPromptOwner;
    Game::Src::Review::MyReviewManager& _reviewPrompt;

    Game::Src::UI::Common::HwButtonManager _hwButtons;
    Game::Src::UI::WindowList _windows;
    std::unique_ptr<Game::Src::UI::MenuManager> _menu;
    std::unique_ptr<Game::Src::UI::WindowContext> _windowContext;
    std::unique_ptr<Game::Src::Services::MenuGameMenu> _gameMenu;
    std::unique_ptr<Game::Src::GameBoot> _boot;
    std::unique_ptr<Game::Src::Services::GameStarter> _gameStarter;
    std::unique_ptr<AppFinishing> _finishing;
    std::unique_ptr<AppPhotoImport> _photoImport;
    std::optional<std::filesystem::path> _photoAfterTerms;
    std::unique_ptr<Game::Src::ColoringBook::Services::ColoringScene> _coloringScene;

    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Tintara::App
