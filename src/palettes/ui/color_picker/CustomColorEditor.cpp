/*
 * Opens the picker for one palette entry and gives it two callbacks that write the outcome first
 * to the entry, then to the tool model. Open returns as soon as the window is set up; the
 * callbacks run later, when the user applies or deletes.
 */
#include "palettes/ui/color_picker/CustomColorEditor.h"

#include "coloring/model/ColoringBookConstants.h"
#include "palettes/ui/color_picker/ColorPickerWindow.h"
#include "platform/core/Log.h"
#include "shell/ui/navigation/MenuManager.h"

namespace Game::Src::Palettes::UI {

using Game::Src::ColoringBook::ColoringBookConstants;
using Game::Src::ColoringBook::Model::ToolType;
using Platform::Core::Color;

namespace {

// Only alpha changes here; channels outside 0..1 are left for the window's Init, which logs and
// clamps them.
Color Opaque(Color c)
{
    c.a = 1;
    return c;
}

} // namespace

CustomColorEditor::CustomColorEditor(
    Game::Src::UI::MenuManager& menu, ColoringBook::Model::SelectedColoringToolModel& toolModel)
    : _menu(menu)
    , _toolModel(toolModel)
{
}

bool CustomColorEditor::Open(const Palette& palette, const PaletteColor& entry)
{
    auto* window = _menu.OpenWindow<ColorPickerWindow>();
    if (!window) {
        Platform::Core::Log::Error("Color Picker - the colour picker window is not registered");
        return false;
    }
    const ToolType tool = _toolModel.Tool.CurrentValue();
    // Read once at opening, so a later tool change does not alter the picker's mode.
    const bool gradient = tool != ToolType::Fill && tool != ToolType::Brush;
    auto& model = _toolModel;
    const std::int32_t paletteIndex = palette.Index, entryIndex = entry.Index;
    // The callbacks run after Open has returned, so the indices are copied. The model is held by
    // reference and must outlive the window's callbacks; the editor itself is not captured.
    auto remember = [&model, paletteIndex, entryIndex] {
        model.LastSelectedColorPaletteIndex = paletteIndex;
        model.LastSelectedColorIndex = entryIndex;
    };
    window->Init(
        Opaque(entry.MainColor->CurrentValue()), Opaque(entry.SecondaryColor->CurrentValue()), gradient,
        [entry, &model, remember](Color main, Color secondary) {
            entry.MainColor->SetCurrentValue(main);
            entry.SecondaryColor->SetCurrentValue(secondary);
            // Read back from the entry, so the tool takes the colour the entry now holds.
            model.MainColor.SetCurrentValue(entry.MainColor->CurrentValue());
            model.SecondaryColor.ForceSetValue(entry.SecondaryColor->CurrentValue());
            remember();
        },
        [entry, &model, remember] {
            entry.MainColor->SetCurrentValue(ColoringBookConstants::DefaultCustomPaletteColor);
            entry.SecondaryColor->SetCurrentValue(ColoringBookConstants::DefaultCustomPaletteColor);
            model.MainColor.SetCurrentValue({ 1, 1, 1, 1 });
            model.SecondaryColor.ForceSetValue({ 1, 1, 1, 1 });
            remember();
        });
    return true;
}

} // namespace Game::Src::Palettes::UI
