#pragma once

#include "platform/rx/Subject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/View.h"
#include "shell/ui/snap_list/IPointerState.h"
#include "shell/ui/snap_list/ISnapReusableScrollListDelegate.h"
#include "shell/ui/snap_list/ScrollDirection.h"
#include "shell/ui/snap_list/SnapLoopLayout.h"
#include "shell/ui/snap_list/SnapReusableScrollListCellView.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::Ui {
class Canvas;
}

namespace Game::Src::UI::SnapReusableScrollList {

// An endless, wrapping row of cells dragged with a finger that comes to rest with one cell snapped
// into place. Only visible cells have views; the others wait in a pool by identifier. The list is
// its own viewport and reads raw pointer input; it takes the UI's drag events so that no enclosing
// scroll view moves with it.
class SnapReusableScrollList : public Platform::Ui::View {
public:
    // Designer data of the screen that uses the list.
    struct Settings {
        ScrollDirection Direction = ScrollDirection::Horizontal;
        float Spacing = 0;
        float LeftInset = 0; // the only content inset that counts
        float ReusingOffsetRight = 0;
        float DecelerationRate = 0.135f;
        float SpeedToSnapTreshold = 20;
        float VelocityMovementAmountToSnap = 160;
        bool SnapForAnyMovement = false;
    };

    // A kind of cell view: the identifier its views are pooled by and how to make one.
    template <class T> struct CellTemplate {
        std::string CellIdentifier;
        std::function<std::unique_ptr<T>()> Make;
    };

    static constexpr float ContentPositionUpdateTreshold = 1.0f;
    static constexpr double SnapAnimationDuration = 0.2;
    // With SnapForAnyMovement a drag farther than this steps to the neighbouring cell.
    static constexpr float StepDragDistance = 30;

    SnapReusableScrollList(IPointerState& pointer, Platform::Tween::TweenManager& tweens, Settings settings,
        std::string name = "SnapReusableScrollList");
    ~SnapReusableScrollList() override;

    ISnapReusableScrollListDelegate* Delegate = nullptr;
    bool UserInteractionEnabled = true;
    // Views over which a press starts no drag (the arrow buttons).
    void SetIgnoreAreas(const Platform::Ui::View* left, const Platform::Ui::View* right);

    void ReloadData();
    void JumpToDataIndex(int dataIndex, float viewportRelativeOffset, float cellRelativeOffset,
        bool disableInteractionUntilFinished, bool animated);

    // An idle view of the template's kind, or a new one as a child of the content.
    template <class T> T& GetReusableCellView(const CellTemplate<T>& cellTemplate)
    {
        if (SnapReusableScrollListCellView* idle = TakeIdleView(cellTemplate.CellIdentifier)) {
            if (auto* typed = dynamic_cast<T*>(idle)) {
                PrepareCellView(*typed);
                return *typed;
            }
            ReturnMistypedView(*idle);
        }
        std::unique_ptr<T> made = cellTemplate.Make();
        T& view = *made;
        view.CellIdentifier = cellTemplate.CellIdentifier;
        _content.AddChild(std::move(made));
        PrepareCellView(view);
        return view;
    }

    // The cell nearest the viewport's middle; -1 with no cells.
    int CurrentIndex() const { return _layout.CurrentIndex(_contentPosition); }
    Platform::Rx::Observable<int> OnSnapCompleted() const { return _onSnapCompleted.AsObservable(); }
    Platform::Rx::Observable<float> OnScrolled() const { return _onScrolled.AsObservable(); }

    Platform::Ui::View& Content() { return _content; }
    float ContentPosition() const { return _contentPosition; }
    const SnapLoopLayout& LoopLayout() const { return _layout; }
    // The view shown for a cell, or nullptr.
    SnapReusableScrollListCellView* ShownCellView(int dataIndex) const;

    bool OnBeginDrag(const Platform::Ui::PointerEventData&) override { return true; }
    bool OnDrag(const Platform::Ui::PointerEventData&) override { return true; }
    bool OnEndDrag(const Platform::Ui::PointerEventData&) override { return true; }
    void Update(double deltaSeconds) override;

private:
    struct InputSample {
        Platform::Core::Vector2 Position; // screen pixels
        bool Began = false;
    };

    SnapReusableScrollListCellView* TakeIdleView(const std::string& identifier);
    void ReturnMistypedView(SnapReusableScrollListCellView& view);
    void PrepareCellView(SnapReusableScrollListCellView& view);
    float ViewportMeasure() const;
    void SetContentPosition(float position);
    bool NeedsReload() const;
    void UpdateShownCells();
    void ShowCell(int dataIndex, const SnapLoopLayout::Placement& placement);
    void PlaceCell(SnapReusableScrollListCellView& view, int dataIndex, float contentX);
    void RecycleCell(int dataIndex);
    const Platform::Ui::Canvas* FindCanvas() const;
    InputSample ReadInput();
    bool InIgnoreArea(Platform::Core::Vector2 canvasPoint) const;
    // Steps 3-4 of a frame: follows the finger; true when the list was released in this frame.
    bool TrackPointer(float dt);
    void ApplyInertia(float dt);
    void SnapIfResting(bool released);

    IPointerState& _pointer;
    Platform::Tween::TweenManager& _tweens;

    ScrollDirection _direction;
    float _spacing;
    float _leftInset;
    float _reusingOffsetRight;
    float _decelerationRate;
    float _speedToSnapTreshold;
    float _velocityMovementAmountToSnap;
    bool _snapForAnyMovement;
    Platform::Ui::View& _content;
    Platform::Ui::ViewRef _leftButtonIgnore;
    Platform::Ui::ViewRef _rightButtonIgnore;

    SnapLoopLayout _layout;
    std::vector<SnapReusableScrollListCellView*> _dataIndexToCellViewMap; // nullptr: not shown
    std::unordered_map<std::string, std::vector<SnapReusableScrollListCellView*>> _reusableCells;
    float _lastContentPositionUpdated = std::numeric_limits<float>::lowest();
    float _contentPosition = 0;

    float _dragLastPosition = 0;
    bool _dragInitialized = false;
    bool _isDragging = false;
    int _fingerId = 0;
    float _velocity = 0;
    float _velocityMovementTotal = 0;
    int _dragStartDataIndex = 0;
    float _totalDragMovement = 0;
    bool _isSnapped = true;
    Platform::Tween::Tween _snapAnimation;

    Platform::Rx::Subject<int> _onSnapCompleted;
    Platform::Rx::Subject<float> _onScrolled;
};

} // namespace Game::Src::UI::SnapReusableScrollList
