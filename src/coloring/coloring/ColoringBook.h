#pragma once

#include "coloring/coloring/ColoringUndoStep.h"
#include "coloring/coloring/IColoringAnalytics.h"
#include "coloring/model/DeviceTierDetector.h"
#include "coloring/model/SelectedColoringToolModel.h"
#include "coloring/model/TexturesModel.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "variables/Reference.h"
#include "variables/TypedVariables.h"
#include "variables/commands/Command.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace Game::Src::ColoringBook::Coloring {

using Model::ToolType;
namespace Commands = ::Variables::Source::Commands;

// The coloring controller of the open picture: pointer dispatch, fills, brush strokes,
// undo and redo, autosave. Main thread only; time is the frame clock's.
class ColoringBook {
public:
    enum class ChangeType { Segment = 0, Brush = 1 };
    enum class UndoDirection { Undo = 0, Redo = 1 };

    struct Dependencies {
        Commands::Command<>& UndoCommand;
        Commands::Command<>& RedoCommand;
        Brelk::Variables::BoolVariable& UndoAvailable;
        Brelk::Variables::BoolVariable& RedoAvailable;
        Model::SelectedColoringToolModel& ColoringTool;
        Model::TexturesModel& TexturesModel;
        Brelk::Variables::FloatVariable& CurrentCameraZoom;
        Brelk::Variables::FloatReference ReferenceCameraZoom;
        Services::DeviceTierDetector& DeviceTierDetector;
        Commands::Vector2Command& OnDraggedCommand;
        Commands::Vector2Command& OnPointerDownCommand;
        Commands::Vector2Command& OnPointerUpCommand;
        Brelk::Variables::BoolVariable& BrushIgnoreSegments;
        Commands::IntCommand& ColoredCommand;
        IColoringAnalytics& Analytics;
        Platform::Rx::IFrameScheduler& Frames;
        // Fingers on the screen now, one being lifted included (the primary mouse button counts as one).
        std::function<int()> TouchCount;
        std::uint32_t RandomSeed = 5489u;
    };

    static constexpr float MinBatchFillDistanceAmount = 0.01f;
    static constexpr int MaxSamplesPerCall = 100;
    static constexpr double AutosaveQuietSeconds = 2.0;
    // However busy the user, a change is saved this long after the oldest unsaved one at the
    // latest (at the first frame without a finger down), so a kill loses at most ten seconds;
    // the rest of the ten leaves time for the background write.
    static constexpr double UnsavedSecondsLimit = 8.0;
    // Seconds without a finger on the picture after which the stroke layer's memory goes back;
    // strokes in quicker succession keep it, so a stroke's first stamp seldom waits for a fresh layer.
    static constexpr double StrokeLayerIdleSeconds = 0.25;

    explicit ColoringBook(Dependencies dependencies);
    ~ColoringBook();
    ColoringBook(const ColoringBook&) = delete;
    ColoringBook& operator=(const ColoringBook&) = delete;

    std::string AnalyticsId() const { return "coloring_screen"; }

    void Init();
    void OnPointerDown(Vector2 relativePosition);
    void OnDragged(Vector2 relativePosition);
    void OnPointerUp(Vector2 relativePosition);

    // Segment fill.
    void Fill(Vector2 normalizedPosition, bool forced);
    void FillBatchStrokeEnded();
    void PerformFillOperation(
        Color segmentColor, Color mainColor, Color secondaryColor, Color effectsColor, bool animated);
    ColoringUndoStep FillBrushSegmentWithColor(Vector2 normalizedPosition, Color color);
    void ChangeOutlineColor(Color color);
    void ApplyOutlineColor(Color color);

    // Brush painting.
    float CurrentZoomRatio() const;
    float ZoomAdjustedBrushSize() const;
    float ZoomAdjustedBrushMinDistance() const;
    void PaintWithBrushPrepare(Vector2 normalizedPosition, float brushSize, Color color,
        const Platform::Gfx::TexturePtr& brushTexture, bool alphaBlend, bool textureBrush, float textureBrushTiling,
        bool textureBrushScalable, bool ignoreSegments);
    void PaintWithBrush(Vector2 normalizedPosition, float brushSize, const Platform::Gfx::TexturePtr& brushTexture,
        float brushMinDistance, bool advancedBrush, bool forced);
    void PaintWithBrush(Vector2 toBePaintedPosition, float brushSize, const Platform::Gfx::TexturePtr& brushTexture,
        bool advancedBrush, bool callPrepareAndEnd);
    void PaintWithBrushStrokeEnded();

