/*
 * Keeps a list of the open top-level windows beside the view layer that holds them. Opening
 * searches the list by the template's class first and makes a window only on a miss. Windows can
 * be destroyed elsewhere, so methods call Prune before they rely on the raw pointers in the list.
 * The coloring scene is loaded and unloaded by coroutines that share one step flag; the windows it
 * covers are remembered by handle and shown again after the unload.
 */
#include "shell/ui/navigation/MenuManager.h"

#include "platform/core/Log.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/navigation/HwButtonEmptyWindowsEvent.h"
#include "shell/ui/navigation/HwButtonManager.h"
#include "shell/ui/navigation/IActiveWindowHost.h"
#include "shell/ui/navigation/NavigationController.h"
#include "shell/ui/navigation/RootNavigationController.h"
#include "shell/ui/navigation/TypeNames.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace Game::Src::UI {

using Platform::Core::Log::Error;

MenuManager::MenuManager(Dependencies dependencies)
    : _dependencies(dependencies)
    , _layer(dependencies.Canvas.AddChild<Platform::Ui::View>("MenuManager"))
    , _layerRef(_layer.Ref())
{
    _layer.Transform.Stretch();
}

MenuManager::~MenuManager()
{
    // The scene routines are members that use this object when they resume, so they are stopped
    // first. The layer is then reached through its ref, because the plain reference cannot tell
    // whether the view still exists.
    _sceneRoutine.Cancel();
    // The windows refer to the manager: they go with it.
    if (auto* layer = _layerRef.Get())
        layer->Detach();
}

void MenuManager::Prune() const
{
    // An entry goes once its handle stops returning the window. Opened is only compared here,
    // never dereferenced, so it may already point at a deleted window.
    std::erase_if(_currentlyOpenWindows, [](const OpenEntry& entry) { return entry.Handle.Get() != entry.Opened; });
}

int MenuManager::WindowsCount() const
{
    Prune();
    return static_cast<int>(_currentlyOpenWindows.size());
}

void MenuManager::Start()
{
    if (OpenFirstWindowAutomatically) {
        // The root opens first, so the terms window comes after it in the list and takes the back
        // button as the newest entry.
        OpenWindow<Windows::RootNavigationControllers::RootNavigationController>();
        // Asks the list directly, because GetTemplate would log an error when the terms window is
        // not registered.
        const auto* terms
            = _dependencies.TermsWindow ? _dependencies.AllWindows.Find(*_dependencies.TermsWindow) : nullptr;
        if (terms && !_dependencies.TermsAccepted.CurrentValue())
            OpenWindow(*terms);
    }
    // A second call to Start must not put the same handler on the stack twice.
    if (!_backCallbackPushed) {
        _backCallbackPushed = true;
        _dependencies.HwButtons.PushCallback([this] { OnBackButton(); });
    }
}

const WindowList::Template* MenuManager::GetTemplate(std::type_index type) const
{
    const auto* found = _dependencies.AllWindows.Find(type);
    if (!found)
        Error("Prefab not found for type " + ShortTypeName(type));
    return found;
}

std::unique_ptr<Window> MenuManager::MakeWindow(const WindowList::Template& windowTemplate)
{
    // A template may have no Make function, or Make may return null; both end in the error below.
    auto window = windowTemplate.Make ? windowTemplate.Make() : nullptr;
    if (!window) {
        Error("The template of " + windowTemplate.TypeName + " made no window");
        return nullptr;
    }
    // Clearing out entries with an empty handle on each call keeps the map from growing with every
    // window ever made. A new window at a reused address overwrites the old entry.
    std::erase_if(_madeWindows, [](const auto& entry) { return !entry.second; });
    _madeWindows[window.get()] = window->Handle();
    return window;
}

Window* MenuManager::OpenWindow(const WindowList::Template& windowTemplate)
{
    Prune();
    // An open window of the class is shown again; its flag stands for the template's.
    auto existing = std::ranges::find(_currentlyOpenWindows, windowTemplate.Type, &OpenEntry::Type);
    // The window is made before anything is hidden, so a template that makes nothing leaves the
    // open windows as they were.
    std::unique_ptr<Window> made;
    if (existing == _currentlyOpenWindows.end()) {
        made = MakeWindow(windowTemplate);
        if (!made)
            return nullptr;
    }
    const bool disableUnderneath = made ? made->DisableWindowsUnderneath : existing->Opened->DisableWindowsUnderneath;
    // The pointer is taken out before the others are hidden, because closing windows erases from
    // the list and can invalidate the iterator.
    Window* window = made ? made.get() : existing->Opened;
    if (!_currentlyOpenWindows.empty() && disableUnderneath)
        HideWindowsUnderneath(windowTemplate.Type);
    if (!made) {
        window->SetActive(true);
    } else {
        _layer.AddChild(std::move(made));
        _currentlyOpenWindows.push_back({ window, windowTemplate.Type, window->Handle() });
        // The new window joined the layer after the cover, so a cover still showing has to be
        // moved to the end again.
        if (auto* cover = _fakeSplashScreen.Get(); cover && cover->IsActiveSelf())
            cover->SetAsLastSibling();
        // Only a newly made window plays its opening; one shown again is just set active and keeps
        // its place in the list.
        if (auto* animated = dynamic_cast<AnimatedWindow*>(window))
            animated->Open();
    }
    // Published for a window shown again as well as for a new one.
    if (_dependencies.WindowOpenAnalyticsEvent)
        _dependencies.WindowOpenAnalyticsEvent->Publish(*window);
    return window;
}

