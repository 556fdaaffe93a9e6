/*
 * Drives an endless carousel from raw pointer state. Update runs the stages in order: the drag
 * moves the content, inertia carries it on after release, and a snap tween centres a cell; once
 * the content has moved far enough, the views are matched to the new position. The stages meet in
 * _contentPosition, and JumpToDataIndex takes control from both drag and inertia. An idle view
 * waits in the pool under its identifier, a shown one sits in the map by data index, and
 * TakeIdleView, ShowCell and RecycleCell move it between them. ReloadData has to run before there
 * are cells to show.
 */
#include "shell/ui/snap_list/SnapReusableScrollList.h"

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Game::Src::UI::SnapReusableScrollList {

using Platform::Core::Vector2;
namespace Log = Platform::Core::Log;

SnapReusableScrollList::SnapReusableScrollList(
    IPointerState& pointer, Platform::Tween::TweenManager& tweens, Settings settings, std::string name)
    : View(std::move(name))
    , _pointer(pointer)
    , _tweens(tweens)
    , _direction(settings.Direction)
    , _spacing(settings.Spacing)
    , _leftInset(settings.LeftInset)
    , _reusingOffsetRight(settings.ReusingOffsetRight)
    , _decelerationRate(settings.DecelerationRate)
    , _speedToSnapTreshold(settings.SpeedToSnapTreshold)
    , _velocityMovementAmountToSnap(settings.VelocityMovementAmountToSnap)
    , _snapForAnyMovement(settings.SnapForAnyMovement)
    , _content(AddChild<View>("Content"))
{
    RaycastTarget = true;
    ClipChildren = true;
    // Anchored and pivoted at the left edge, so AnchoredPosition.x is the distance from the
    // viewport's left edge to the content's; the height follows the viewport.
    _content.Transform.AnchorMin = { 0, 0 };
    _content.Transform.AnchorMax = { 0, 1 };
    _content.Transform.Pivot = { 0, 0.5f };
    _content.Transform.SizeDelta = { 0, 0 };
    _content.Transform.AnchoredPosition = { 0, 0 };
}

SnapReusableScrollList::~SnapReusableScrollList()
{
    // The tween's callbacks hold this, so it must not outlive the list.
    _snapAnimation.Kill();
}

void SnapReusableScrollList::SetIgnoreAreas(const Platform::Ui::View* left, const Platform::Ui::View* right)
{
    _leftButtonIgnore = left ? left->Ref() : Platform::Ui::ViewRef {};
    _rightButtonIgnore = right ? right->Ref() : Platform::Ui::ViewRef {};
}

float SnapReusableScrollList::ViewportMeasure() const
{
    return _direction == ScrollDirection::Horizontal ? Size().x : Size().y;
}

void SnapReusableScrollList::SetContentPosition(float position)
{
    // Layout, drag and tweens read the field while the view is placed by the transform, so both
    // change together here.
    _contentPosition = position;
    _content.Transform.AnchoredPosition.x = position;
}

SnapReusableScrollListCellView* SnapReusableScrollList::ShownCellView(int dataIndex) const
{
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_dataIndexToCellViewMap.size()))
        return nullptr;
    return _dataIndexToCellViewMap[dataIndex];
}

void SnapReusableScrollList::ReloadData()
{
    // Shown views go back to the pool first; resetting the map with them in it would lose them.
    for (int i = 0; i < static_cast<int>(_dataIndexToCellViewMap.size()); ++i)
        if (_dataIndexToCellViewMap[i])
            RecycleCell(i);
    _layout.Reset(_spacing, _leftInset, ViewportMeasure());
    const int count = Delegate ? std::max(0, Delegate->GetNumberOfCells(*this)) : 0;
    for (int i = 0; i < count; ++i)
        _layout.Add(Delegate->GetCellViewSize(*this, i));
    _layout.Finish();
    _dataIndexToCellViewMap.assign(count, nullptr);
    _content.Transform.SizeDelta.x = _layout.ContentRectSize();
    // The row starts near the strip's middle, with the left inset before cell 0 and many loops to
    // either side.
    SetContentPosition(-_layout.OffsetFromStartOfTheContent());
    UpdateShownCells();
    JumpToDataIndex(CurrentIndex(), 0.5f, 0.5f, false, true);
}

