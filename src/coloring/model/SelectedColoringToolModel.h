#pragma once

#include "coloring/model/ColoringBrush.h"
#include "platform/rx/ReactiveProperty.h"
#include "variables/Reference.h"
#include "variables/TypedVariables.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Game::Src::Palettes {
class PaletteTexture;
}

namespace Game::Src::ColoringBook::Model {

// What the finger will do: tool, colours, brush, pattern and batch mode. One per app.
class SelectedColoringToolModel {
public:
    // The numbers are stored (divided by 255) in every saved effects texture: never renumber.
    enum class ToolType : std::int32_t {
        Fill = 0,
        Brush = 1,
        GradientRadial = 2,
        AnimatedGradientRadial = 3,
        GradientLinear = 4,
        AnimatedGradientLinear = 28,
        Outlines = 52,
        TextureBrush = 53,
    };

    SelectedColoringToolModel(Brelk::Variables::ColorVariable& mainColor,
        Brelk::Variables::ColorVariable& secondaryColor, Brelk::Variables::EnumVariable<ToolType>& tool);

    Brelk::Variables::ColorVariable& MainColor;
    Brelk::Variables::ColorVariable& SecondaryColor;
    Brelk::Variables::EnumVariable<ToolType>& Tool;
    Platform::Rx::ReactiveProperty<std::shared_ptr<Palettes::PaletteTexture>> Texture;
    Platform::Rx::ReactiveProperty<bool> BatchColoring { false };
    ColoringBrushPtr SelectedBrush;
    std::int32_t LastSelectedColorPaletteIndex = 0;
    std::int32_t LastSelectedColorIndex = 0;
    std::int32_t LastSelectedTexturePaletteIndex = 0;
    std::int32_t LastSelectedTextureIndex = 0;

    // Loading the model (app start, scene set-up) always leaves batch coloring off.
    void Load();

    static std::optional<ToolType> ToolFromNumber(int number);
    static std::optional<ToolType> ToolFromName(std::string_view name);
    static const char* ToolName(ToolType tool);
    static bool IsFillTool(ToolType tool);
};

using ToolType = SelectedColoringToolModel::ToolType;

} // namespace Game::Src::ColoringBook::Model

namespace Brelk::Variables {
using ToolTypeVariable = EnumVariable<Game::Src::ColoringBook::Model::SelectedColoringToolModel::ToolType>;
using ToolTypeReference = EnumReference<Game::Src::ColoringBook::Model::SelectedColoringToolModel::ToolType>;
} // namespace Brelk::Variables

namespace Game::Src::Common {

// Predicates on a tool.
struct Extensions {
    static bool IsBrush(ColoringBook::Model::ToolType tool);
    static bool IsAnimated(ColoringBook::Model::ToolType tool);
};

} // namespace Game::Src::Common
