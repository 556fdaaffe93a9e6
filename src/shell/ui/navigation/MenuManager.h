#pragma once

#include "platform/core/SceneManager.h"
#include "platform/rx/Routine.h"
#include "platform/rx/Scheduler.h"
#include "services/analytics/AnalyticsEvent.h"
#include "shell/common/EventDispatcher.h"
#include "shell/ui/navigation/IModalWindowPresenter.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/navigation/WindowList.h"
#include "variables/TypedVariables.h"

#include <concepts>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Game::Src::UI::Common {
class HwButtonManager;
}

namespace Game::Src::UI {

class NavigationController;

// The root of the menu: opens and closes top-level windows (screens, dialogs, toasts) in its own
// layer of the canvas, routes the back button to the newest of them, and loads and unloads the
// coloring scene over the menu. One per app, made by the composition root and passed by
// reference. Main thread only.
class MenuManager final : public Windows::IModalWindowPresenter {
public:
    static constexpr const char* ColoringBookScene = "ColoringBook";

    struct Dependencies {
        Platform::Ui::View& Canvas; // the manager's layer is added to it
        WindowList& AllWindows;
        Platform::Core::SceneManager& Scenes;
        Platform::Rx::IFrameScheduler& Frames;
        Common::HwButtonManager& HwButtons;
        Src::Common::EventDispatcher& Events;
        Brelk::Variables::BoolVariable& TermsAccepted; // persisted
        Brelk::Variables::IntVariable& ReturnedToMenuCount; // persisted
        Analytics::AnalyticsEvent* WindowOpenAnalyticsEvent = nullptr;
        // The privacy-terms window, opened at start until the terms are accepted (when registered).
        std::optional<std::type_index> TermsWindow;
    };

    explicit MenuManager(Dependencies dependencies);
    ~MenuManager() override;
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    bool OpenFirstWindowAutomatically = true;
    // How long the coloring screen stays up after a close is asked for (its exit transition); it
    // still takes input meanwhile. 0: the scene goes on the next frame.
    double ColoringSceneExitSeconds = 0;

    // Opens the root navigation controller (and the terms window) and installs the back handler.
    void Start();

    // Opens the template of class T, or shows the open window of that class; null without a template.
    template <std::derived_from<Window> T> T* OpenWindow()
    {
        const auto* found = GetTemplate<T>();
        return found ? static_cast<T*>(OpenWindow(*found)) : nullptr;
    }
    Window* OpenWindow(const WindowList::Template& windowTemplate);
    // Closes one top-level window at once, without animation. Refused (logged) when it is not open.
    void CloseWindow(Window* window);
    // Closes every open window of exactly class T, newest first.
    template <std::derived_from<Window> T> void CloseWindow() { CloseWindowsOfType(typeid(T)); }

    // The first template of exactly class T; null (logged "Prefab not found for type T") without one.
    template <std::derived_from<Window> T> const WindowList::Template* GetTemplate() const
    {
        return GetTemplate(typeid(T));
    }
    const WindowList::Template* GetTemplate(std::type_index type) const;
    // Makes a window from a template without opening it (navigation controllers push such windows).
    std::unique_ptr<Window> MakeWindow(const WindowList::Template& windowTemplate);

    void DismissModalWindow(Window& window) override { CloseWindow(&window); }

    int WindowsCount() const;
    int ActiveWindowsCount() const;
    // The open windows, in opening order.
    std::vector<Window*> OpenWindows() const;
    // The first open navigation controller (looking through a tab bar into its active tab).
    NavigationController* TopNavigatonController() const;
    Windows::IModalWindowPresenter& TopModalWindowPresenter();

    void OpenColoringBook();
    void CloseColoringBook(bool incrementReturnedToMainMenuCount);
    // Whether the coloring scene is loading or unloading.
    bool IsLoadingScene() const { return _sceneStep != SceneStep::Idle; }

    // The layer the windows live in.
    Platform::Ui::View& Layer() { return _layer; }
    // The start-up cover goes into the layer and stays above every window opened while it is shown.
    Platform::Ui::View& SetSplashCover(std::unique_ptr<Platform::Ui::View> cover);
    Platform::Ui::View* SplashCover() const { return _fakeSplashScreen.Get(); }

protected:
    Window* PresentModalWindowOfType(std::type_index type) override;

private:
    struct OpenEntry {
        Window* Opened;
        std::type_index Type; // the template's class
        WindowHandle Handle;
    };

    // Drops windows deleted behind the manager's back, so no entry ever dangles.
    void Prune() const;
    void HideWindowsUnderneath(std::type_index type);
    void CloseWindowsOfType(std::type_index type);
    void OnBackButton();
    bool IsAlive(const Window* window) const;
    bool IsOpen(const Window* window) const;
    Platform::Rx::Routine LoadColoringBook();
    Platform::Rx::Routine UnloadColoringBook(bool increment);
    void FinishUnload(bool increment);
    void HideMenuForScene(std::vector<WindowHandle> windows);
    void ShowMenuAfterScene();

    Dependencies _dependencies;
    Platform::Ui::View& _layer;
    Platform::Ui::ViewRef _layerRef;
    Platform::Ui::ViewRef _fakeSplashScreen;
    mutable std::vector<OpenEntry> _currentlyOpenWindows;
    // Every window made from a template and not yet destroyed, so a stale pointer is never read.
    std::unordered_map<const Window*, WindowHandle> _madeWindows;
    // The windows the coloring scene covers: those open when its load began (not the scene's own
    // dialogs and toasts opened while it sets up).
    std::vector<WindowHandle> _hiddenForScene;
    enum class SceneStep { Idle, Loading, Unloading };
    SceneStep _sceneStep = SceneStep::Idle;
    // A close asked for while the scene loads (its set-up failed): done once the load ends.
    std::optional<bool> _closeAfterLoad;
    bool _backCallbackPushed = false;
    Platform::Rx::RoutineHandle _sceneRoutine;
};

} // namespace Game::Src::UI
