// Segment fills, batch fills, the brush clearing under a fill and the outline colour.
#include "coloring/coloring/ColoringBook.h"
#include "coloring/model/ColoringBookConstants.h"
#include "platform/core/Log.h"

#include <cmath>

namespace Game::Src::ColoringBook::Coloring {

namespace Log = Platform::Core::Log;
using Model::TexturesModel;

namespace {

// Fills the segments a finger passes over and gathers one gesture into a single undo entry. Fill
// samples the path and caches one step pair per segment, and FillBatchStrokeEnded moves that cache
// to the undo stack. Brush pixels under a fill are cleared later, from a queue whose items are
// tied to the undo entry once the gesture ends, so they can be cancelled with it. Outline colour
// changes skip the cache and add their own entry.
constexpr float DirectionEpsilon = 1e-6f;
// Brush sizes are inverse, so 0.001 stands for a reach of 1000 in normalised units, far beyond the
// picture's span of 0 to 1.
constexpr float ClearingBrushSize = 0.001f;

// Rounds to whole channel steps so that float colours compare exactly as map keys: red 0.2 and
// green 0.4 give (51, 102). Blue plays no part.
std::tuple<int, int> SegmentKey(Color segment)
{
    return { static_cast<int>(std::lround(segment.r * 255.f)), static_cast<int>(std::lround(segment.g * 255.f)) };
}

} // namespace

// Unforced, a move from x 0.10 to 0.125 samples 0.11 and 0.12 and leaves the last 0.005 for the
// next call. Forced, the walk goes on to the target itself until something is filled.
void ColoringBook::Fill(Vector2 normalizedPosition, bool forced)
{
    int samples = 0;
    while (true) {
        ++samples;
        const float distance = (normalizedPosition - _lastBatchFilledPosition).Length();
        if (!forced && distance < MinBatchFillDistanceAmount)
            return;
        if (samples > MaxSamplesPerCall) {
            Log::Error(
                "Failed to paint batch mode in less than 100 samples, this smells like infinite cycle, breaking");
            return;
        }
        const bool atTarget = forced && distance < MinBatchFillDistanceAmount;
        Vector2 sample = normalizedPosition;
        if (!atTarget && distance > DirectionEpsilon)
            sample = _lastBatchFilledPosition
                + (normalizedPosition - _lastBatchFilledPosition) * (MinBatchFillDistanceAmount / distance);

        bool filled = false;
        const Color segment = _texturesModel.GetSegmentColor(sample);
        if (TexturesModel::IsSegmentColorable(segment)) {
            const Color newMain = _coloringTool.MainColor.CurrentValue();
            const Color newSecondary = _coloringTool.SecondaryColor.CurrentValue();
            const Color newEffect = TexturesModel::CreateEffectColor(_coloringTool.Tool.CurrentValue(), sample);
            const auto key = SegmentKey(segment);
            const auto cached = _batchColoringUndoStepsCache.find(key);
            std::optional<ColoringUndoStepPair> pair;
            if (cached == _batchColoringUndoStepsCache.end()) {
                ColoringUndoStep brushStep = FillBrushSegmentWithColor(sample, newMain);
                // The old colours are read into the step before PerformFillOperation replaces
                // them; the other way round, undo would restore the new colours.
                ColoringUndoStep fillStep = ColoringUndoStep::FillUndoStep(segment,
                    _texturesModel.GetMainColor(segment), newMain, _texturesModel.GetSecondaryColor(segment),
                    newSecondary, _texturesModel.GetEffectColor(segment), newEffect);
                PerformFillOperation(segment, newMain, newSecondary, newEffect, true);
                pair = ColoringUndoStepPair(std::move(fillStep), std::move(brushStep));
                _batchColoringOrder.push_back(key);
            } else if (!Color::Approximately(newMain, newSecondary)) {
                // A gradient follows the finger; undo still returns to the look before the gesture.
                const ColoringUndoStep& original = cached->second.Main;
                ColoringUndoStep fillStep = ColoringUndoStep::FillUndoStep(segment, original.MainColor.Original,
                    newMain, original.SecondaryColor.Original, newSecondary, original.EffectColor.Original, newEffect);
                PerformFillOperation(segment, newMain, newSecondary, newEffect, false);
                // Reuses the brush step of the first touch, so a segment queues one clearing per
                // gesture however often its gradient changes.
                pair = ColoringUndoStepPair(std::move(fillStep), cached->second.Secondary);
            }
            if (pair) {
                _batchColoringUndoStepsCache[key] = std::move(*pair);
                // After the first fill the rest of the path counts as an ordinary drag and stops
                // short of the target.
                forced = false;
                filled = true;
            }
        }
        // Advances over outlines and already filled segments too, or the walk would sample the
        // same point again.
        _lastBatchFilledPosition = sample;
        if (atTarget && !filled)
            return;
    }
}

void ColoringBook::PerformFillOperation(
    Color segmentColor, Color mainColor, Color secondaryColor, Color effectsColor, bool animated)
{
    _texturesModel.Fill(segmentColor, mainColor, secondaryColor, effectsColor,
        animated ? TexturesModel::FillAnimation::On : TexturesModel::FillAnimation::Off);
}

void ColoringBook::FillBatchStrokeEnded()
{
    if (_batchColoringUndoStepsCache.empty())
        return;
    UndoEntry entry;
    for (const auto& key : _batchColoringOrder)
        entry.push_back(_batchColoringUndoStepsCache.at(key));
    const std::size_t coloured = entry.size();
    AppendEntry(std::move(entry));
    // Clearings without an entry belong to this gesture. The pointer stays valid as the stack
    // grows, because a std::list does not move its elements.
    for (auto& clearing : _pendingClearings)
        if (!clearing.Entry)
            clearing.Entry = &_undoStack.back();
    _coloredCommand.Execute(static_cast<int>(_undoStack.size()));
    AddUnsavedChange(ChangeType::Segment);
    _batchColoringUndoStepsCache.clear();
    _batchColoringOrder.clear();
    _lastBatchFilledPosition = { 0.f, 0.f };
    if (coloured > 2)
        _analytics.BatchColoringColoredMultipleSegments();
}

ColoringUndoStep ColoringBook::FillBrushSegmentWithColor(Vector2 normalizedPosition, Color color)
{
    const float resolution = static_cast<float>(_texturesModel.PaintTextureResolution);
    // The position is stored in pixels, as for brush strokes, so RunClearing can draw it without
    // scaling.
    ColoringUndoStep step = ColoringUndoStep::BrushUndoStep({ normalizedPosition * resolution },
        _texturesModel.GetSegmentColor(normalizedPosition), ClearingBrushSize, color,
        _texturesModel.EmptyTextureWhite(), false, false);
    // The brush pixels go once the fill animation has shown the new colour.
    _pendingClearings.push_back({ Now() + ColoringBookConstants::FillAnimationDuration, step, nullptr });
    return step;
}

// Copies the due steps out before drawing, since erasing destroys their queue items. A clearing
// due exactly now runs too.
void ColoringBook::RunDueClearings()
{
    const double now = Now();
    std::vector<ColoringUndoStep> due;
    std::erase_if(_pendingClearings, [&](const PendingClearing& clearing) {
        if (clearing.Due > now)
            return false;
        due.push_back(clearing.Step);
        return true;
    });
    for (const auto& step : due)
        RunClearing(step);
}

void ColoringBook::RunClearing(const ColoringUndoStep& step)
{
    if (!_texturesModel.PaintTexture.CurrentValue() || step.Positions.empty())
        return;
    _texturesModel.SetBrushProperties(
        step.BrushSize, step.SegmentColor, step.BrushColor(), step.Texture, false, false, 1.f, false, false);
    _texturesModel.PrepareForBrushDrawing(_texturesModel.PaintTexture.CurrentValue());
    _texturesModel.DrawBrushTexture(step.Positions.front().x, step.Positions.front().y, step.BrushSize, step.Texture);
    _texturesModel.EndBrushDrawing();
    _texturesModel.ApplyTempBrushTexture();
    // The clearing has overwritten the brush settings, so a stroke in progress gets its own back;
    // otherwise its next stamps would use the clearing's.
    if (_strokeProperties)
        ApplyStrokeProperties(*_strokeProperties);
}

// Matches by address, so pass the stack's own entry, not a copy. Clearings of a running gesture
// have no entry yet and stay queued.
void ColoringBook::CancelClearingsOf(const UndoEntry& entry)
{
    std::erase_if(_pendingClearings, [&](const PendingClearing& clearing) { return clearing.Entry == &entry; });
}

void ColoringBook::ChangeOutlineColor(Color color)
{
    const Color original = _texturesModel.GetOutlineColor();
    if (Color::Approximately(color, original))
        return;
    // Comes after the equality check, so choosing the same colour again keeps the redo history.
    ClearRedo();
    AppendEntry({ ColoringUndoStepPair(ColoringUndoStep::OutlineColorChangeUndoStep(original, color)) });
    ApplyOutlineColor(color);
    // A recoloured line art is colouring as much as a fill or a stroke.
    _coloredCommand.Execute(static_cast<int>(_undoStack.size()));
    AddUnsavedChange(ChangeType::Segment);
}

// Adds no undo entry; with the outline tool selected, the tool's colours follow so that both show
// the same colour.
void ColoringBook::ApplyOutlineColor(Color color)
{
    _texturesModel.SetOutlineColor(color);
    if (_coloringTool.Tool.CurrentValue() == ToolType::Outlines) {
        _coloringTool.MainColor.SetCurrentValue(color);
        _coloringTool.SecondaryColor.SetCurrentValue(color);
    }
}

// Leaves the redo stack alone, so clearing it is up to the caller, as in ChangeOutlineColor.
void ColoringBook::AppendEntry(UndoEntry entry)
{
    _undoStack.push_back(std::move(entry));
}

} // namespace Game::Src::ColoringBook::Coloring
