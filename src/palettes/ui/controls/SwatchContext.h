#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "palettes/ui/controls/ColorPickerRequest.h"
#include "palettes/ui/controls/ControlsDesign.h"
#include "palettes/ui/controls/SwatchMaterials.h"
#include "palettes/ui/controls/TextureBrushesIcons.h"
#include "platform/tween/Tween.h"

namespace Game::Src::Palettes::UI {

// What every swatch of the coloring screen borrows; all of it outlives the swatches.
struct SwatchContext {
    Platform::Tween::TweenManager& Tweens;
    const ControlsDesign& Design;
    const SwatchMaterials& Materials;
    const TextureBrushesIcons& TextureIcons;
    ColoringBook::Model::SelectedColoringToolModel& ToolModel;
    // Opens the colour picker for a custom swatch.
    const ColorPickerOpener& OpenColorPicker;
};

} // namespace Game::Src::Palettes::UI
