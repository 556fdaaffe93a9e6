#pragma once

#include "platform/rx/Subscription.h"
#include "platform/tween/Tween.h"
#include "services/review/IReviewPrompt.h"
#include "shell/tab_bar/TabBar.h"
#include "shell/tab_bar/TabBarItem.h"
#include "shell/ui/navigation/IActiveWindowHost.h"
#include "shell/ui/navigation/Window.h"

#include <map>
#include <vector>

namespace Game::Src::UI::TabBarController {

// The root screen of the app: a row of tab buttons at the bottom and, above it, the screen of the
// selected tab. Tab screens are made when first selected and kept; switching hides one and shows
// the other. The optional review tab, last, opens the review question instead of a screen and
// exists only while the review banner should be shown.
class TabBarController final : public Window, public IActiveWindowHost {
public:
    static constexpr double SwitchFadeSeconds = 0.15;
    static constexpr float BarHeight = 64;

    struct Dependencies {
        const Theme& Look;
        const Platform::Text::Localization& Localization;
        Platform::Tween::TweenManager& Tweens;
        Review::IReviewPrompt& ReviewManager;
        std::vector<Item> Items;
    };

    explicit TabBarController(Dependencies dependencies);
    ~TabBarController() override;

    void SelectTab(int tabIndex);
    Window* ActiveWindow() const override { return _activeWindow.Get(); }
    void OnBackButton() override;
    // Builds the buttons and opens the first tab; runs on the first frame unless called before.
    void Start();
    void Update(double deltaSeconds) override;
    std::string AnalyticsId() const override { return "main_tab_bar_controller"; }

    const TabBar& Bar() const { return _tabBar; }
    // The screen of item `index`; null until the tab was first selected.
    Window* TabScreen(int index) const;

private:
    void BuildButtons();
    void OpenTab(std::size_t index);
    void CloseTab(std::size_t index);

    Dependencies _dependencies;
    Platform::Ui::View& _content;
    TabBar& _tabBar;
    WindowHandle _activeWindow;
    std::map<std::size_t, WindowHandle> _tabsMap;
    // The button of each item; -1 for items without one (the review item when not offered).
    std::vector<int> _buttonOfItem;
    std::size_t _lastSelectedItem = 0;
    bool _showReviewBanner = false;
    bool _started = false;
    Platform::Tween::Tween _fade;
    Platform::Rx::Subscription _bannerFlag;
};

} // namespace Game::Src::UI::TabBarController
