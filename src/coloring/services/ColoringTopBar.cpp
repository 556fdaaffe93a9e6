/*
 * Lays out a strip across the top of its parent and wires four icon buttons to commands owned
 * elsewhere. The constructor sizes the bar from the theme, creates the buttons, then subscribes
 * their clicks and the undo and redo flags. The subscriptions collect in one bag and hold
 * references to the commands and buttons, so those must outlive them.
 */
#include "coloring/services/ColoringTopBar.h"

#include "platform/text/FontLibrary.h"
#include "platform/ui/Label.h"

namespace Game::Src::ColoringBook::Services {

using Platform::Core::Vector2;

ColoringTopBar::ColoringTopBar(Dependencies dependencies)
    : Image("ColoringTopBar")
    , _theme(dependencies.Theme)
{
    Transform.AnchorMin = { 0, 1 };
    Transform.AnchorMax = { 1, 1 };
    Transform.Pivot = { .5f, 1 };
    Transform.AnchoredPosition = { 0, 0 };
    // The anchors already span the parent's width, so the zero adds nothing to it and only the
    // height is set.
    Transform.SizeDelta = { 0, _theme.Space.BarHeight };
    Color = _theme.Color.Surface;
    // The bar takes the presses on it, so they do not reach the picture under it.
    RaycastTarget = true;

    _home = &AddIconButton("home", Side::Left, 0);
    // Slots count inwards from the edge, so on the right the order from left to right is finish,
    // undo, redo.
    _redo = &AddIconButton("redo", Side::Right, 0);
    _undo = &AddIconButton("undo", Side::Right, 1);
    _finish = &AddIconButton("check", Side::Right, 2);
    Bind(*_home, dependencies.HomeCommand);
    Bind(*_undo, dependencies.UndoCommand);
    Bind(*_redo, dependencies.RedoCommand);
    Bind(*_finish, dependencies.FinishCommand);
    BindAvailability(*_undo, dependencies.UndoAvailable);
    BindAvailability(*_redo, dependencies.RedoAvailable);
}

Platform::Ui::Button& ColoringTopBar::AddIconButton(const std::string& icon, Side side, int slot)
{
    auto& button = AddChild<Platform::Ui::Button>(icon + "Button");
    const float size = _theme.Space.ButtonHeight;
    const float step = size + _theme.Space.Small;
    const float x = side == Side::Left ? 0.f : 1.f;
    button.Transform.AnchorMin = { x, .5f };
    button.Transform.AnchorMax = { x, .5f };
    button.Transform.Pivot = { x, .5f };
    button.Transform.SizeDelta = { size, size };
    // With a gap of 8 and a button of 48 the step is 56, so slot 2 sits 8 + 56 * 2 = 120 from its
    // edge, negated on the right to move inwards.
    const float inset = _theme.Space.Small + step * static_cast<float>(slot);
    button.Transform.AnchoredPosition = { side == Side::Left ? inset : -inset, 0 };
    button.CornerRadius = _theme.Radius.Button;
    button.Color = _theme.Color.Surface;

    auto& glyph = button.AddChild<Platform::Ui::Label>(icon + "Icon");
    glyph.Transform.Stretch();
    glyph.Text = Platform::Text::IconGlyph(icon);
    glyph.Style.Font = "icons";
    glyph.Style.Size = _theme.Type.Icon;
    glyph.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    glyph.Style.VAlign = Platform::Text::VerticalAlign::Middle;
    glyph.Style.Wrap = Platform::Text::Overflow::Overflow;
    glyph.Color = _theme.Color.Text;
    return button;
}

void ColoringTopBar::Bind(Platform::Ui::Button& button, ::Variables::Source::Commands::Command<>& command)
{
    _disposables += button.OnClick().Subscribe([&command](const Platform::Rx::Unit&) { command.Execute(); });
}

void ColoringTopBar::BindAvailability(Platform::Ui::Button& button, Brelk::Variables::BoolVariable& available)
{
    // Runs for each value delivered, keeping the button's usability and its fading in step.
    _disposables += available.Subscribe([&button](const bool& on) {
        button.Interactable = on;
        button.Alpha = on ? 1.f : UnavailableAlpha;
        button.MarkDirty();
    });
}

} // namespace Game::Src::ColoringBook::Services
