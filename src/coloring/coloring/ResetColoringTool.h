#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "variables/TypedVariables.h"

namespace Game::Src::Palettes {
class PalettesModel;
}

namespace Game::Src::ColoringBook::Model {

// Puts the tool model back to the designer's default tool with the first colour of that tool's palettes.
// An unknown tool number logs "Undefined tool type for number {0}" and starts with Fill.
void ResetColoringTool(SelectedColoringToolModel& model, const Palettes::PalettesModel& palettes,
    const Brelk::Variables::IntVariable& defaultColoringTool);

} // namespace Game::Src::ColoringBook::Model