void SnapReusableScrollList::JumpToDataIndex(int dataIndex, float viewportRelativeOffset, float cellRelativeOffset,
    bool disableInteractionUntilFinished, bool animated)
{
    const int count = _layout.NumberOfCells();
    if (count == 0)
        return;
    if (dataIndex < 0 || dataIndex >= count) {
        Log::Warning("SnapReusableScrollList - jump to cell " + std::to_string(dataIndex) + " of "
            + std::to_string(count) + " goes to cell 0");
        dataIndex = 0;
    }
    // Marked as snapped, the row starts no resting snap that would replace this jump on the next
    // frame.
    if (disableInteractionUntilFinished)
        _isSnapped = true;
    const float target = _layout.JumpTarget(dataIndex, _contentPosition, viewportRelativeOffset, cellRelativeOffset);
    // This ends a drag in progress; the held finger needs a new press to move the row again.
    _isDragging = false;
    _velocity = 0;
    _snapAnimation.Kill();
    if (!animated) {
        // Without animation the listeners are told at once; the views follow in the next Update if
        // the move exceeds the threshold.
        SetContentPosition(target);
        _onSnapCompleted.OnNext(dataIndex);
        return;
    }
    _snapAnimation = _tweens.To(
        [this] { return _contentPosition; }, [this](float x) { SetContentPosition(x); }, target, SnapAnimationDuration);
    _snapAnimation.SetEase(Platform::Tween::Ease::OutCubic).OnComplete([this, dataIndex] {
        _onSnapCompleted.OnNext(dataIndex);
    });
}

SnapReusableScrollListCellView* SnapReusableScrollList::TakeIdleView(const std::string& identifier)
{
    const auto found = _reusableCells.find(identifier);
    if (found == _reusableCells.end() || found->second.empty())
        return nullptr;
    SnapReusableScrollListCellView* view = found->second.back();
    found->second.pop_back();
    return view;
}

void SnapReusableScrollList::ReturnMistypedView(SnapReusableScrollListCellView& view)
{
    Log::Error("SnapReusableScrollList - idle view \"" + view.Name() + "\" of \"" + view.CellIdentifier
        + "\" is not of the template's type");
    _reusableCells[view.CellIdentifier].push_back(&view);
}

void SnapReusableScrollList::PrepareCellView(SnapReusableScrollListCellView& view)
{
    // Same left-edge anchoring as the content, so a placement's ContentX can be used as the view's
    // x directly.
    view.Transform.AnchorMin = { 0, 0 };
    view.Transform.AnchorMax = { 0, 1 };
    view.Transform.Pivot = { 0, 0.5f };
}

void SnapReusableScrollList::UpdateShownCells()
{
    for (int i = 0; i < _layout.NumberOfCells(); ++i) {
        const SnapLoopLayout::Placement placement = _layout.Place(i, _contentPosition, _reusingOffsetRight);
        SnapReusableScrollListCellView* shown = _dataIndexToCellViewMap[i];
        if (placement.Wanted) {
            if (!shown)
                ShowCell(i, placement);
            else if (shown->Transform.AnchoredPosition.x != placement.ContentX)
                // Moves on a new loop and also when the cell switches between its place before and
                // after the loop's end, which a big step (a fast fling) can do within one loop.
                PlaceCell(*shown, i, placement.ContentX);
        } else if (shown) {
            // A view freed here can serve a cell with a higher index in the same pass.
            RecycleCell(i);
        }
    }
    _lastContentPositionUpdated = _contentPosition;
}

