// Set-up, pointer dispatch and the per-frame work of the coloring controller.
#include "coloring/coloring/ColoringBook.h"

#include "coloring/model/ColoringBookConstants.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Game::Src::ColoringBook::Coloring {

namespace Log = Platform::Core::Log;
using Common::Extensions;
using Model::SelectedColoringToolModel;

ColoringBook::ColoringBook(Dependencies d)
    : _undoCommand(d.UndoCommand)
    , _redoCommand(d.RedoCommand)
    , _undoAvailable(d.UndoAvailable)
    , _redoAvailable(d.RedoAvailable)
    , _coloringTool(d.ColoringTool)
    , _texturesModel(d.TexturesModel)
    , _currentCameraZoom(d.CurrentCameraZoom)
    , _referenceCameraZoom(d.ReferenceCameraZoom)
    , _deviceTierDetector(d.DeviceTierDetector)
    , _onDraggedCommand(d.OnDraggedCommand)
    , _onPointerDownCommand(d.OnPointerDownCommand)
    , _onPointerUpCommand(d.OnPointerUpCommand)
    , _brushIgnoreSegments(d.BrushIgnoreSegments)
    , _coloredCommand(d.ColoredCommand)
    , _analytics(d.Analytics)
    , _frames(d.Frames)
    , _touchCount(std::move(d.TouchCount))
    , _random(d.RandomSeed)
{
}

ColoringBook::~ColoringBook()
{
    // Timers end with the controller: nothing scheduled may touch the textures afterwards.
    _disposables.Clear();
    _pendingClearings.clear();
}

void ColoringBook::Init()
{
    _disposables.Clear();
    _disposables += _undoCommand.Subscribe([this](const Platform::Rx::Unit&) { Undo(); });
    _disposables += _redoCommand.Subscribe([this](const Platform::Rx::Unit&) { Redo(); });
    _undoAvailable.SetCurrentValue(!_undoStack.empty());
    _redoAvailable.SetCurrentValue(!_redoStack.empty());
    _lastUndoSize = _undoStack.size();
    _lastRedoSize = _redoStack.size();
    CheckUndoStackSize();
    _minDistanceScale = _texturesModel.BrushScale > 1 ? 0.7f : 1.f;

    _disposables += _onDraggedCommand.Subscribe([this](const Vector2& p) { OnDragged(p); });
    _disposables += _onPointerDownCommand.Subscribe([this](const Vector2& p) { OnPointerDown(p); });
    _disposables += _onPointerUpCommand.Subscribe([this](const Vector2& p) { OnPointerUp(p); });

    _disposables += _coloringTool.Tool.Subscribe([this](const ToolType& tool) {
        if (tool != ToolType::Outlines)
            return;
        const Color outline = _texturesModel.GetOutlineColor();
        _coloringTool.MainColor.SetCurrentValue(outline);
        _coloringTool.SecondaryColor.SetCurrentValue(outline);
    });
    _disposables += _coloringTool.MainColor.Subscribe([this](const Color& color) {
        if (_coloringTool.Tool.CurrentValue() == ToolType::Outlines)
            ChangeOutlineColor(color);
    });
    _disposables += _frames.EveryUpdate([this] { OnFrame(); });
}

bool ColoringBook::IsFillTool() const
{
    return SelectedColoringToolModel::IsFillTool(_coloringTool.Tool.CurrentValue());
}

bool ColoringBook::IsBrushTool() const
{
    return Extensions::IsBrush(_coloringTool.Tool.CurrentValue());
}

const Model::ColoringBrush* ColoringBook::Brush() const
{
    return _coloringTool.SelectedBrush.get();
}

void ColoringBook::ClearRedo()
{
    for (const auto& entry : _redoStack)
        CancelClearingsOf(entry);
    _redoStack.clear();
}

void ColoringBook::OnPointerDown(Vector2 relativePosition)
{
    if (_touchCount() >= 2) {
        _zooming = true;
        return;
    }
    _dragged = false;
    _zooming = false;
    _inputStartTime = Now();
    const auto* brush = Brush();
    if (IsBrushTool() && brush) {
        PaintWithBrushPrepare(relativePosition, ZoomAdjustedBrushSize(), _coloringTool.MainColor.CurrentValue(),
            brush->BrushTexture, true, brush->TextureBrush, brush->TextureBrushTiling, brush->TextureBrushScalable,
            _brushIgnoreSegments.CurrentValue());
        if (brush->SamplingType == Model::ColoringBrush::BrushSamplingType::Time) {
            _lastFingerRelativePosition = relativePosition;
            _paintingWithTimeBasedBrush = true;
            _lastTimeStrokePainted = Now();
        }
    } else if (_coloringTool.Tool.CurrentValue() != ToolType::Outlines) {
        _lastBatchFilledPosition = relativePosition;
    }
    _ignoreLongPressWhileDragging = false;
}

void ColoringBook::OnDragged(Vector2 relativePosition)
{
    _dragged = true;
    _lastFingerRelativePosition = relativePosition;
    if (!_ignoreLongPressWhileDragging && Now() - _inputStartTime > ColoringBookConstants::LongPressTime)
        return;
    if (_touchCount() > 1)
        _zooming = true;
    if (_zooming)
        return;
    _ignoreLongPressWhileDragging = true;
    const auto* brush = Brush();
    if (IsBrushTool()) {
        if (brush && brush->SamplingType == Model::ColoringBrush::BrushSamplingType::Distance) {
            ClearRedo();
            PaintWithBrush(relativePosition, ZoomAdjustedBrushSize(), brush->BrushTexture,
                ZoomAdjustedBrushMinDistance(), brush->AdvancedBrush, false);
        }
        return;
    }
    const bool inside = relativePosition.x >= 0.f && relativePosition.x <= 1.f && relativePosition.y >= 0.f
        && relativePosition.y <= 1.f;
    if (_coloringTool.BatchColoring.CurrentValue() && inside
        && _coloringTool.Tool.CurrentValue() != ToolType::Outlines) {
        ClearRedo();
        Fill(relativePosition, false);
    }
}

