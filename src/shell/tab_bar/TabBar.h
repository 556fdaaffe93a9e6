#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ToggleGroup.h"
#include "shell/tab_bar/TabBarButton.h"

#include <vector>

namespace Game::Src::UI::TabBarController {

// The row of tab buttons at the bottom of the screen, of equal widths; their toggles form one
// group, so selecting one deselects the other.
class TabBar final : public Platform::Ui::Image {
public:
    TabBar(const Theme& theme, const Platform::Text::Localization& localization);

    TabBarButton& CreateButton(const Item& item, TabBarButton::OnSelected onSelected);
    void SetButtonSelected(int index, bool selected);
    // Destroys every button, the last first.
    void CleanButtons();

    const std::vector<TabBarButton*>& Buttons() const { return _buttons; }

private:
    void LayOutButtons();

    const Theme& _theme;
    const Platform::Text::Localization& _localization;
    Platform::Ui::ToggleGroup _group;
    std::vector<TabBarButton*> _buttons;
};

} // namespace Game::Src::UI::TabBarController
