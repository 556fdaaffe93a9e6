/*
 * Turns a list of items into tab buttons and shows the chosen item's screen above the bar. Button
 * callbacks drive the work: a selected button opens its tab, a deselected one hides its screen.
 * Screens are remembered by item index, while buttons have indexes of their own, so _buttonOfItem
 * translates between the two. Start must run before SelectTab, because BuildButtons sizes that
 * table.
 */
#include "shell/tab_bar/TabBarController.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "shell/ui/navigation/NavigationController.h"

namespace Game::Src::UI::TabBarController {

// _tabBar is built from the moved-in _dependencies, so that member must stay declared before it.
TabBarController::TabBarController(Dependencies dependencies)
    : Window("TabBarController")
    , _dependencies(std::move(dependencies))
    , _content(AddChild<Platform::Ui::View>("Content"))
    , _tabBar(AddChild<TabBar>(_dependencies.Look, _dependencies.Localization))
{
    DestroyOnDisable = true;
    Transform.Stretch();
    _content.Transform.Stretch();
    // Keeps the bottom 64 units free for the bar.
    _content.Transform.SetOffsetMin({ 0, BarHeight });
    _tabBar.Transform.AnchorMin = { 0, 0 };
    _tabBar.Transform.AnchorMax = { 1, 0 };
    _tabBar.Transform.Pivot = { .5f, 0 };
    // The anchors already span the parent's width, so a width delta of 0 means full width.
    _tabBar.Transform.SizeDelta = { 0, BarHeight };
}

void TabBarController::Start()
{
    // Once the controller is on its navigation controller's stack, which its screens push onto.
    _started = true;
    BuildButtons();
    _bannerFlag = _dependencies.ReviewManager.ShouldShowReviewBanner().Subscribe([this](const bool& show) {
        // The flag starts false, so a first value of false causes no second build.
        if (show == _showReviewBanner)
            return;
        _showReviewBanner = show;
        BuildButtons();
    });
}

void TabBarController::Update(double deltaSeconds)
{
    if (!_started)
        Start();
    Window::Update(deltaSeconds);
}

TabBarController::~TabBarController()
{
    // Both callbacks capture this, so they are ended while the members they use still exist.
    _bannerFlag.Dispose();
    _fade.Kill();
}

void TabBarController::BuildButtons()
{
    _tabBar.CleanButtons();
    auto& items = _dependencies.Items;
    // Items not reached by the loop keep -1. With four items and the review item last and not
    // offered, the table reads 0, 1, 2, -1.
    _buttonOfItem.assign(items.size(), -1);
    int buttons = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // The walk stops at the review item when no review is to be asked for.
        if (item.OpenReviewWindowFullScreen && (_dependencies.ReviewManager.UserHasRatedTheApp() || !_showReviewBanner))
            break;
        _tabBar.CreateButton(item, [this, i](bool selected) {
            // The review item is not recorded, so OpenTab can return to the tab selected before
            // it.
            if (!_dependencies.Items[i].OpenReviewWindowFullScreen && selected)
                _lastSelectedItem = i;
            if (selected)
                OpenTab(i);
            else
                CloseTab(i);
        });
        _buttonOfItem[i] = buttons++;
    }
    // Runs after the table is filled. Item 0 is the one set selected, on a rebuild too, whatever
    // tab was selected before.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].OpenReviewWindowFullScreen && items[i].ColorIcon && _buttonOfItem[i] >= 0)
            _tabBar.SetButtonSelected(_buttonOfItem[i], i == 0);
}

void TabBarController::OpenTab(std::size_t index)
{
    const Item& item = _dependencies.Items[index];
    if (item.OpenReviewWindowFullScreen) {
        _dependencies.ReviewManager.RateNow([this] { BuildButtons(); });
        // Tapping review from tab 2 leaves _lastSelectedItem at 2, so the selection goes back
        // there.
        SelectTab(static_cast<int>(_lastSelectedItem));
        return;
    }
    Window* screen = TabScreen(static_cast<int>(index));
    if (screen) {
        screen->SetActive(true);
    } else if (item.ScreenTemplate) {
        auto made = item.ScreenTemplate();
        made->NavigationController = NavigationController;
        made->TabBarController = this;
        // Taken before the move, which hands the screen over to _content.
        screen = made.get();
        _content.AddChild(std::move(made));
        _tabsMap[index] = screen->Handle();
    }
    // Set before the early return: an item without a screen leaves no active window, and
    // OnBackButton then does nothing.
    _activeWindow = screen ? screen->Handle() : WindowHandle();
    if (!screen)
        return;
    // The new screen fades in over a few frames rather than popping.
    _fade.Kill();
    // The earlier fade is killed first, or two tweens would write the same alpha during quick
    // switching.
    _content.Alpha = 0;
    _fade = _dependencies.Tweens
                .To([this] { return _content.Alpha; },
                    [this](float alpha) {
                        _content.Alpha = alpha;
                        _content.MarkDirty();
                    },
                    1.f, SwitchFadeSeconds)
                .SetEase(Platform::Tween::Ease::OutSine);
}

void TabBarController::CloseTab(std::size_t index)
{
    if (_dependencies.Items[index].OpenReviewWindowFullScreen)
        return;
    // The screen is only hidden; its handle stays in _tabsMap for OpenTab to reuse.
    if (Window* screen = TabScreen(static_cast<int>(index)))
        screen->SetActive(false);
}

void TabBarController::SelectTab(int tabIndex)
{
    const int count = static_cast<int>(_dependencies.Items.size());
    // The index counts items, not buttons: with four items, 0 to 3 pass even if the last has no
    // button.
    if (tabIndex < 0 || tabIndex >= count) {
        Platform::Core::Log::Error(Platform::Core::Format(
            "Tried to select tab \"{0}\" which is greater than number of tabs \"{1}\"", tabIndex, count));
        return;
    }
    // Items map to their buttons: the review item usually has none.
    for (std::size_t i = 0; i < _dependencies.Items.size(); ++i)
        if (_dependencies.Items[i].ColorIcon && _buttonOfItem[i] >= 0)
            _tabBar.SetButtonSelected(_buttonOfItem[i], static_cast<int>(i) == tabIndex);
}

Window* TabBarController::TabScreen(int index) const
{
    // A negative index becomes a huge key that no item has, so the answer is null. A handle that
    // yields null reads the same, and OpenTab makes the screen again.
    const auto found = _tabsMap.find(static_cast<std::size_t>(index));
    return found == _tabsMap.end() ? nullptr : found->second.Get();
}

void TabBarController::OnBackButton()
{
    if (Window* active = ActiveWindow())
        active->OnBackButton();
}

} // namespace Game::Src::UI::TabBarController
