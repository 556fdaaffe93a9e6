/*
 * Resets the tool model in a fixed order: tool first, then the colours and pattern that depend on
 * it, and batch colouring last.
 */
#include "coloring/coloring/ResetColoringTool.h"

#include "palettes/model/PaletteTexture.h"
#include "palettes/model/PalettesModel.h"
#include "platform/core/Log.h"

namespace Game::Src::ColoringBook::Model {

void ResetColoringTool(SelectedColoringToolModel& model, const Palettes::PalettesModel& palettes,
    const Brelk::Variables::IntVariable& defaultColoringTool)
{
    const int number = defaultColoringTool.CurrentValue();
    auto tool = SelectedColoringToolModel::ToolFromNumber(number);
    if (!tool) {
        Platform::Core::Log::Error("Undefined tool type for number " + std::to_string(number));
        tool = ToolType::Fill;
    }
    model.Tool.SetCurrentValue(*tool);
    // If the tool has no palettes, or their first slot is empty, the model keeps the colours it
    // already had.
    if (const auto set = palettes.GetPalettesForTool(*tool)) {
        if (const auto first = set->ColorAt(0, 0)) {
            model.MainColor.SetCurrentValue(first->MainColor->CurrentValue());
            model.SecondaryColor.SetCurrentValue(first->SecondaryColor->CurrentValue());
        }
        // A pattern tool without a pattern would paint nothing.
        if (*tool == ToolType::TextureBrush && !model.Texture.CurrentValue())
            if (const auto pattern = set->TextureAt(0, 0))
                model.Texture.SetCurrentValue(std::make_shared<Palettes::PaletteTexture>(*pattern));
    }
    // Runs whether or not a palette was found, so a reset ends with batch colouring off.
    model.BatchColoring.ForceSetValue(false);
}

} // namespace Game::Src::ColoringBook::Model
