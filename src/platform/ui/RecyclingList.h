#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/RecyclingListLayout.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::Ui {

class RecyclingList;

// What a recycling list shows: the number of cells, the extent of each along the list's axis and
// the view of a cell, normally taken from the list's pool (GetReusableCell) or made and handed to it
// (AddReusableCell).
class IRecyclingListDataSource {
public:
    virtual ~IRecyclingListDataSource() = default;
    virtual int GetNumberOfCells(RecyclingList& list) = 0;
    virtual float GetCellSize(RecyclingList& list, int index) = 0;
    virtual View& GetCellView(RecyclingList& list, int index) = 0;
};

// Optional side of a cell view that wants to hear from its list.
class IRecyclingListCell {
public:
    virtual ~IRecyclingListCell() = default;
    // RefreshActiveCellViews: show the cell's data again.
    virtual void RefreshCellView() { }
    // The list took the view out of use; it waits hidden in the pool (a screen that is only hidden
    // does not recycle its cells).
    virtual void OnRecycled() { }
};

// A scroll view whose content is a column (or row) of cells of their own sizes, of which only the
// visible ones exist as views; views leaving the viewport go to a pool by identifier and come back
// for other cells. A cell may itself be a row of several grid items.
class RecyclingList : public ScrollView {
public:
    explicit RecyclingList(Tween::TweenManager& tweens, Axis axis = Axis::Vertical, std::string name = "RecyclingList");
    ~RecyclingList() override;

    IRecyclingListDataSource* DataSource = nullptr;
    // Around the cells, inside the content: along the axis before the first and after the last cell,
    // across it on both sides of every cell.
    struct Insets {
        float Left = 0, Right = 0, Top = 0, Bottom = 0;
    } ListInsets;
    float Spacing = 0;
    // How an animated jump moves.
    Tween::Ease JumpEase = Tween::Ease::OutCubic;
    double JumpDuration = 0.3;

    // Asks the data source for every cell again and shows the visible ones. The scroll position is
    // kept, within the new content.
    void ReloadData();
    // Tells every shown cell view that implements IRecyclingListCell to show its data again.
    void RefreshActiveCellViews();
    int NumberOfCells() const { return _layout.Count(); }

    // Scrolls so the point at cellOffset (0 start, 1 end) of cell `index` lies at scrollerOffset of the
    // viewport, within the scroll range. With useSpacing the cell's extent takes in half the spacing on
    // each side. An index outside the cells is clamped; with no cells nothing happens.
    void JumpToDataIndex(int index, float scrollerOffset, float cellOffset, bool useSpacing, bool animated);

    // An idle view of `identifier` from the pool, or nullptr: then make one and hand it over with
    // AddReusableCell before returning it from GetCellView.
    template <class T> T* GetReusableCell(const std::string& identifier)
    {
        View* view = TakeReusableCell(identifier);
        if (!view)
            return nullptr;
        if (auto* typed = dynamic_cast<T*>(view))
            return typed;
        ReturnMistypedCell(*view, identifier);
        return nullptr;
    }
    // The list owns the view from now on, as a child of its content.
    void AddReusableCell(std::unique_ptr<View> view, const std::string& identifier);
    // An idle view of `identifier` from the pool, or a new one made from `args` and handed to the pool.
    template <class T, class... A> T& ReusableCell(const std::string& identifier, A&&... args)
    {
        if (auto* view = GetReusableCell<T>(identifier))
            return *view;
        auto made = std::make_unique<T>(std::forward<A>(args)...);
        T& view = *made;
        AddReusableCell(std::move(made), identifier);
        return view;
    }

    // The cell a shown view stands for; -1 when the view is not in use (pooled or not a cell).
    int DataIndexOf(const View& view) const;
    // Cell views made so far (shown and pooled).
    int CellViewCount() const { return static_cast<int>(_identifiers.size()); }

    void Update(double deltaSeconds) override;

protected:
    void ScrollPositionChanged() override { ShowVisibleCells(); }
    void UserScrollStarted() override { _jump.Kill(); }

private:
    struct ActiveCell {
        int Index;
        View* Cell;
    };

    View* TakeReusableCell(const std::string& identifier);
    void ReturnMistypedCell(View& view, const std::string& identifier);
    void ShowVisibleCells();
    void Recycle(View& cell);
    bool IsShown(int index) const;
    void Show(int index);
    void Place(View& cell, int index);

    Tween::TweenManager& _tweens;
    Tween::Tween _jump;
    RecyclingListLayout _layout;
    std::vector<ActiveCell> _active; // ascending index
    std::unordered_map<const View*, std::string> _identifiers;
    std::unordered_map<std::string, std::vector<View*>> _pool;
    float _laidOutViewport = -1;
};

} // namespace Platform::Ui