void MenuManager::HideWindowsUnderneath(std::type_index type)
{
    // Newest first; closing edits the list, so walk a copy.
    const auto open = _currentlyOpenWindows;
    for (const auto& entry : std::views::reverse(open)) {
        // A window being shown again is in the list itself and must not be hidden; a new one has
        // not been added yet.
        if (entry.Type == type)
            continue;
        if (entry.Opened->DestroyOnDisable)
            CloseWindow(entry.Opened);
        else
            entry.Opened->SetActive(false);
    }
}

bool MenuManager::IsAlive(const Window* window) const
{
    // The pointer serves only as a key, so a pointer to a deleted window can be asked about. A
    // window that did not come from MakeWindow counts as not alive.
    auto found = _madeWindows.find(window);
    return found != _madeWindows.end() && found->second.Get() == window;
}

void MenuManager::CloseWindow(Window* window)
{
    Prune();
    if (_currentlyOpenWindows.empty()) {
        // The type is read through the pointer, which is allowed only for a window known to be
        // alive.
        const std::string name = window && IsAlive(window) ? ShortTypeName(typeid(*window)) : "Window";
        Error(name + " cannot be closed because menu stack is empty");
        return;
    }
    auto found = std::ranges::find(_currentlyOpenWindows, window, &OpenEntry::Opened);
    // Catches null, a window already closed and one that was never top-level, such as a screen
    // inside a navigation controller.
    if (!window || found == _currentlyOpenWindows.end()) {
        Error("Window cannot be closed because it is null, which means that it was probably already closed");
        return;
    }
    // Erased before Destroy, so whatever the destruction sets off finds the list without this
    // window.
    _currentlyOpenWindows.erase(found);
    window->Destroy();
}

void MenuManager::CloseWindowsOfType(std::type_index type)
{
    Prune();
    // CloseWindow erases from the list, so the loop walks a copy.
    const auto open = _currentlyOpenWindows;
    for (const auto& entry : std::views::reverse(open))
        if (entry.Type == type)
            CloseWindow(entry.Opened);
}

int MenuManager::ActiveWindowsCount() const
{
    // Windows that were hidden but not closed stay in the list; they count in WindowsCount but not
    // here.
    Prune();
    return static_cast<int>(std::ranges::count_if(
        _currentlyOpenWindows, [](const OpenEntry& entry) { return entry.Opened->IsActiveSelf(); }));
}

std::vector<Window*> MenuManager::OpenWindows() const
{
    Prune();
    std::vector<Window*> windows;
    for (const auto& entry : _currentlyOpenWindows)
        windows.push_back(entry.Opened);
    return windows;
}

NavigationController* MenuManager::TopNavigatonController() const
{
    Prune();
    // Goes from the oldest entry, so of two open controllers the earlier one wins. A host with no
    // active window is passed over, since dynamic_cast of null gives null.
    for (const auto& entry : _currentlyOpenWindows) {
        if (auto* controller = dynamic_cast<NavigationController*>(entry.Opened))
            return controller;
        if (auto* host = dynamic_cast<IActiveWindowHost*>(entry.Opened))
            if (auto* controller = dynamic_cast<NavigationController*>(host->ActiveWindow()))
                return controller;
    }
    return nullptr;
}

Windows::IModalWindowPresenter& MenuManager::TopModalWindowPresenter()
{
    if (auto* controller = TopNavigatonController())
        return *controller;
    // With no navigation controller open, dialogs are presented by the manager itself.
    return *this;
}

Window* MenuManager::PresentModalWindowOfType(std::type_index type)
{
    const auto* found = GetTemplate(type);
    return found ? OpenWindow(*found) : nullptr;
}

Platform::Ui::View& MenuManager::SetSplashCover(std::unique_ptr<Platform::Ui::View> cover)
{
    // A cover that still exists is destroyed before the new one is added, as only one is tracked.
    // The layer owns the view; the member is just a ref to it.
    if (auto* previous = _fakeSplashScreen.Get())
        previous->Destroy();
    auto& added = _layer.AddChild(std::move(cover));
    _fakeSplashScreen = added.Ref();
    return added;
}

