/*
 * Builds a square button holding one stretched glyph label, whose glyph and colours can be changed
 * later through SetIcon and SetLook.
 */
#include "palettes/ui/controls/IconButton.h"

#include "platform/text/FontLibrary.h"

namespace Game::Src::Palettes::UI {

IconButton::IconButton(const Game::Src::UI::Theme& theme, const std::string& icon, float size, std::string name)
    : Button(std::move(name))
    , _theme(theme)
{
    Transform.SizeDelta = { size, size };
    // Half the side turns the square into a circle: size 48 gives radius 24.
    CornerRadius = size / 2;
    _icon = &AddChild<Platform::Ui::Label>("Icon");
    _icon->Transform.Stretch();
    _icon->Style.Font = "icons";
    _icon->Style.Size = theme.Type.Icon;
    _icon->Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _icon->Style.VAlign = Platform::Text::VerticalAlign::Middle;
    _icon->Style.Wrap = Platform::Text::Overflow::Overflow;
    // Both calls write through _icon, so they must come after the label is created.
    SetIcon(icon);
    SetLook(Look::Plain);
}

void IconButton::SetIcon(const std::string& icon)
{
    _iconName = icon;
    _icon->Text = Platform::Text::IconGlyph(icon);
}

void IconButton::SetLook(Look look)
{
    // Colours are read through the stored theme reference, so the theme must outlive the button.
    Color = look == Look::Primary ? _theme.Color.Primary : _theme.Color.Background;
    _icon->Color = look == Look::Primary ? _theme.Color.OnPrimary : _theme.Color.Text;
}

} // namespace Game::Src::Palettes::UI