void ColoringBook::OnPointerUp(Vector2 relativePosition)
{
    if (_zooming) {
        if (_touchCount() >= 1 && IsBrushTool()) {
            ClearRedo();
            EndBrushStroke(relativePosition, false);
        }
        return;
    }
    if (_touchCount() > 1)
        return;
    // A drag that started in time is never a long press, however long it lasts.
    const bool longPress
        = !_ignoreLongPressWhileDragging && Now() - _inputStartTime > ColoringBookConstants::LongPressTime;
    // Indices are clamped to the picture's edge, so a tap beside the picture would fill the edge's region.
    const bool onPicture
        = relativePosition.x >= 0 && relativePosition.x <= 1 && relativePosition.y >= 0 && relativePosition.y <= 1;
    if (IsFillTool()) {
        if (!longPress && !_dragged && onPicture) {
            ClearRedo();
            Fill(relativePosition, true);
        }
        FillBatchStrokeEnded();
    } else if (IsBrushTool()) {
        const auto* brush = Brush();
        const bool distanceBrush = brush && brush->SamplingType == Model::ColoringBrush::BrushSamplingType::Distance;
        EndBrushStroke(relativePosition, !(longPress && distanceBrush));
    }
    _paintingWithTimeBasedBrush = false;
}

void ColoringBook::EndBrushStroke(Vector2 position, bool finalStamp)
{
    const auto* brush = Brush();
    if (finalStamp && brush) {
        ClearRedo();
        PaintWithBrush(position, ZoomAdjustedBrushSize(), brush->BrushTexture, ZoomAdjustedBrushMinDistance(),
            brush->AdvancedBrush, true);
    }
    PaintWithBrushStrokeEnded();
}

void ColoringBook::OnFrame()
{
    // History trimming waits while a stroke is being drawn: replaying into the base uses the stroke layer.
    if (_undoStack.size() != _lastUndoSize && !_strokeProperties) {
        _lastUndoSize = _undoStack.size();
        _undoAvailable.SetCurrentValue(!_undoStack.empty());
        CheckUndoStackSize();
    }
    if (_redoStack.size() != _lastRedoSize) {
        _lastRedoSize = _redoStack.size();
        _redoAvailable.SetCurrentValue(!_redoStack.empty());
    }
    PaintTimeSampled();
    RunDueClearings();

    if (_touchCount() == 0 && !_strokeProperties && Now() - _lastTouchTick >= StrokeLayerIdleSeconds)
        _texturesModel.ReleaseStrokeLayer();
    // Never while a finger is down: a stroke in progress is not in the paint map yet.
    if (_touchCount() > 0) {
        _lastTouchTick = Now();
        return;
    }
    if (!HasUnsavedChanges())
        return;
    // Changes count by the time they were made, not by the frames their touches spanned: a click
    // whose press and release land in one frame counts like any other.
    const double quietSince = std::max(_lastTouchTick, _lastChangeTime);
    const bool quietAfterEnough = _autoSavePending && Now() - quietSince >= AutosaveQuietSeconds;
    if (quietAfterEnough || Now() - _oldestUnsavedChangeTime >= UnsavedSecondsLimit)
        PerformAutosave();
}

void ColoringBook::AddUnsavedChange(ChangeType changeType)
{
    if (!HasUnsavedChanges())
        _oldestUnsavedChangeTime = Now();
    _lastChangeTime = Now();
    switch (changeType) {
    case ChangeType::Segment:
        ++_numberOfUnsavedChangesSegments;
        break;
    case ChangeType::Brush:
        ++_numberOfUnsavedChangesBrush;
        break;
    default:
        Log::Error("Unknown change type \"" + std::to_string(static_cast<int>(changeType)) + "\"");
        break;
    }
    ++_texturesModel.ChangesCount;
    if (_numberOfUnsavedChangesBrush + 3 * _numberOfUnsavedChangesSegments >= _unsavedChangesToSave)
        _autoSavePending = true;
}

void ColoringBook::PerformAutosave()
{
    _autoSavePending = false;
    _numberOfUnsavedChangesSegments = 0;
    _numberOfUnsavedChangesBrush = 0;
    // The preview first: after a kill at any moment, a work whose files hold colour has a card
    // that shows it. Writes of different files run in parallel on the job pool, so the session's
    // first preview is written before the textures are queued; later ones only replace an older
    // preview and go to the job pool too.
    using SaveMode = Services::ITexturesLoadService::SaveMode;
    _texturesModel.UpdateImagePreview(false, _previewSaved ? SaveMode::Async : SaveMode::Immediate);
    _previewSaved = true;
    _texturesModel.SaveAllTextures(false, Services::ITexturesLoadService::SaveMode::Async);
}

void ColoringBook::RunPendingClearings()
{
    auto pending = std::move(_pendingClearings);
    _pendingClearings.clear();
    for (const auto& clearing : pending)
        RunClearing(clearing.Step);
}

void ColoringBook::PrepareForQuit()
{
    RunPendingClearings();
    _autoSavePending = false;
    _numberOfUnsavedChangesSegments = 0;
    _numberOfUnsavedChangesBrush = 0;
}

} // namespace Game::Src::ColoringBook::Coloring