void MenuManager::OnBackButton()
{
    Prune();
    if (_currentlyOpenWindows.empty()) {
        Platform::Core::Log::Warning("<color=#BA55D3>HWButton</color> - no open window to take the back button");
        return;
    }
    Window* newest = _currentlyOpenWindows.back().Opened;
    // The newest window can be inactive, for example while the coloring scene covers the menu. The
    // press then goes out as an event instead of reaching a hidden window.
    if (!newest->IsActiveSelf()) {
        _dependencies.Events.Publish(Common::HwButtonEmptyWindowsEvent {});
        return;
    }
    Platform::Core::Log::Info("<color=#BA55D3>HWButton</color> - called on " + newest->Name());
    newest->OnBackButton();
}

bool MenuManager::IsOpen(const Window* window) const
{
    // Does not prune by itself: HideMenuForScene and ShowMenuAfterScene do so before they call it.
    return window
        && std::ranges::find(_currentlyOpenWindows, window, &OpenEntry::Opened) != _currentlyOpenWindows.end();
}

void MenuManager::HideMenuForScene(std::vector<WindowHandle> windows)
{
    Prune();
    for (const auto& handle : windows)
        if (auto* window = handle.Get(); IsOpen(window))
            window->SetActive(false);
    _hiddenForScene = std::move(windows);
}

void MenuManager::ShowMenuAfterScene()
{
    Prune();
    // The exchange empties the member, so a second call shows nothing again. Windows closed in the
    // meantime are skipped by IsOpen.
    for (const auto& handle : std::exchange(_hiddenForScene, {}))
        if (auto* window = handle.Get(); IsOpen(window))
            window->SetActive(true);
}

void MenuManager::OpenColoringBook()
{
    Platform::Core::Log::Info("Open Coloring Book");
    // A request during a load or unload, or with the scene already there, is dropped and not
    // queued.
    if (IsLoadingScene() || _dependencies.Scenes.IsLoaded(ColoringBookScene))
        return;
    _sceneRoutine = Platform::Rx::StartRoutine(_dependencies.Frames, LoadColoringBook());
}

void MenuManager::CloseColoringBook(bool incrementReturnedToMainMenuCount)
{
    // The optional carries two facts: that a close was asked for, and whether to count it. A
    // stored false still closes the scene. A repeated request overwrites the value.
    if (_sceneStep == SceneStep::Loading) {
        // The load itself ends in the close.
        _closeAfterLoad = incrementReturnedToMainMenuCount;
        return;
    }
    // Dropping a second request here keeps one exit from being counted twice.
    if (_sceneStep == SceneStep::Unloading)
        return;
    _sceneRoutine
        = Platform::Rx::StartRoutine(_dependencies.Frames, UnloadColoringBook(incrementReturnedToMainMenuCount));
}

Platform::Rx::Routine MenuManager::LoadColoringBook()
{
    _sceneStep = SceneStep::Loading;
    Prune();
    std::vector<WindowHandle> covered;
    for (const auto& entry : _currentlyOpenWindows)
        covered.push_back(entry.Handle);
    // Without the reset to Idle after a failed load, IsLoadingScene would stay true and later
    // requests to open would be dropped.
    if (!_dependencies.Scenes.Load(ColoringBookScene)) {
        _sceneStep = SceneStep::Idle;
        co_return;
    }
    // The scene sets itself up on its first frame; the menu hides once it is there.
    co_await Platform::Rx::NextFrame();
    // The exchange also clears the request, so it cannot close the next load as well.
    if (auto close = std::exchange(_closeAfterLoad, std::nullopt)) {
        // The scene could not start: it goes again before the menu was ever hidden.
        FinishUnload(*close);
        co_return;
    }
    HideMenuForScene(std::move(covered));
    _sceneStep = SceneStep::Idle;
}

Platform::Rx::Routine MenuManager::UnloadColoringBook(bool increment)
{
    _sceneStep = SceneStep::Unloading;
    // The request may come from inside the coloring scene's own objects: unload on a later frame.
    if (ColoringSceneExitSeconds > 0)
        co_await Platform::Rx::WaitSeconds(ColoringSceneExitSeconds);
    else
        co_await Platform::Rx::NextFrame();
    FinishUnload(increment);
}

void MenuManager::FinishUnload(bool increment)
{
    _dependencies.Scenes.Unload(ColoringBookScene);
    ShowMenuAfterScene();
    // The step is Idle before the count changes, so code reacting to the count already finds
    // IsLoadingScene false. With increment set, a count of 4 becomes 5.
    _sceneStep = SceneStep::Idle;
    if (increment)
        _dependencies.ReturnedToMenuCount.SetCurrentValue(_dependencies.ReturnedToMenuCount.CurrentValue() + 1);
}

} // namespace Game::Src::UI
