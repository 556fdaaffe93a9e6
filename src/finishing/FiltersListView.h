#pragma once

#include "finishing/FilterCellView.h"
#include "finishing/ImageFiltersModel.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/RecyclingList.h"

namespace Game::Src::ColoringBook::Filters {

// The horizontal list of filters under the final picture. A tap on a cell publishes its filter.
class FiltersListView final : public Platform::Ui::View, private Platform::Ui::IRecyclingListDataSource {
public:
    static constexpr float CellSize = 100;
    static constexpr const char* CellIdentifier = "FilterCell";
    // Frames between a selection and the jump that centres it (the list lays out first).
    static constexpr int CenteringDelayFrames = 10;

    FiltersListView(Platform::Tween::TweenManager& tweens, ImageFiltersModel& filtersModel, const UI::Theme& theme,
        const Platform::Text::Localization& texts);

    // Reloads the list, marks the filter as shown and, ten frames later, centres its cell.
    void SelectFilter(const ImageFilterPtr& filter);
    Platform::Rx::Observable<ImageFilterPtr> OnFilterChanged() const { return _onFilterChanged.AsObservable(); }

    Platform::Ui::RecyclingList& Scroller() { return _scroller; }
    void Update(double deltaSeconds) override;

private:
    int GetNumberOfCells(Platform::Ui::RecyclingList& list) override;
    float GetCellSize(Platform::Ui::RecyclingList& list, int index) override;
    Platform::Ui::View& GetCellView(Platform::Ui::RecyclingList& list, int index) override;

    ImageFiltersModel& _filtersModel;
    const UI::Theme& _theme;
    const Platform::Text::Localization& _texts;
    Platform::Ui::RecyclingList& _scroller;
    Platform::Rx::Subject<ImageFilterPtr> _onFilterChanged;
    int _pendingCenterIndex = -1;
    int _framesUntilCenter = 0;
};

} // namespace Game::Src::ColoringBook::Filters