    // Undo, redo and autosave.
    void Undo();
    void Redo();
    const std::list<UndoEntry>& UndoStack() const { return _undoStack; }
    const std::list<UndoEntry>& RedoStack() const { return _redoStack; }
    Platform::Rx::Observable<ColoringUndoStepPair> OnUndoChangeAppliedToBase() const
    {
        return _onUndoChangeAppliedToBase.AsObservable();
    }
    int MaxUndoSteps() const;
    // True while an undo or redo entry still paints with the texture (a pattern may then not be released).
    bool UsesTexture(const Platform::Gfx::TexturePtr& texture) const;
    void ProcessUndoSteps(const UndoEntry& steps, UndoDirection direction);
    void ProcessUndoStep(const ColoringUndoStep& step, UndoDirection direction);
    void RepaintAllBrushUndoItems();
    void PaintBrushUndoItem(const Model::RenderTargetPtr& targetTexture, const ColoringUndoStep& item);
    void CheckUndoStackSize();
    void AddUnsavedChange(ChangeType changeType);
    void PerformAutosave();
    bool AutoSavePending() const { return _autoSavePending; }
    // Whether an autosave of this session wrote the work's preview.
    bool PreviewSaved() const { return _previewSaved; }
    bool HasUnsavedChanges() const { return _numberOfUnsavedChangesSegments + _numberOfUnsavedChangesBrush > 0; }

    // Before the textures go away: brush clearings still waiting run now, a pending autosave is
    // dropped (the quit saves the work itself).
    void PrepareForQuit();
    // Before a save while the picture stays open (the app sent to the background): the brush work a
    // fill is about to clear is cleared now, so the saved paint layer matches the saved fills.
    void RunPendingClearings();
    std::size_t PendingClearingsCount() const { return _pendingClearings.size(); }

private:
    struct PendingClearing {
        double Due = 0;
        ColoringUndoStep Step;
        const UndoEntry* Entry = nullptr; // nullptr while its gesture is still running
    };
    struct StrokeProperties {
        float BrushSize;
        Color BrushColor;
        Platform::Gfx::TexturePtr Texture;
        bool AlphaBlend, TextureBrush;
        float Tiling;
        bool Scalable, IgnoreSegments;
    };

    double Now() const { return _frames.Time(); }
    bool IsFillTool() const;
    bool IsBrushTool() const;
    const Model::ColoringBrush* Brush() const;
    void ClearRedo();
    void EndBrushStroke(Vector2 position, bool finalStamp);
    void OnFrame();
    void PaintTimeSampled();
    void RunDueClearings();
    void RunClearing(const ColoringUndoStep& step);
    void CancelClearingsOf(const UndoEntry& entry);
    void ApplyStrokeProperties(const StrokeProperties& properties);
    void AppendEntry(UndoEntry entry);
    float Random01();
    Vector2 RandomInUnitDisc();

    Commands::Command<>& _undoCommand;
    Commands::Command<>& _redoCommand;
    Brelk::Variables::BoolVariable& _undoAvailable;
    Brelk::Variables::BoolVariable& _redoAvailable;
    Model::SelectedColoringToolModel& _coloringTool;
    Model::TexturesModel& _texturesModel;
    Brelk::Variables::FloatVariable& _currentCameraZoom;
    Brelk::Variables::FloatReference _referenceCameraZoom;
    Services::DeviceTierDetector& _deviceTierDetector;
    Commands::Vector2Command& _onDraggedCommand;
    Commands::Vector2Command& _onPointerDownCommand;
    Commands::Vector2Command& _onPointerUpCommand;
    int _unsavedChangesToSave = 15;
    Brelk::Variables::BoolVariable& _brushIgnoreSegments;
    Commands::IntCommand& _coloredCommand;
    IColoringAnalytics& _analytics;
    Platform::Rx::IFrameScheduler& _frames;
    std::function<int()> _touchCount;

    std::list<UndoEntry> _undoStack;
    std::list<UndoEntry> _redoStack;
    // Insertion order is kept beside the map so the undo entry lists pairs as they were coloured.
    std::map<std::tuple<int, int>, ColoringUndoStepPair> _batchColoringUndoStepsCache;
    std::vector<std::tuple<int, int>> _batchColoringOrder;
    double _inputStartTime = 0;
    std::vector<Vector2> _currentBrushStrokePositions;
    std::vector<float> _currentBrushAlphas;
    std::vector<float> _currentBrushSizes;
    Vector2 _lastBrushPaintedPosition;
    Color _currentlyPaintedSegmentColor { 1.f, 1.f, 1.f, 1.f };
    int _numberOfUnsavedChangesSegments = 0;
    int _numberOfUnsavedChangesBrush = 0;
    bool _ignoreLongPressWhileDragging = false;
    bool _dragged = false;
    bool _zooming = false;
    Vector2 _lastBatchFilledPosition;
    std::vector<Vector2> _reusableSingleItemList;
    Platform::Rx::Subject<ColoringUndoStepPair> _onUndoChangeAppliedToBase;
    float _minDistanceScale = 1.f;
    bool _paintingWithTimeBasedBrush = false;
    double _lastTimeStrokePainted = 0;
    Vector2 _lastFingerRelativePosition;
    float _currentlyPaintedBrushSize = 0.f;
    bool _autoSavePending = false;

    std::optional<StrokeProperties> _strokeProperties;
    std::vector<PendingClearing> _pendingClearings;
    std::size_t _lastUndoSize = static_cast<std::size_t>(-1);
    std::size_t _lastRedoSize = static_cast<std::size_t>(-1);
    double _lastTouchTick = 0;
    double _lastChangeTime = 0;
    double _oldestUnsavedChangeTime = 0;
    bool _previewSaved = false;
    std::mt19937 _random;
    Platform::Rx::DisposableBag _disposables;
};

} // namespace Game::Src::ColoringBook::Coloring
