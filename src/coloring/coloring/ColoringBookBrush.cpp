// Brush strokes: distance and time sampling, randomised stamps, the stroke's undo entry.
#include "coloring/coloring/ColoringBook.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game::Src::ColoringBook::Coloring {

namespace Log = Platform::Core::Log;
using Model::TexturesModel;

namespace {

// Turns finger movement into brush stamps on the paint texture and records each stroke that
// painted something as one undo entry. PaintWithBrushPrepare has to run first, since without its
// stroke properties the sampling methods draw nothing. Stamps are spaced either by distance along
// the path to the finger or by time at its last position. Both ways end in the second
// PaintWithBrush overload, whose logged positions, alphas and sizes PaintWithBrushStrokeEnded
// turns into the undo step.
constexpr float DirectionEpsilon = 1e-6f;
constexpr int MaxStampsPerCall = 101;
// A randomised scale of zero would make an infinite stamp.
constexpr float MinRandomScale = 0.01f;

} // namespace

// With a reference of 1 and a camera zoom of 2 the ratio is 0.5; a zoom that is not positive gives
// 1.
float ColoringBook::CurrentZoomRatio() const
{
    const float current = _currentCameraZoom.CurrentValue();
    return current > 0.f ? _referenceCameraZoom.Value() / current : 1.f;
}

// The result is an inverse size, as a stamp's reach is 1 / brushSize: a brush of 0.05 gives 20 at
// ratio 1 and 10 at ratio 0.5, so the reach grows from 0.05 to 0.1.
float ColoringBook::ZoomAdjustedBrushSize() const
{
    const auto* brush = Brush();
    const float size = brush && brush->BrushSize > 0.f ? brush->BrushSize : 1.f;
    return (1.f / size) * CurrentZoomRatio();
}

float ColoringBook::ZoomAdjustedBrushMinDistance() const
{
    const auto* brush = Brush();
    return (brush ? brush->BrushMinDistance : 0.02f) / CurrentZoomRatio() * _minDistanceScale;
}

// Takes the segment colour from the member, not from the properties, so it fits only the stroke in
// progress.
void ColoringBook::ApplyStrokeProperties(const StrokeProperties& p)
{
    _texturesModel.SetBrushProperties(p.BrushSize, _currentlyPaintedSegmentColor, p.BrushColor, p.Texture, p.AlphaBlend,
        p.TextureBrush, p.Tiling, p.Scalable, p.IgnoreSegments);
}

void ColoringBook::PaintWithBrushPrepare(Vector2 normalizedPosition, float brushSize, Color color,
    const Platform::Gfx::TexturePtr& brushTexture, bool alphaBlend, bool textureBrush, float textureBrushTiling,
    bool textureBrushScalable, bool ignoreSegments)
{
    _currentlyPaintedBrushSize = brushSize;
    _currentlyPaintedSegmentColor = _texturesModel.GetSegmentColor(normalizedPosition);
    _strokeProperties.reset();
    // A stroke on an outline, or with a pattern that has not arrived yet, paints nothing.
    if (!TexturesModel::IsSegmentColorable(_currentlyPaintedSegmentColor) || !brushTexture) {
        _currentlyPaintedSegmentColor = { 1.f, 1.f, 1.f, 1.f };
        return;
    }
    // The start counts as painted already, so an unforced call draws nothing until the finger has
    // moved further than the spacing.
    _lastBrushPaintedPosition = normalizedPosition;
    _strokeProperties = StrokeProperties { brushSize, color, brushTexture, alphaBlend, textureBrush, textureBrushTiling,
        textureBrushScalable, ignoreSegments };
    ApplyStrokeProperties(*_strokeProperties);
    _currentBrushStrokePositions.clear();
    _currentBrushAlphas.clear();
    _currentBrushSizes.clear();
}

void ColoringBook::PaintWithBrush(Vector2 normalizedPosition, float brushSize,
    const Platform::Gfx::TexturePtr& brushTexture, float brushMinDistance, bool advancedBrush, bool forced)
{
    if (!TexturesModel::IsSegmentColorable(_currentlyPaintedSegmentColor) || !_strokeProperties)
        return;
    int stamps = 0;
    bool firstPass = true;
    while (true) {
        const float distance = (normalizedPosition - _lastBrushPaintedPosition).Length();
        if (!(forced && firstPass) && !(distance > brushMinDistance))
            return;
        firstPass = false;
        Vector2 next = _lastBrushPaintedPosition;
        // At distance zero there is no direction to divide by, so a forced stamp lands on the last
        // position.
        if (distance > DirectionEpsilon)
            next = next + (normalizedPosition - _lastBrushPaintedPosition) * (brushMinDistance / distance);
        PaintWithBrush(next, brushSize, brushTexture, advancedBrush, true);
        // With a spacing of zero the stamps would never get nearer to the finger, and this cap
        // ends the loop.
        if (++stamps >= MaxStampsPerCall) {
            Log::Error("Failed to paint stroke in less than 100 samples, this smells like infinite cycle, breaking");
            return;
        }
    }
}