void SnapReusableScrollList::ShowCell(int dataIndex, const SnapLoopLayout::Placement& placement)
{
    if (!Delegate)
        return;
    SnapReusableScrollListCellView& view = Delegate->GetCellView(*this, dataIndex);
    const bool shownElsewhere = std::find(_dataIndexToCellViewMap.begin(), _dataIndexToCellViewMap.end(), &view)
        != _dataIndexToCellViewMap.end();
    // A view shown for two cells would be moved away from the first and pooled twice. A refused
    // cell keeps its empty slot, so the delegate is asked again at the next update that wants it.
    if (view.Parent() != &_content || shownElsewhere) {
        Log::Error("SnapReusableScrollList - the view for cell " + std::to_string(dataIndex)
            + " is not an idle view of this list");
        return;
    }
    view.SetActive(true);
    PlaceCell(view, dataIndex, placement.ContentX);
    _dataIndexToCellViewMap[dataIndex] = &view;
}

void SnapReusableScrollList::PlaceCell(SnapReusableScrollListCellView& view, int dataIndex, float contentX)
{
    view.Transform.AnchoredPosition.x = contentX;
    view.Transform.SizeDelta.x = _layout.Size(dataIndex);
}

void SnapReusableScrollList::RecycleCell(int dataIndex)
{
    SnapReusableScrollListCellView* view = std::exchange(_dataIndexToCellViewMap[dataIndex], nullptr);
    view->SetActive(false);
    _reusableCells[view->CellIdentifier].push_back(view);
}

bool SnapReusableScrollList::NeedsReload() const
{
    const float length = _layout.LoopLength();
    const float contentSize = _layout.ContentRectSize();
    // Three cells of 100 without spacing make a loop of 300 and a strip of 11700, so with inset 0
    // the row starts at -5850 and reloads once below -11400 or above 11400. A viewport change of
    // up to 10 units is tolerated.
    return std::abs(ViewportMeasure() - _layout.ViewportSize()) > 10 || _contentPosition < length - contentSize
        || _contentPosition > contentSize - length;
}

void SnapReusableScrollList::Update(double deltaSeconds)
{
    const float dt = static_cast<float>(deltaSeconds);
    if (_layout.NumberOfCells() >= 2 && UserInteractionEnabled) {
        if (NeedsReload()) {
            Log::Warning("This should only happen in edge cases, if you see this on regular basis, something is "
                         "probably wrong, check condition above");
            ReloadData();
        }
        // A release is reported for a single frame, so the snap step must see it in the same
        // Update.
        const bool released = TrackPointer(dt);
        ApplyInertia(dt);
        SnapIfResting(released);
    }
    // Also for jumps while input is off, so cells reach the new place.
    if (std::abs(_contentPosition - _lastContentPositionUpdated) > ContentPositionUpdateTreshold) {
        // Listeners hear of the scroll before the views are moved.
        _onScrolled.OnNext(_contentPosition);
        UpdateShownCells();
    }
}

const Platform::Ui::Canvas* SnapReusableScrollList::FindCanvas() const
{
    return dynamic_cast<const Platform::Ui::Canvas*>(&Root());
}

SnapReusableScrollList::InputSample SnapReusableScrollList::ReadInput()
{
    const int touches = _pointer.TouchCount();
    if (touches == 0)
        return { _pointer.MousePosition(), _pointer.MouseButtonPressedThisFrame() };
    // Following the remembered finger keeps a second one from moving the row; when it is gone, the
    // first finger in the list takes over.
    for (int i = 0; i < touches; ++i) {
        const IPointerState::Touch touch = _pointer.GetTouch(i);
        if (touch.FingerId == _fingerId)
            return { touch.Position, touch.BeganThisFrame };
    }
    const IPointerState::Touch first = _pointer.GetTouch(0);
    _fingerId = first.FingerId;
    return { first.Position, first.BeganThisFrame };
}

