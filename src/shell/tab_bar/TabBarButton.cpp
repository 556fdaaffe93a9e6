/*
 * Draws one tab as a toggle with a pill, an icon, a title and a notification dot, and keeps its
 * look in step with its state. The constructor sets the fixed layout, Init binds an item and its
 * subscriptions, and SetSelected switches the toggle and the colours. A toggle change goes to the
 * owner's callback first and then back into SetSelected. Items that open the review window keep
 * one fixed look, and SetSelected skips them.
 */
#include "shell/tab_bar/TabBarButton.h"

#include "platform/text/FontLibrary.h"

namespace Game::Src::UI::TabBarController {

namespace {

using Platform::Ui::Image;
using Platform::Ui::Label;

constexpr float IconTop = 6;
constexpr float PillWidth = 56;
constexpr float PillHeight = 30;
constexpr float TitleHeight = 18;

Platform::Core::Color Transparent(Platform::Core::Color color)
{
    color.a = 0;
    return color;
}

} // namespace

TabBarButton::TabBarButton(const Theme& theme, const Platform::Text::Localization& localization)
    : Toggle("TabBarButton")
    , _theme(theme)
    , _localization(localization)
    , _pill(AddChild<Image>("SelectedPill"))
    , _icon(AddChild<Label>("Icon"))
    , _title(AddChild<Label>("Title"))
    , _notificationIcon(AddChild<Image>("NotificationIcon"))
    , _selectedColor(theme.Color.Primary)
    , _unselectedColor(theme.Color.MutedText)
{
    Color = Transparent(theme.Color.Surface);
    PressedTint = { 1, 1, 1, 1 };
    PressedScale = .94f;

    _pill.Transform.AnchorMin = _pill.Transform.AnchorMax = { .5f, 1 };
    _pill.Transform.Pivot = { .5f, 1 };
    _pill.Transform.AnchoredPosition = { 0, -IconTop };
    _pill.Transform.SizeDelta = { PillWidth, PillHeight };
    // Half the height, here 15, rounds the ends into half circles.
    _pill.CornerRadius = PillHeight / 2;
    _pill.Color = Transparent(theme.Color.Primary);

    // A copy of the pill's layout, so the pill has to be placed first.
    _icon.Transform = _pill.Transform;
    _icon.Style.Font = "icons";
    _icon.Style.Size = theme.Type.Icon;
    _icon.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _icon.Style.Wrap = Platform::Text::Overflow::Overflow;

    _title.Transform.AnchorMin = { 0, 0 };
    _title.Transform.AnchorMax = { 1, 0 };
    _title.Transform.Pivot = { .5f, 0 };
    _title.Transform.AnchoredPosition = { 0, 6 };
    _title.Transform.SizeDelta = { 0, TitleHeight };
    _title.Style.Font = "bold";
    _title.Style.Size = theme.Type.Caption;
    _title.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _title.Style.Wrap = Platform::Text::Overflow::Ellipsis;

    _notificationIcon.Transform.AnchorMin = _notificationIcon.Transform.AnchorMax = { .5f, 1 };
    _notificationIcon.Transform.AnchoredPosition = { 14, -IconTop - 4 };
    _notificationIcon.Transform.SizeDelta = { 10, 10 };
    _notificationIcon.CornerRadius = 5;
    _notificationIcon.Color = theme.Color.Accent;
    _notificationIcon.SetActive(false);
}

void TabBarButton::Init(const Item& item, OnSelected onSelected)
{
    // Drops the callbacks of an earlier Init, so a button bound again answers only to the new
    // item.
    _disposable.Clear();
    _disposable += ValueChanged().Subscribe([this, onSelected = std::move(onSelected)](bool selected) {
        onSelected(selected);
        if (_item && !_item->OpenReviewWindowFullScreen)
            SetSelected(selected);
    });
    // Kept as a pointer, so the item must stay alive while the button is bound to it.
    _item = &item;
    _icon.Text = Platform::Text::IconGlyph(item.SpriteIcon);
    _disposable += item.HasNotification.Subscribe([this](const bool& shown) {
        _notificationIcon.SetActive(shown);
        MarkDirty();
    });
    // Without ColorIcon the icon stays white and the title muted, since SetSelected does not tint
    // them. The review colours below override this, so the order matters.
    if (!item.ColorIcon) {
        _title.Color = _unselectedColor;
        _icon.Color = { 1, 1, 1, 1 };
    }
    if (item.OpenReviewWindowFullScreen) {
        // The review tab stands out: a filled accent pill with a white icon.
        _pill.Color = _theme.Color.Accent;
        _icon.Color = { 1, 1, 1, 1 };
        _title.Color = _theme.Color.Accent;
    } else if (item.ColorIcon) {
        Tint(_unselectedColor);
    }
    // A term the localization does not know is shown as plain text.
    if (_localization.HasTerm(item.LocalizableTermAndroid)) {
        _title.LocalizedTerm = item.LocalizableTermAndroid;
        _title.Localization = &_localization;
    } else {
        _title.Text = item.LocalizableTermAndroid;
    }
}

void TabBarButton::SetSelected(bool selected)
{
    // Before Init there is no item to read, so the call does nothing.
    if (!_item || _item->OpenReviewWindowFullScreen)
        return;
    SetIsOn(selected);
    if (!_item->ColorIcon)
        return;
    Tint(selected ? _selectedColor : _unselectedColor);
    // The selected pill is the primary colour at 14 percent opacity; deselecting keeps the hue and
    // takes the opacity to zero.
    _pill.Color = selected ? Platform::Core::Color { _selectedColor.r, _selectedColor.g, _selectedColor.b, .14f }
                           : Transparent(_selectedColor);
}

void TabBarButton::Tint(Platform::Core::Color color)
{
    _title.Color = color;
    _icon.Color = color;
}

} // namespace Game::Src::UI::TabBarController
