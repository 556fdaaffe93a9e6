// Undo and redo: lookups are rewritten, brush work is rebuilt from the base plus the history.
#include "coloring/coloring/ColoringBook.h"
#include "platform/core/Log.h"

namespace Game::Src::ColoringBook::Coloring {

namespace Log = Platform::Core::Log;
using Model::SelectedColoringToolModel;
using Tier = Services::DeviceTierDetector::Tier;

// CheckUndoStackSize compares the undo stack against this limit. VeryLow and Undetermined have no
// case of their own and get the default of 3.
int ColoringBook::MaxUndoSteps() const
{
    switch (_deviceTierDetector.GetDeviceTier()) {
    case Tier::High:
        return 20;
    case Tier::Medium:
        return 10;
    case Tier::Low:
        return 5;
    default:
        return 3;
    }
}

bool ColoringBook::UsesTexture(const Platform::Gfx::TexturePtr& texture) const
{
    // Fill and outline steps carry a null Texture, so a null argument would otherwise match them.
    if (!texture)
        return false;
    // The redo stack counts as well, because a redone stroke is painted again with the texture its
    // step refers to.
    for (const auto* stack : { &_undoStack, &_redoStack })
        for (const auto& entry : *stack)
            for (const auto& pair : entry)
                if (pair.Main.Texture == texture || (pair.HasSecondary && pair.Secondary.Texture == texture))
                    return true;
    return false;
}

void ColoringBook::Undo()
{
    if (_undoStack.empty())
        return;
    // The entry has to change stacks before anything is repainted: RepaintAllBrushUndoItems
    // replays what is left in _undoStack, so a stroke still in there would be drawn again. splice
    // moves the list node itself, so the entry keeps its address and pointers to it, such as the
    // Entry of a pending clearing, still match.
    _redoStack.splice(_redoStack.end(), _undoStack, std::prev(_undoStack.end()));
    const UndoEntry& entry = _redoStack.back();
    // A brush clearing still waiting for its fill would erase pixels the undo just brought back.
    CancelClearingsOf(entry);
    ProcessUndoSteps(entry, UndoDirection::Undo);
    AddUnsavedChange(ChangeType::Brush);
    _analytics.UndoButtonClicked(static_cast<int>(_redoStack.size()));
}

void ColoringBook::Redo()
{
    if (_redoStack.empty())
        return;
    // Mirror of Undo: the entry must be back in _undoStack before the repaint, or its strokes
    // would be missing from the replay.
    _undoStack.splice(_undoStack.end(), _redoStack, std::prev(_redoStack.end()));
    const UndoEntry& entry = _undoStack.back();
    CancelClearingsOf(entry);
    ProcessUndoSteps(entry, UndoDirection::Redo);
    AddUnsavedChange(ChangeType::Brush);
}

// Fills and outline colours are applied step by step, while brush steps do nothing here and are
// covered by the single repaint at the end. That repaint runs even for an entry without brush
// steps.
void ColoringBook::ProcessUndoSteps(const UndoEntry& steps, UndoDirection direction)
{
    for (const auto& pair : steps) {
        ProcessUndoStep(pair.Main, direction);
        if (pair.HasSecondary)
            ProcessUndoStep(pair.Secondary, direction);
    }
    RepaintAllBrushUndoItems();
}

void ColoringBook::ProcessUndoStep(const ColoringUndoStep& step, UndoDirection direction)
{
    const bool redo = direction == UndoDirection::Redo;
    if (SelectedColoringToolModel::IsFillTool(step.ToolType)) {
        // A fill is reversible by writing one side of each colour pair to the segment: New for
        // redo, Original for undo. It is applied without the fill animation.
        _texturesModel.Fill(step.SegmentColor, redo ? step.MainColor.New : step.MainColor.Original,
            redo ? step.SecondaryColor.New : step.SecondaryColor.Original,
            redo ? step.EffectColor.New : step.EffectColor.Original, Model::TexturesModel::FillAnimation::Off);
        return;
    }
    switch (step.ToolType) {
    case ToolType::Brush:
    case ToolType::TextureBrush:
        // A stroke cannot be subtracted from the pixels it covered, so ProcessUndoSteps rebuilds
        // the paint layer after all steps have run.
        return;
    case ToolType::Outlines:
        ApplyOutlineColor(redo ? step.MainColor.New : step.MainColor.Original);
        return;
    default:
        Log::Error("Not implemented undo / redo for tool " + std::to_string(static_cast<int>(step.ToolType)));
        return;
    }
}

void ColoringBook::RepaintAllBrushUndoItems()
{
    _texturesModel.ResetPaintTexture();
    const auto& paint = _texturesModel.PaintTexture.CurrentValue();
    // Strokes are replayed from oldest to newest because later ones lie over earlier ones. The
    // cost grows with the stamps in the history, which CheckUndoStackSize keeps bounded.
    for (const auto& entry : _undoStack) {
        for (const auto& pair : entry) {
            if (pair.Main.IsBrushKind())
                PaintBrushUndoItem(paint, pair.Main);
            if (pair.HasSecondary && pair.Secondary.IsBrushKind())
                PaintBrushUndoItem(paint, pair.Secondary);
        }
    }
}

// Replays one stroke stamp by stamp into the given target, which is the live paint layer during a
// repaint and the base texture when an old entry is retired. Steps without a texture are skipped.
void ColoringBook::PaintBrushUndoItem(const Model::RenderTargetPtr& targetTexture, const ColoringUndoStep& item)
{
    if (!targetTexture || !item.Texture)
        return;
    _texturesModel.SetBrushProperties(item.BrushSize, item.SegmentColor, item.BrushColor(), item.Texture,
        item.BrushAlphaBlend, item.TextureBrush, item.TextureBrushTiling, item.TextureBrushScalable,
        item.IgnoreSegments);
    _texturesModel.PrepareForBrushDrawing(targetTexture, Model::TexturesModel::StrokeLayer::Direct);
    for (std::size_t i = 0; i < item.Positions.size(); ++i) {
        const Vector2 position = item.Positions[i];
        // An advanced stroke has its own alpha and size per stamp. The index checks cover lists
        // shorter than Positions: with 5 positions and 3 alphas, stamps 3 and 4 use the step's
        // single BrushSize.
        if (item.AdvancedBrush && i < item.Alphas.size() && i < item.BrushSizes.size()) {
            Color color = item.BrushColor();
            color.a = item.Alphas[i];
            _texturesModel.SetBrushColor(color);
            _texturesModel.SetBrushSize(item.BrushSizes[i], item.Texture);
            _texturesModel.DrawBrushTexture(position.x, position.y, item.BrushSizes[i], item.Texture);
        } else {
            _texturesModel.DrawBrushTexture(position.x, position.y, item.BrushSize, item.Texture);
        }
    }
    _texturesModel.EndBrushDrawing();
    _texturesModel.ApplyTempBrushTexture();
}

// Retires at most one entry per call, so it has to run after each push to hold the limit. With a
// limit of 20, the 21st entry pushes out the oldest.
void ColoringBook::CheckUndoStackSize()
{
    if (static_cast<int>(_undoStack.size()) <= MaxUndoSteps())
        return;
    UndoEntry oldest = std::move(_undoStack.front());
    // Pending clearings refer to entries by address, so those pointing at the front must be
    // detached before pop_front destroys the node.
    for (auto& clearing : _pendingClearings)
        if (clearing.Entry == &_undoStack.front())
            clearing.Entry = nullptr;
    _undoStack.pop_front();
    // The retired strokes are painted into the base, from which later repaints start, so they stay
    // visible though they can no longer be undone. Fill and outline steps need no painting here.
    const auto& base = _texturesModel.EnsurePaintBaseTexture();
    for (const auto& pair : oldest) {
        if (pair.Main.IsBrushKind())
            PaintBrushUndoItem(base, pair.Main);
        if (pair.HasSecondary && pair.Secondary.IsBrushKind())
            PaintBrushUndoItem(base, pair.Secondary);
        // Published for each pair, including those without brush work, and after its strokes are
        // in the base.
        _onUndoChangeAppliedToBase.OnNext(pair);
    }
}

} // namespace Game::Src::ColoringBook::Coloring
