/*
 * Keeps views only for the cells in the viewport. ReloadData measures all cells into _layout;
 * after that each scroll or resize leads to ShowVisibleCells, which recycles the views that left
 * the range and asks the data source for the missing ones. _active holds the shown views, _pool
 * the hidden ones by identifier, and _identifiers every view handed to the list, which is how a
 * recycled view finds its pool. The views themselves belong to the content, so the other
 * containers hold plain pointers.
 */
#include "platform/ui/RecyclingList.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Platform::Ui {

RecyclingList::RecyclingList(Tween::TweenManager& tweens, Axis axis, std::string name)
    : ScrollView(axis, std::move(name))
    , _tweens(tweens)
{
}

RecyclingList::~RecyclingList()
{
    // The jump's callbacks capture this, so it must stop before the list goes.
    _jump.Kill();
}

void RecyclingList::ReloadData()
{
    _jump.Kill();
    while (!_active.empty()) {
        // Taken out of _active before recycling, so a cell that asks DataIndexOf from OnRecycled
        // gets -1 here.
        View* cell = _active.back().Cell;
        _active.pop_back();
        Recycle(*cell);
    }
    const bool vertical = ScrollAxis() == Axis::Vertical;
    _layout.Reset(
        Spacing, vertical ? ListInsets.Top : ListInsets.Left, vertical ? ListInsets.Bottom : ListInsets.Right);
    const int count = DataSource ? std::max(0, DataSource->GetNumberOfCells(*this)) : 0;
    for (int i = 0; i < count; ++i)
        _layout.Add(DataSource->GetCellSize(*this, i));
    SetContentExtent(_layout.ContentSize());
    // Noted now so the next Update does not take this size for a resize.
    _laidOutViewport = ViewportExtent();
    // Brings the old position into the new content's range. This shows cells only if the position
    // changes, hence the explicit call after it.
    SetScrollPosition(ScrollPosition());
    ShowVisibleCells();
}

void RecyclingList::RefreshActiveCellViews()
{
    for (const ActiveCell& active : _active)
        if (auto* cell = dynamic_cast<IRecyclingListCell*>(active.Cell))
            cell->RefreshCellView();
}

void RecyclingList::JumpToDataIndex(int index, float scrollerOffset, float cellOffset, bool useSpacing, bool animated)
{
    if (_layout.Count() == 0)
        return;
    _jump.Kill();
    // Worked out once, already limited to the scroll range; the animated path does not clamp.
    const float target = _layout.JumpTarget(index, ViewportExtent(), scrollerOffset, cellOffset, useSpacing);
    if (!animated || JumpDuration <= 0) {
        SetScrollPosition(target);
        return;
    }
    SetScrollPosition(ScrollPosition()); // stops a fling so it does not fight the animation
    _jump = _tweens.To(
        [this] { return ScrollPosition(); }, [this](float value) { SetAnimatedPosition(value); }, target, JumpDuration);
    _jump.SetEase(JumpEase);
}

void RecyclingList::AddReusableCell(std::unique_ptr<View> view, const std::string& identifier)
{
    if (!view)
        return;
    // The view is registered but not put in _pool: GetCellView is to return it for showing, and it
    // reaches _pool when it is first recycled.
    _identifiers[view.get()] = identifier;
    Content().AddChild(std::move(view));
}

View* RecyclingList::TakeReusableCell(const std::string& identifier)
{
    const auto found = _pool.find(identifier);
    if (found == _pool.end() || found->second.empty())
        return nullptr;
    View* view = found->second.back();
    found->second.pop_back();
    return view;
}

void RecyclingList::ReturnMistypedCell(View& view, const std::string& identifier)
{
    Core::Log::Error(
        "RecyclingList - pooled view \"" + view.Name() + "\" is not of the type asked for \"" + identifier + "\"");
    _pool[identifier].push_back(&view);
}

int RecyclingList::DataIndexOf(const View& view) const
{
    for (const ActiveCell& active : _active)
        if (active.Cell == &view)
            return active.Index;
    return -1;
}

