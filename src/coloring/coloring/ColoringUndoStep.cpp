/*
 * Builds the undo steps that ColoringBook later replays. Fill and outline steps store a colour
 * before and after the change, which is enough to go either way. Brush steps store the whole
 * stroke instead, since undoing one means repainting the others. The advanced and texture variants
 * start from a plain brush step and add their own data, so a change to BrushUndoStep reaches all
 * three.
 */
#include "coloring/coloring/ColoringUndoStep.h"

namespace Game::Src::ColoringBook::Coloring {

// SegmentColor identifies the segment to refill. All three colour pairs are stored, because undo
// and redo pass main, secondary and effect colour together. Texture and Positions stay empty.
ColoringUndoStep ColoringUndoStep::FillUndoStep(Color segmentColor, Color originalColor, Color newColor,
    Color originalSecondaryColor, Color newSecondaryColor, Color originalEffectColor, Color newEffectColor)
{
    ColoringUndoStep step;
    step.ToolType = Model::ToolType::Fill;
    step.SegmentColor = segmentColor;
    step.MainColor = { originalColor, newColor };
    step.SecondaryColor = { originalSecondaryColor, newSecondaryColor };
    step.EffectColor = { originalEffectColor, newEffectColor };
    return step;
}

ColoringUndoStep ColoringUndoStep::OutlineColorChangeUndoStep(Color originalColor, Color newColor)
{
    ColoringUndoStep step;
    step.ToolType = Model::ToolType::Outlines;
    // The outline colour travels in MainColor; no segment is stored because the change is not tied
    // to one.
    step.MainColor = { originalColor, newColor };
    return step;
}

ColoringUndoStep ColoringUndoStep::BrushUndoStep(const std::vector<Vector2>& positions, Color segmentColor,
    float brushSize, Color brushColor, Platform::Gfx::TexturePtr texture, bool alphaBlended, bool ignoreSegments)
{
    ColoringUndoStep step;
    step.ToolType = Model::ToolType::Brush;
    step.Positions = positions;
    step.SegmentColor = segmentColor;
    step.BrushSize = brushSize;
    // Both sides hold the same colour: a stroke has no colour to go back to, and BrushColor()
    // reads New.
    step.MainColor = { brushColor, brushColor };
    step.Texture = std::move(texture);
    step.BrushAlphaBlend = alphaBlended;
    step.IgnoreSegments = ignoreSegments;
    return step;
}

ColoringUndoStep ColoringUndoStep::AdvancedBrushUndoStep(const std::vector<Vector2>& positions, Color segmentColor,
    float brushSize, Color brushColor, Platform::Gfx::TexturePtr texture, bool alphaBlended,
    const std::vector<float>& alphas, const std::vector<float>& brushSizes, bool ignoreSegments)
{
    ColoringUndoStep step = BrushUndoStep(
        positions, segmentColor, brushSize, brushColor, std::move(texture), alphaBlended, ignoreSegments);
    // ToolType stays Brush; this flag alone makes the replay look at the per-stamp lists.
    step.AdvancedBrush = true;
    // Alphas and BrushSizes run parallel to positions, so entry i belongs to stamp i.
    step.Alphas = alphas;
    step.BrushSizes = brushSizes;
    return step;
}

ColoringUndoStep ColoringUndoStep::TextureBrushUndoStep(const std::vector<Vector2>& positions, Color segmentColor,
    float brushSize, Color brushColor, Platform::Gfx::TexturePtr texture, float textureBrushTiling,
    bool textureBrushScalable, bool ignoreSegments)
{
    // Pattern strokes are always alpha blended, hence the fixed true.
    ColoringUndoStep step
        = BrushUndoStep(positions, segmentColor, brushSize, brushColor, std::move(texture), true, ignoreSegments);
    // Replaces the Brush type set by the call above; IsBrushKind accepts both, so the step is
    // still replayed as a stroke.
    step.ToolType = Model::ToolType::TextureBrush;
    step.TextureBrush = true;
    step.TextureBrushTiling = textureBrushTiling;
    step.TextureBrushScalable = textureBrushScalable;
    return step;
}

} // namespace Game::Src::ColoringBook::Coloring
