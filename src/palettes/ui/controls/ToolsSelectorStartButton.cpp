/*
 * Links one button to the tool selector panel. A click raises the open flag, marks the current
 * tool in the panel and shows it. The panel answers through one of the two callbacks given to
 * Init, and both hide the panel and lower the flag. The icon follows the tool model's tool and
 * selected brush.
 */
#include "palettes/ui/controls/ToolsSelectorStartButton.h"

namespace Game::Src::Palettes::UI {

namespace {
using ToolType = ColoringBook::Model::ToolType;
} // namespace

// The brush id matters only for the brush tool: brush 3 gives icon 5, while brush 4, or 0 for no
// brush, falls back to icon 0. Results stay within 0 to 7.
int ToolsSelectorStartButton::IconIndex(ToolType tool, int brushId)
{
    switch (tool) {
    case ToolType::Brush:
        switch (brushId) {
        case 1:
            return 1;
        case 2:
            return 4;
        case 3:
            return 5;
        case 5:
            return 6;
        default:
            return 0;
        }
    case ToolType::GradientRadial:
    case ToolType::GradientLinear:
        return 2;
    case ToolType::AnimatedGradientRadial:
    case ToolType::AnimatedGradientLinear:
        return 7;
    case ToolType::Outlines:
        return 3;
    default:
        return 0;
    }
}

ToolsSelectorStartButton::ToolsSelectorStartButton(Dependencies dependencies)
    : IconButton(dependencies.Theme, "format_color_fill", dependencies.Design.Panel.Button, "ToolsSelectorStartButton")
    , _d(dependencies)
{
    SetLook(Look::Primary);
    _d.Panel.Init(
        [this](ToolType tool, const ColoringBook::Model::ColoringBrushPtr& brush) { OnSelected(tool, brush); },
        [this] { OnCancel(); });
    _bag += OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        _d.ToolsSelectorIsOpen.SetCurrentValue(true);
        const auto& brush = _d.ToolModel.SelectedBrush;
        _d.Panel.ShowCurrent(_d.ToolModel.Tool.CurrentValue(), brush ? brush->Id : 0);
        _d.Panel.Show();
    });
    _bag += _d.ToolModel.Tool.Subscribe([this](const ToolType&) { SetupIcon(); });
}

void ToolsSelectorStartButton::SetupIcon()
{
    const auto& brush = _d.ToolModel.SelectedBrush;
    SetIcon(_d.Design.ToolButtonIcons[static_cast<std::size_t>(
        IconIndex(_d.ToolModel.Tool.CurrentValue(), brush ? brush->Id : 0))]);
}

void ToolsSelectorStartButton::OnSelected(ToolType tool, const ColoringBook::Model::ColoringBrushPtr& brush)
{
    // The brush first: whoever follows the tool sees the brush that goes with it.
    if (brush)
        _d.ToolModel.SelectedBrush = brush;
    _d.ToolModel.Tool.SetCurrentValue(tool);
    _d.Panel.Hide();
    _d.ToolsSelectorIsOpen.SetCurrentValue(false);
    // The selected brush is a plain member that notifies nobody. Changing from one brush to
    // another leaves the tool value equal, so the icon is refreshed here without relying on the
    // tool subscription.
    SetupIcon();
}

void ToolsSelectorStartButton::OnCancel()
{
    _d.Panel.Hide();
    _d.ToolsSelectorIsOpen.SetCurrentValue(false);
}

} // namespace Game::Src::Palettes::UI
