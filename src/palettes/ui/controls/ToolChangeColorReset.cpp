/*
 * Follows the tool model's current tool and rewrites its colours or texture when the tool really
 * changes. The constructor zeroes the remembered positions and subscribes; OnToolChanged filters
 * the changes and picks ResetToFirst or RestoreLast by the current value of the keep-colour
 * variable. RestoreLast sets the colour at once but leaves the page variables to a one-shot frame
 * callback.
 */
#include "palettes/ui/controls/ToolChangeColorReset.h"

#include "platform/core/Log.h"
#include "platform/rx/Operators.h"

namespace Game::Src::Palettes::UI {

ToolChangeColorReset::ToolChangeColorReset(Dependencies dependencies)
    : _d(dependencies)
{
    auto& model = _d.ToolModel;
    model.LastSelectedColorPaletteIndex = 0;
    model.LastSelectedColorIndex = 0;
    model.LastSelectedTexturePaletteIndex = 0;
    model.LastSelectedTextureIndex = 0;
    // The current tool is the baseline and the first emission is skipped, so subscribing alone
    // changes no colour.
    _previous = model.Tool.CurrentValue();
    _toolChanges = Platform::Rx::Skip(model.Tool.AsObservable(), 1).Subscribe([this](const ToolType& tool) {
        OnToolChanged(tool);
    });
}

void ToolChangeColorReset::OnToolChanged(ToolType tool)
{
    // Only real changes count; the outline tool keeps the colours as they are.
    if (_previous == tool)
        return;
    // Recorded before the outline check: going from Brush to Outlines and back is two changes, and
    // the second one sets the colours again.
    _previous = tool;
    if (tool == ToolType::Outlines)
        return;
    if (_d.KeepColorOnToolChange.CurrentValue())
        RestoreLast(tool);
    else
        ResetToFirst(tool);
}

void ToolChangeColorReset::ResetToFirst(ToolType tool)
{
    const auto set = _d.Palettes.GetPalettesForTool(tool);
    if (!set || set->Palettes().empty())
        return;
    // Only the front palette counts. If it has no entries the model keeps its values, even when a
    // later palette has some.
    const auto& palette = *set->Palettes().front();
    auto& model = _d.ToolModel;
    switch (palette.Type) {
    case Palette::PaletteType::Textures:
        if (!palette.Textures.empty())
            model.Texture.SetCurrentValue(std::make_shared<PaletteTexture>(palette.Textures.front()));
        break;
    case Palette::PaletteType::Colors:
        if (!palette.Colors.empty()) {
            model.MainColor.SetCurrentValue(palette.Colors.front().MainColor->CurrentValue());
            model.SecondaryColor.SetCurrentValue(palette.Colors.front().SecondaryColor->CurrentValue());
        }
        break;
    default:
        Platform::Core::Log::Error(
            "Unsupported palette type \"" + std::to_string(static_cast<int>(palette.Type)) + "\"");
        break;
    }
}

void ToolChangeColorReset::RestoreLast(ToolType tool)
{
    // Captured by value now, so the callback one frame later restores this number even if the
    // variable is written in between.
    const int saved = _d.SavedPaletteIndex.CurrentValue();
    const auto set = _d.Palettes.GetPalettesForTool(tool);
    if (!set)
        return;
    auto& model = _d.ToolModel;
    // One frame later the pages jump back, unanimated, to the palette the user last looked at.
    _restoreScroll = Platform::Rx::Take(Platform::Rx::EveryUpdate(_d.Frames), 1)
                         .Subscribe([this, saved](const Platform::Rx::Unit&) {
                             // Animation must be off before the indices are written, and it is on
                             // afterwards whatever it was before.
                             _d.AnimatedPalettesScroll.SetCurrentValue(false);
                             _d.SavedPaletteIndex.SetCurrentValue(saved);
                             _d.ScrolledPaletteIndex.ForceSetValue(saved);
                             _d.SelectedPaletteIndex.ForceSetValue(saved);
                             _d.AnimatedPalettesScroll.SetCurrentValue(true);
                         });
    // Remembered positions may not fit this set: the palette wraps, a missing entry falls back to the first.
    if (tool == ToolType::TextureBrush) {
        // The texture brush uses its own pair of remembered indices; the other tools share the
        // colour pair.
        if (auto texture = set->TextureAt(model.LastSelectedTexturePaletteIndex, model.LastSelectedTextureIndex))
            model.Texture.SetCurrentValue(std::make_shared<PaletteTexture>(*texture));
        return;
    }
    if (auto entry = set->ColorAt(model.LastSelectedColorPaletteIndex, model.LastSelectedColorIndex)) {
        model.MainColor.SetCurrentValue(entry->MainColor->CurrentValue());
        model.SecondaryColor.SetCurrentValue(entry->SecondaryColor->CurrentValue());
    }
}

} // namespace Game::Src::Palettes::UI
