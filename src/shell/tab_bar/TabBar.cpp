/*
 * Builds the tab bar and manages its buttons. Each new button joins the toggle group and the
 * _buttons list, and then the whole row is laid out again, since the shares shrink as the count
 * grows. The position in the list is the index SetButtonSelected takes.
 */
#include "shell/tab_bar/TabBar.h"

#include "platform/core/Log.h"

namespace Game::Src::UI::TabBarController {

TabBar::TabBar(const Theme& theme, const Platform::Text::Localization& localization)
    : Image("TabBar")
    , _theme(theme)
    , _localization(localization)
{
    Color = theme.Color.Surface;
    RaycastTarget = true;
    // A hairline above the bar parts it from the scrolling screens.
    auto& divider = AddChild<Image>("Divider");
    // Anchored to the top edge with its pivot at the bottom, so the 1-unit line lies just above
    // the bar.
    divider.Transform.AnchorMin = { 0, 1 };
    divider.Transform.AnchorMax = { 1, 1 };
    divider.Transform.Pivot = { .5f, 0 };
    divider.Transform.SizeDelta = { 0, 1 };
    divider.Color = theme.Color.Divider;
}

TabBarButton& TabBar::CreateButton(const Item& item, TabBarButton::OnSelected onSelected)
{
    auto& button = AddChild<TabBarButton>(_theme, _localization);
    button.SetActive(true);
    button.Init(item, std::move(onSelected));
    _group.Add(button);
    _buttons.push_back(&button);
    LayOutButtons();
    return button;
}

void TabBar::SetButtonSelected(int index, bool selected)
{
    if (index < 0 || index >= static_cast<int>(_buttons.size())) {
        Platform::Core::Log::Error("Tab Bar - no button " + std::to_string(index));
        return;
    }
    _buttons[static_cast<std::size_t>(index)]->SetSelected(selected);
}

void TabBar::CleanButtons()
{
    for (auto it = _buttons.rbegin(); it != _buttons.rend(); ++it) {
        // Leaves the group first, while the button still exists; the list of plain pointers is
        // emptied after the loop.
        _group.Remove(**it);
        (*it)->Destroy();
    }
    _buttons.clear();
}

void TabBar::LayOutButtons()
{
    const float n = static_cast<float>(_buttons.size());
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        auto& t = _buttons[i]->Transform;
        // With four buttons, index 1 spans .25 to .5 of the width, and the zero offsets put its
        // edges exactly there.
        t.AnchorMin = { static_cast<float>(i) / n, 0 };
        t.AnchorMax = { static_cast<float>(i + 1) / n, 1 };
        t.SetOffsetMin({ 0, 0 });
        t.SetOffsetMax({ 0, 0 });
    }
}

} // namespace Game::Src::UI::TabBarController
