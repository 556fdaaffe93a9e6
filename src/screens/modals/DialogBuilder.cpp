/*
 * Builds dialogs from top to bottom. The constructor lays a scrim and a card on the window, and
 * each Add call for a column element places a child at _top and moves _top down by its height.
 * Finish then gives the card its height, so it must come last; elements added later would not be
 * counted.
 */
#include "screens/modals/DialogBuilder.h"

#include "platform/text/FontLibrary.h"

namespace Game::Src::UI::Windows::Modals {

using Platform::Text::HorizontalAlign;
using Platform::Ui::Button;
using Platform::Ui::Image;
using Platform::Ui::Label;
using Platform::Ui::View;

namespace {

constexpr float OutlineWidth = 1.5f;

Image& AddScrim(View& window, const UI::Theme& theme)
{
    auto& scrim = window.AddChild<Image>("Scrim");
    scrim.Transform.Stretch();
    scrim.Color = theme.Color.Scrim;
    scrim.RaycastTarget = true;
    return scrim;
}

// The card hangs on the vertical middle of the window, with a margin of Large on both sides. Its
// height stays 0 until Finish sets it.
Image& AddCardTo(View& window, const UI::Theme& theme)
{
    auto& card = window.AddChild<Image>("Card");
    card.Transform.AnchorMin = { 0, .5f };
    card.Transform.AnchorMax = { 1, .5f };
    card.Transform.SizeDelta = { -2 * theme.Space.Large, 0 };
    card.Color = theme.Color.Surface;
    card.CornerRadius = theme.Radius.Dialog;
    card.RaycastTarget = true;
    return card;
}

Label& AddCaption(
    View& parent, const std::string& text, const std::string& font, float size, Platform::Core::Color color)
{
    auto& caption = parent.AddChild<Label>("Caption");
    caption.Transform.Stretch();
    caption.Text = text;
    caption.Style.Font = font;
    caption.Style.Size = size;
    caption.Style.HAlign = HorizontalAlign::Center;
    caption.Color = color;
    return caption;
}

} // namespace

// The comma operator fits two steps into one initializer: the scrim is added first and its result
// dropped, then the card is added and bound to _card. This order puts the card above the scrim.
// _top starts at Large, the padding over the first element.
DialogBuilder::DialogBuilder(View& window, const UI::Theme& theme, const Platform::Text::Localization& localization)
    : _theme(theme)
    , _localization(localization)
    , _card((AddScrim(window, theme), AddCardTo(window, theme)))
    , _top(theme.Space.Large)
{
}

// Hangs the view from the card's top edge, where y runs negative downwards. With _top at 24 and a
// height of 50 the view sits at -24 and _top becomes 74 for the next one.
void DialogBuilder::PlaceInColumn(View& view, float height)
{
    view.Transform.AnchorMin = { 0, 1 };
    view.Transform.AnchorMax = { 1, 1 };
    view.Transform.Pivot = { .5f, 1 };
    view.Transform.AnchoredPosition = { 0, -_top };
    view.Transform.SizeDelta = { -2 * _theme.Space.Large, height };
    _top += height;
}

Label& DialogBuilder::AddText(const std::string& term, TextKind kind, int lines)
{
    auto& label = _card.AddChild<Label>(term.empty() ? "Text" : term);
    label.LocalizedTerm = term;
    label.Localization = term.empty() ? nullptr : &_localization;
    label.Style.HAlign = HorizontalAlign::Center;
    switch (kind) {
    case TextKind::Heading:
        label.Style.Font = "bold";
        label.Style.Size = _theme.Type.Heading;
        label.Color = _theme.Color.Text;
        break;
    case TextKind::Body:
        label.Style.Size = _theme.Type.Body;
        label.Color = _theme.Color.MutedText;
        break;
    case TextKind::Figure:
        label.Style.Font = "bold";
        label.Style.Size = _theme.Type.Title;
        label.Color = _theme.Color.Primary;
        break;
    }
    // The slot comes from the line count, not from measured text, so a caller must pass enough
    // lines for long translations. Size 20, spacing 1.2 and 2 lines with Small at 8 give 56. The
    // switch has to run first, since it sets the size.
    PlaceInColumn(label, label.Style.Size * label.Style.LineSpacing * static_cast<float>(lines) + _theme.Space.Small);
    _lastWasButton = false;
    return label;
}

Button& DialogBuilder::AddButton(const std::string& term, ButtonKind kind)
{
    // Stacked buttons keep a small gap between them.
    if (_lastWasButton)
        _top += _theme.Space.Small;
    auto& button = _card.AddChild<Button>(term);
    button.CornerRadius = _theme.Radius.Button;
    const bool primary = kind == ButtonKind::Primary;
    button.Color = primary ? _theme.Color.Primary : _theme.Color.Surface;
    auto& caption
        = AddCaption(button, "", "bold", _theme.Type.Button, primary ? _theme.Color.OnPrimary : _theme.Color.Primary);
    caption.LocalizedTerm = term;
    caption.Localization = &_localization;
    PlaceInColumn(button, _theme.Space.ButtonHeight);
    // These corrections change what PlaceInColumn has just set, so they come after it. _top still
    // counts the full button height, so the column keeps its rhythm.
    if (!primary) {
        button.PressEffect().Color = _theme.Color.PressWaveOnSurface;
        // The outline is drawn outside the shape: shrink by its width so both kinds line up.
        button.Outline = Image::OutlineEffect { _theme.Color.Divider, OutlineWidth };
        button.Transform.SizeDelta
            = button.Transform.SizeDelta - Platform::Core::Vector2 { 2 * OutlineWidth, 2 * OutlineWidth };
        // With the pivot at the top, the shrinking takes all 3 units off the bottom; moving down
        // by 1.5 shares them out. A button 48 high at -100 becomes 45 high at -101.5, and its
        // outline again spans -100 to -148.
        button.Transform.AnchoredPosition.y -= OutlineWidth;
    }
    // Texts, icons, contents, views and explicit gaps clear this flag, so the small gap is added
    // only between buttons that directly follow each other.
    _lastWasButton = true;
    return button;
}

View& DialogBuilder::AddContent(const std::string& name, float height)
{
    auto& content = _card.AddChild<View>(name);
    PlaceInColumn(content, height);
    _lastWasButton = false;
    return content;
}

// Bypasses PlaceInColumn and leaves _top and _lastWasButton alone, so it can be added at any point
// before or between column elements without shifting them.
Button& DialogBuilder::AddCornerIconButton(const std::string& iconName)
{
    auto& button = _card.AddChild<Button>(iconName);
    const float side = _theme.Space.ButtonHeight;
    button.Transform.AnchorMin = button.Transform.AnchorMax = { 1, 1 };
    button.Transform.Pivot = { 1, 1 };
    button.Transform.AnchoredPosition = { -_theme.Space.Small, -_theme.Space.Small };
    button.Transform.SizeDelta = { side, side };
    button.CornerRadius = side / 2;
    // Alpha 0 keeps the button's fill invisible, so only the icon and the press effect show.
    button.Color = { _theme.Color.Surface.r, _theme.Color.Surface.g, _theme.Color.Surface.b, 0 };
    button.PressEffect().Color = _theme.Color.PressWaveOnSurface;
    AddCaption(button, Platform::Text::IconGlyph(iconName), "icons", _theme.Type.Icon, _theme.Color.MutedText);
    return button;
}

Label& DialogBuilder::AddIcon(const std::string& iconName, float size, Platform::Core::Color color)
{
    auto& icon = _card.AddChild<Label>(iconName);
    icon.Text = Platform::Text::IconGlyph(iconName);
    icon.Style.Font = "icons";
    icon.Style.Size = size;
    icon.Style.HAlign = HorizontalAlign::Center;
    icon.Color = color;
    // The slot is a quarter taller than the glyph: an icon of 24 takes 30.
    PlaceInColumn(icon, size * 1.25f);
    _lastWasButton = false;
    return icon;
}

// Adds the bottom padding to match the one at the top: with Large at 24, a card holding a single
// button of 48 has _top at 72 and becomes 96 high.
void DialogBuilder::Finish()
{
    _card.Transform.SizeDelta.y = _top + _theme.Space.Large;
}

} // namespace Game::Src::UI::Windows::Modals