void ColoringBook::PaintWithBrush(Vector2 toBePaintedPosition, float brushSize,
    const Platform::Gfx::TexturePtr& brushTexture, bool advancedBrush, bool callPrepareAndEnd)
{
    Vector2 position = toBePaintedPosition;
    const auto* brush = Brush();
    if (advancedBrush && brush) {
        const float reach = 1.f / brushSize;
        const Vector2 offset = RandomInUnitDisc() * (reach * brush->MinMaxOffset.Evaluate(Random01()));
        position = position + offset;
        float scale = brush->MinMaxScale.Evaluate(Random01());
        if (brush->ScaleByOffsetEnabled) {
            const float maxOffset = reach * brush->MinMaxOffset.Evaluate(1.f);
            scale *= brush->ScaleByOffset.Evaluate(maxOffset > 0.f ? offset.Length() / maxOffset : 0.f);
        }
        const float alpha = brush->MinMaxAlpha.Evaluate(Random01());
        Color color = _coloringTool.MainColor.CurrentValue();
        color.a = alpha;
        _texturesModel.SetBrushColor(color);
        brushSize = brushSize / std::max(scale, MinRandomScale);
        _texturesModel.SetBrushSize(brushSize, brushTexture);
        // Alphas and sizes are logged once per stamp, in step with the positions below, so the
        // undo step holds the random results themselves.
        _currentBrushAlphas.push_back(alpha);
        _currentBrushSizes.push_back(brushSize);
    }
    const float resolution = static_cast<float>(_texturesModel.PaintTextureResolution);
    const Vector2 pixel = position * resolution;
    if (callPrepareAndEnd)
        _texturesModel.PrepareForBrushDrawing(_texturesModel.PaintTexture.CurrentValue());
    _texturesModel.DrawBrushTexture(pixel.x, pixel.y, brushSize, brushTexture);
    if (callPrepareAndEnd)
        _texturesModel.EndBrushDrawing();
    _currentBrushStrokePositions.push_back(pixel);
    // Keeps the position without the random offset, so scatter neither alters the spacing nor
    // throws the distance loop off its path.
    _lastBrushPaintedPosition = toBePaintedPosition;
}

void ColoringBook::PaintTimeSampled()
{
    const auto* brush = Brush();
    if (!_paintingWithTimeBasedBrush || _zooming || !brush || !_strokeProperties || brush->SamplesPerSecond <= 0.f)
        return;
    const double now = Now();
    if (!(_lastTimeStrokePainted < now))
        return;
    const float size = ZoomAdjustedBrushSize();
    // One prepare and end pair encloses the whole batch, which is why the stamps below pass false.
    _texturesModel.PrepareForBrushDrawing(_texturesModel.PaintTexture.CurrentValue());
    int stamps = 0;
    // Each stamp moves the clock on by one sample period. At 50 samples per second, from 1.00 to a
    // frame at 1.05, stamps fall at 1.00, 1.02 and 1.04; the clock then stands at 1.06, so the
    // next frame owes nothing before that.
    while (_lastTimeStrokePainted < now) {
        PaintWithBrush(_lastFingerRelativePosition, size, brush->BrushTexture, brush->AdvancedBrush, false);
        _lastTimeStrokePainted += 1.0 / brush->SamplesPerSecond;
        // A long stall (the app paused) must not turn into thousands of stamps in one frame.
        if (++stamps >= MaxStampsPerCall) {
            _lastTimeStrokePainted = now;
            break;
        }
    }
    _texturesModel.EndBrushDrawing();
}

void ColoringBook::PaintWithBrushStrokeEnded()
{
    const bool painted = _strokeProperties && TexturesModel::IsSegmentColorable(_currentlyPaintedSegmentColor)
        && !_currentBrushStrokePositions.empty();
    if (!painted) {
        _strokeProperties.reset();
        return;
    }
    _texturesModel.ApplyTempBrushTexture();
    // This reference points into _strokeProperties, so the reset has to wait until the step is
    // built.
    const auto& p = *_strokeProperties;
    const Color color = _coloringTool.MainColor.CurrentValue();
    ColoringUndoStep step;
    if (p.TextureBrush) {
        step = ColoringUndoStep::TextureBrushUndoStep(_currentBrushStrokePositions, _currentlyPaintedSegmentColor,
            _currentlyPaintedBrushSize, color, p.Texture, p.Tiling, p.Scalable, p.IgnoreSegments);
    } else if (!_currentBrushAlphas.empty()) {
        step = ColoringUndoStep::AdvancedBrushUndoStep(_currentBrushStrokePositions, _currentlyPaintedSegmentColor,
            _currentlyPaintedBrushSize, color, p.Texture, true, _currentBrushAlphas, _currentBrushSizes,
            p.IgnoreSegments);
    } else {
        step = ColoringUndoStep::BrushUndoStep(_currentBrushStrokePositions, _currentlyPaintedSegmentColor,
            _currentlyPaintedBrushSize, color, p.Texture, true, p.IgnoreSegments);
    }
    _strokeProperties.reset();
    AppendEntry({ ColoringUndoStepPair(std::move(step)) });
    _coloredCommand.Execute(static_cast<int>(_undoStack.size()));
    CheckUndoStackSize();
    AddUnsavedChange(ChangeType::Brush);
    _currentBrushStrokePositions.clear();
    _currentBrushAlphas.clear();
    _currentBrushSizes.clear();
}

float ColoringBook::Random01()
{
    return std::uniform_real_distribution<float>(0.f, 1.f)(_random);
}

Vector2 ColoringBook::RandomInUnitDisc()
{
    const float angle = Random01() * 2.f * std::numbers::pi_v<float>;
    // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, and
    // that inner disc holds a quarter of the area.
    const float radius = std::sqrt(Random01());
    return { radius * std::cos(angle), radius * std::sin(angle) };
}

} // namespace Game::Src::ColoringBook::Coloring
