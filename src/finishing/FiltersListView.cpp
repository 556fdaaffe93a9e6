/*
 * Fills a horizontal recycling list with one cell per filter in the model and passes on the filter
 * a cell reports. The list asks for count, size and views through the data source calls, once
 * SelectFilter has made this view its source. SelectFilter also notes which cell to centre, and
 * Update makes the jump some frames later.
 */
#include "finishing/FiltersListView.h"

namespace Game::Src::ColoringBook::Filters {

using Platform::Ui::RecyclingList;

FiltersListView::FiltersListView(Platform::Tween::TweenManager& tweens, ImageFiltersModel& filtersModel,
    const UI::Theme& theme, const Platform::Text::Localization& texts)
    : View("FiltersList")
    , _filtersModel(filtersModel)
    , _theme(theme)
    , _texts(texts)
    , _scroller(AddChild<RecyclingList>(tweens, RecyclingList::Axis::Horizontal, "FiltersScroller"))
{
    _scroller.Transform.Stretch();
    _scroller.ListInsets = { theme.Space.Small, theme.Space.Small, 0, 0 };
    _scroller.Spacing = theme.Space.Small;
}

void FiltersListView::SelectFilter(const ImageFilterPtr& filter)
{
    _scroller.DataSource = this;
    _scroller.ReloadData();
    _filtersModel.SelectedFilter.SetCurrentValue(filter);
    _pendingCenterIndex = _filtersModel.IndexOf(filter);
    _framesUntilCenter = CenteringDelayFrames;
}

void FiltersListView::Update(double deltaSeconds)
{
    View::Update(deltaSeconds);
    // A negative index ends the test before the counter is touched. From 10, nine updates bring
    // the counter to 1 and the tenth to 0, which lets the jump run.
    if (_pendingCenterIndex < 0 || --_framesUntilCenter > 0)
        return;
    _scroller.JumpToDataIndex(_pendingCenterIndex, 0.5f, 0.5f, true, false);
    // Clearing the index makes this one jump per selection, so later scrolling by the user is left
    // alone.
    _pendingCenterIndex = -1;
}

int FiltersListView::GetNumberOfCells(RecyclingList&)
{
    return static_cast<int>(_filtersModel.Filters().size());
}

float FiltersListView::GetCellSize(RecyclingList&, int)
{
    return CellSize;
}

Platform::Ui::View& FiltersListView::GetCellView(RecyclingList& list, int index)
{
    auto& cell = list.ReusableCell<FilterCellView>(CellIdentifier, _filtersModel, _theme, _texts);
    cell.Init(_filtersModel.Filters()[static_cast<std::size_t>(index)],
        [this](const ImageFilterPtr& filter) { _onFilterChanged.OnNext(filter); });
    return cell;
}

} // namespace Game::Src::ColoringBook::Filters