bool SnapReusableScrollList::InIgnoreArea(Vector2 canvasPoint) const
{
    for (const auto* ignore : { &_leftButtonIgnore, &_rightButtonIgnore })
        if (const View* view = ignore->Get(); view && view->WorldRect().Contains(canvasPoint))
            return true;
    return false;
}

bool SnapReusableScrollList::TrackPointer(float dt)
{
    const bool held = _pointer.MouseButtonHeld() || _pointer.TouchCount() > 0;
    if (!held) {
        if (!_isDragging)
            return false;
        _velocityMovementTotal = 0;
        _isDragging = false;
        return true;
    }
    const Platform::Ui::Canvas* canvas = FindCanvas();
    if (!canvas)
        return false;
    const InputSample input = ReadInput();
    const Vector2 point = canvas->ScreenToCanvas(input.Position);
    if (!_isDragging) {
        // A drag starts in the frame of the press; a pointer already held that slides onto the row
        // is ignored.
        if (!input.Began || !_content.WorldRect().Contains(point) || InIgnoreArea(point))
            return false;
        _snapAnimation.Kill();
        _dragStartDataIndex = CurrentIndex();
        _isSnapped = false;
        _dragInitialized = false;
        _isDragging = true;
        _totalDragMovement = 0;
    }
    // The first frame just notes where the pointer is, as there is no earlier point to measure
    // from.
    if (!_dragInitialized) {
        _dragInitialized = true;
        _dragLastPosition = point.x;
        return false;
    }
    // Moving from x 300 to 280 gives a delta of 20 and shifts the content by -20; at dt 0.02 the
    // speed is 1000, of which a fifth is blended in, so a velocity of 0 becomes 200.
    const float delta = _dragLastPosition - point.x;
    _totalDragMovement += delta;
    SetContentPosition(_contentPosition - delta);
    _dragLastPosition = point.x;
    // A frame without time gives no speed (and no division by zero).
    if (dt > 0)
        _velocity += (delta / dt - _velocity) * std::clamp(dt * 10, 0.f, 1.f);
    return false;
}

void SnapReusableScrollList::ApplyInertia(float dt)
{
    if (std::abs(_velocity) <= std::numeric_limits<float>::denorm_min() || _isDragging)
        return;
    // The rate is the share of speed left after one second, whatever the frame rate: at 0.25, a
    // speed of 400 is 200 after half a second.
    _velocity *= std::pow(_decelerationRate, dt);
    if (std::abs(_velocity) < 1)
        _velocity = 0;
    _velocityMovementTotal += dt * _velocity;
    SetContentPosition(_contentPosition - dt * _velocity);
}

void SnapReusableScrollList::SnapIfResting(bool released)
{
    const int count = _layout.NumberOfCells();
    if (_snapForAnyMovement && released) {
        _velocity = 0;
        // However long the drag, it steps one cell from where it began. A shorter drag leaves
        // _isSnapped false, so the resting check below can centre the nearest cell on a later
        // frame.
        if (_totalDragMovement > StepDragDistance) {
            JumpToDataIndex((_dragStartDataIndex + 1) % count, 0.5f, 0.5f, false, true);
            _isSnapped = true;
        } else if (_totalDragMovement < -StepDragDistance) {
            // Adding count keeps the index from going negative: with 3 cells, 0 goes to 2.
            JumpToDataIndex((_dragStartDataIndex - 1 + count) % count, 0.5f, 0.5f, false, true);
            _isSnapped = true;
        }
        return;
    }
    if (_isDragging)
        return;
    if (std::abs(_velocity) < _speedToSnapTreshold
        || std::abs(_velocityMovementTotal) > _velocityMovementAmountToSnap) {
        _velocity = 0;
        // The check runs again on later frames; without the flag each resting frame would restart
        // the tween.
        if (!_isSnapped) {
            _isSnapped = true;
            JumpToDataIndex(CurrentIndex(), 0.5f, 0.5f, false, true);
        }
    }
}

} // namespace Game::Src::UI::SnapReusableScrollList
