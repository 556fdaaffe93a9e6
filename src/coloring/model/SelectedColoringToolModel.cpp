/*
 * Converts tools to and from their stored numbers and names, and sorts them into fill, brush and
 * animated kinds. One table serves the three conversions by linear search, while the kinds are
 * spelled out in separate predicates, so a new tool has to be considered in both places.
 */
#include "coloring/model/SelectedColoringToolModel.h"

#include <array>
#include <utility>

namespace Game::Src::ColoringBook::Model {

namespace {

constexpr std::array<std::pair<std::string_view, ToolType>, 8> ToolNames { {
    { "Fill", ToolType::Fill },
    { "Brush", ToolType::Brush },
    { "GradientRadial", ToolType::GradientRadial },
    { "AnimatedGradientRadial", ToolType::AnimatedGradientRadial },
    { "GradientLinear", ToolType::GradientLinear },
    { "AnimatedGradientLinear", ToolType::AnimatedGradientLinear },
    { "Outlines", ToolType::Outlines },
    { "TextureBrush", ToolType::TextureBrush },
} };

} // namespace

// The three variables are held by reference and must outlive the model.
SelectedColoringToolModel::SelectedColoringToolModel(Brelk::Variables::ColorVariable& mainColor,
    Brelk::Variables::ColorVariable& secondaryColor, Brelk::Variables::EnumVariable<ToolType>& tool)
    : MainColor(mainColor)
    , SecondaryColor(secondaryColor)
    , Tool(tool)
{
}

// The selected tool, colours and brush are left as they are.
void SelectedColoringToolModel::Load()
{
    BatchColoring.ForceSetValue(false);
}

std::optional<ToolType> SelectedColoringToolModel::ToolFromNumber(int number)
{
    // The numbers have gaps, so a cast alone could yield a value that is no tool: 28 gives
    // AnimatedGradientLinear, 5 gives nothing.
    for (const auto& entry : ToolNames)
        if (static_cast<int>(entry.second) == number)
            return entry.second;
    return std::nullopt;
}

std::optional<ToolType> SelectedColoringToolModel::ToolFromName(std::string_view name)
{
    for (const auto& entry : ToolNames)
        if (entry.first == name)
            return entry.second;
    return std::nullopt;
}

const char* SelectedColoringToolModel::ToolName(ToolType tool)
{
    for (const auto& entry : ToolNames)
        if (entry.second == tool)
            return entry.first.data();
    return "Unknown";
}

// Outlines is neither a fill tool nor a brush, so a false result here does not imply IsBrush.
bool SelectedColoringToolModel::IsFillTool(ToolType tool)
{
    return tool == ToolType::Fill || tool == ToolType::GradientRadial || tool == ToolType::AnimatedGradientRadial
        || tool == ToolType::GradientLinear || tool == ToolType::AnimatedGradientLinear;
}

} // namespace Game::Src::ColoringBook::Model

namespace Game::Src::Common {

bool Extensions::IsBrush(ColoringBook::Model::ToolType tool)
{
    return tool == ColoringBook::Model::ToolType::Brush || tool == ColoringBook::Model::ToolType::TextureBrush;
}

bool Extensions::IsAnimated(ColoringBook::Model::ToolType tool)
{
    return tool == ColoringBook::Model::ToolType::AnimatedGradientRadial
        || tool == ColoringBook::Model::ToolType::AnimatedGradientLinear;
}

} // namespace Game::Src::Common