void RecyclingList::Update(double deltaSeconds)
{
    // Scrolling in here already updates the cells through ScrollPositionChanged.
    ScrollView::Update(deltaSeconds);
    // A resized viewport may uncover cells without any scrolling.
    if (ViewportExtent() != _laidOutViewport) {
        _laidOutViewport = ViewportExtent();
        ShowVisibleCells();
    }
}

void RecyclingList::ShowVisibleCells()
{
    const RecyclingListLayout::Range range = _layout.VisibleRange(ScrollPosition(), ViewportExtent());
    const auto outside
        = [&](const ActiveCell& active) { return active.Index < range.First || active.Index > range.Last; };
    // Recycling comes before showing so that leaving views can serve the arriving cells. Going
    // from cells 3..7 to 5..9 frees the views of 3 and 4, which 8 and 9 can take if they use the
    // same identifier.
    for (const ActiveCell& active : _active)
        if (outside(active))
            Recycle(*active.Cell);
    std::erase_if(_active, outside);
    // Cells that stay are not placed again: the layout changes only in ReloadData, which empties
    // _active first.
    for (int index = range.First; index <= range.Last; ++index)
        if (!IsShown(index))
            Show(index);
}

bool RecyclingList::IsShown(int index) const
{
    return std::any_of(_active.begin(), _active.end(), [index](const ActiveCell& a) { return a.Index == index; });
}

void RecyclingList::Show(int index)
{
    if (!DataSource)
        return;
    View& cell = DataSource->GetCellView(*this, index);
    // The view must be a child of the content, registered, and not shown for another cell, or one
    // view would stand in two places. A refused cell stays out of _active, so the next
    // ShowVisibleCells asks for it again.
    if (cell.Parent() != &Content() || !_identifiers.contains(&cell) || DataIndexOf(cell) >= 0) {
        Core::Log::Error("RecyclingList - the view for cell " + std::to_string(index) + " of \"" + Name()
            + "\" is not an idle cell of this list");
        return;
    }
    Place(cell, index);
    cell.SetActive(true);
    // Inserts before the first higher index to keep _active ascending: scrolling back to cell 4
    // puts it ahead of 5 and 6.
    const auto at
        = std::find_if(_active.begin(), _active.end(), [index](const ActiveCell& a) { return a.Index > index; });
    _active.insert(at, { index, &cell });
}

void RecyclingList::Recycle(View& cell)
{
    cell.SetActive(false);
    // Show accepts only registered views, so the identifier is there. The view is pooled before
    // its listener hears of it.
    _pool[_identifiers[&cell]].push_back(&cell);
    if (auto* listener = dynamic_cast<IRecyclingListCell*>(&cell))
        listener->OnRecycled();
}

void RecyclingList::Place(View& cell, int index)
{
    auto& t = cell.Transform;
    const float start = _layout.CellStart(index);
    const float size = _layout.CellSize(index);
    const Insets& in = ListInsets;
    if (ScrollAxis() == Axis::Vertical) {
        t.AnchorMin = { 0, 1 };
        t.AnchorMax = { 1, 1 };
        t.Pivot = { 0.5f, 1 };
        // The anchors stretch the cell across the content, so a negative size delta takes the
        // insets off. With Left 20 and Right 10 the cell is 30 narrower and its centre moves 5 to
        // the right, leaving exactly 20 and 10 at the sides.
        t.SizeDelta = { -(in.Left + in.Right), size };
        t.AnchoredPosition = { (in.Left - in.Right) / 2, -start };
    } else {
        t.AnchorMin = { 0, 0 };
        t.AnchorMax = { 0, 1 };
        t.Pivot = { 0, 0.5f };
        t.SizeDelta = { size, -(in.Top + in.Bottom) };
        t.AnchoredPosition = { start, (in.Bottom - in.Top) / 2 };
    }
}

} // namespace Platform::Ui
