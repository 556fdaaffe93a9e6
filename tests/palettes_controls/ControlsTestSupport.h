/*
 * Builds in memory the colour variables, tool model, design objects and picker callback that
 * palette controls work with, and collects the error lines the log receives. Controls built on the
 * world's context change the same variables the tests read, and requests for the picker end up in
 * a list. Frame work waits until a test steps the scheduler by hand.
 */
#pragma once

#include "TempFolder.h"
#include "coloring/model/SelectedColoringToolModel.h"
#include "palettes/model/PaletteSet.h"
#include "palettes/model/PalettesModel.h"
#include "palettes/ui/controls/SwatchContext.h"
#include "platform/core/Log.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <string>
#include <vector>

namespace Tintara::Testing {

// The shared objects a swatch borrows, with a tool model of plain variables and a picker that
// records its requests.
struct ControlsWorld {
    using Color = Platform::Core::Color;

    Brelk::Variables::ColorVariable mainColor { "main", Color { 1, 1, 1, 1 } };
    Brelk::Variables::ColorVariable secondaryColor { "secondary", Color { 1, 1, 1, 1 } };
    Brelk::Variables::ToolTypeVariable tool { "tool", Game::Src::ColoringBook::Model::ToolType::Fill };
    Game::Src::ColoringBook::Model::SelectedColoringToolModel model { mainColor, secondaryColor, tool };
    Platform::Tween::TweenManager tweens;
    Game::Src::Palettes::UI::ControlsDesign design;
    Game::Src::Palettes::UI::SwatchMaterials materials;
    Game::Src::Palettes::UI::TextureBrushesIcons icons;
    std::vector<Game::Src::Palettes::UI::ColorPickerRequest> pickerRequests;
    // Captures this, so the world has to stay at one address for as long as a control may call the
    // opener.
    Game::Src::Palettes::UI::ColorPickerOpener opener
        = [this](const Game::Src::Palettes::UI::ColorPickerRequest& request) { pickerRequests.push_back(request); };
    // Members are constructed in declaration order, so this stays below the objects it is built
    // from.
    Game::Src::Palettes::UI::SwatchContext context { tweens, design, materials, icons, model, opener };
    Platform::Rx::ManualFrameScheduler frames;
};

// Error lines logged while it lives.
class ErrorLines {
public:
    ErrorLines()
        : _sink(Platform::Core::Log::AddSink([this](Platform::Core::LogLevel level, std::string_view line) {
            if (level == Platform::Core::LogLevel::Error)
                Lines.emplace_back(line);
        }))
    {
    }
    bool Contains(std::string_view text) const
    {
        for (const auto& line : Lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> Lines;

private:
    // Declared after Lines, so it is destroyed first and the sink cannot append to a vector that
    // is already gone.
    Platform::Rx::Subscription _sink;
};

} // namespace Tintara::Testing
