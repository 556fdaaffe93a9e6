#pragma once

#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "shell/tab_bar/TabBarItem.h"
#include "shell/ui/theme/Theme.h"

#include <functional>

namespace Game::Src::UI::TabBarController {

// One button of the tab bar: an icon over a title, a mark while the item has a notification, and
// a pill behind the icon while selected. Its toggle reports selection changes.
class TabBarButton final : public Platform::Ui::Toggle {
public:
    using OnSelected = std::function<void(bool)>;

    TabBarButton(const Theme& theme, const Platform::Text::Localization& localization);

    void Init(const Item& item, OnSelected onSelected);
    // Nothing for the review item, which is never shown as selected.
    void SetSelected(bool selected);

    const Item* GetItem() const { return _item; }
    const Platform::Ui::Label& Title() const { return _title; }
    const Platform::Ui::Label& Icon() const { return _icon; }
    const Platform::Ui::Image& NotificationIcon() const { return _notificationIcon; }

private:
    void Tint(Platform::Core::Color color);

    const Theme& _theme;
    const Platform::Text::Localization& _localization;
    Platform::Ui::Image& _pill;
    Platform::Ui::Label& _icon;
    Platform::Ui::Label& _title;
    Platform::Ui::Image& _notificationIcon;
    Platform::Core::Color _selectedColor;
    Platform::Core::Color _unselectedColor;
    const Item* _item = nullptr;
    Platform::Rx::DisposableBag _disposable;
};

} // namespace Game::Src::UI::TabBarController
