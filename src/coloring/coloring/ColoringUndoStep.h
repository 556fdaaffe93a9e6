/*
 * Defines the records that make up the undo history. A step describes one change, a pair joins a
 * step with an optional second one, and an entry collects the pairs that are undone or redone
 * together. Which fields of a step carry meaning depends on its ToolType, so steps are best made
 * through the static factories, which fill in the matching set.
 */
#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "platform/core/Math.h"
#include "platform/gfx/Texture.h"

#include <vector>

namespace Game::Src::ColoringBook::Coloring {

using Platform::Core::Color;
using Platform::Core::Vector2;

// One reversible change: a segment fill, an outline colour change or a brush stroke.
struct ColoringUndoStep {
    // Colour before and after a change; undo applies Original and redo applies New.
    struct ColorSwap {
        Color Original;
        Color New;
        ColorSwap() = default;
        ColorSwap(Color original, Color newColor)
            : Original(original)
            , New(newColor)
        {
        }
    };

    // Decides how the step is undone: fills and outlines swap colours, the two brush kinds are
    // repainted. The default is Fill, so an untouched step looks like a fill.
    Model::ToolType ToolType = Model::ToolType::Fill;
    // Stamp centres in drawing order; empty for fills and outlines.
    std::vector<Vector2> Positions;
    Color SegmentColor;
    float BrushSize = 0.f;
    // Stamp image of a stroke, null for fills and outlines. ColoringBook::UsesTexture searches the
    // history for it.
    Platform::Gfx::TexturePtr Texture;
    bool BrushAlphaBlend = false;
    bool TextureBrush = false;
    bool AdvancedBrush = false;
    float TextureBrushTiling = 1.f;
    bool TextureBrushScalable = false;
    bool IgnoreSegments = false;
    // One value per stamp, read only when AdvancedBrush is set; a stamp beyond the end of either
    // list is drawn with BrushSize.
    std::vector<float> Alphas;
    std::vector<float> BrushSizes;
    ColorSwap MainColor;
    ColorSwap SecondaryColor;
    ColorSwap EffectColor;

    // Meaningful for brush steps, whose factories put the same colour on both sides of MainColor.
    Color BrushColor() const { return MainColor.New; }
    bool IsBrushKind() const { return ToolType == Model::ToolType::Brush || ToolType == Model::ToolType::TextureBrush; }

    static ColoringUndoStep FillUndoStep(Color segmentColor, Color originalColor, Color newColor,
        Color originalSecondaryColor, Color newSecondaryColor, Color originalEffectColor, Color newEffectColor);
    static ColoringUndoStep OutlineColorChangeUndoStep(Color originalColor, Color newColor);
    static ColoringUndoStep BrushUndoStep(const std::vector<Vector2>& positions, Color segmentColor, float brushSize,
        Color brushColor, Platform::Gfx::TexturePtr texture, bool alphaBlended, bool ignoreSegments);
    static ColoringUndoStep AdvancedBrushUndoStep(const std::vector<Vector2>& positions, Color segmentColor,
        float brushSize, Color brushColor, Platform::Gfx::TexturePtr texture, bool alphaBlended,
        const std::vector<float>& alphas, const std::vector<float>& brushSizes, bool ignoreSegments);
    static ColoringUndoStep TextureBrushUndoStep(const std::vector<Vector2>& positions, Color segmentColor,
        float brushSize, Color brushColor, Platform::Gfx::TexturePtr texture, float textureBrushTiling,
        bool textureBrushScalable, bool ignoreSegments);
};

// Main is always processed before Secondary, both when applying colours and when repainting
// strokes.
struct ColoringUndoStepPair {
    ColoringUndoStep Main;
    ColoringUndoStep Secondary;
    // Must be checked before Secondary is read: a default step has ToolType Fill and would
    // otherwise be applied as a real fill.
    bool HasSecondary = false;

    ColoringUndoStepPair() = default;
    explicit ColoringUndoStepPair(ColoringUndoStep main)
        : Main(std::move(main))
    {
    }
    ColoringUndoStepPair(ColoringUndoStep main, ColoringUndoStep secondary)
        : Main(std::move(main))
        , Secondary(std::move(secondary))
        , HasSecondary(true)
    {
    }
};

// One undo entry: every pair of one gesture.
using UndoEntry = std::vector<ColoringUndoStepPair>;

} // namespace Game::Src::ColoringBook::Coloring
