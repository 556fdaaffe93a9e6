/*
 * Shows one filter as a tappable thumbnail with a name and passes taps to whoever filled the cell.
 * The constructor lays the parts out once; Init binds a filter and follows the model's
 * SelectedFilter, which drives ShowSelected. A tap leaves the look alone: it goes out through the
 * callback, and the ring moves when the model publishes another selection.
 */
#include "finishing/FilterCellView.h"

namespace Game::Src::ColoringBook::Filters {

namespace {

// Canvas units of the cell's parts.
constexpr float ThumbnailSide = 76;
constexpr float RingWidth = 4;
// The ring ends 86 units below the cell's top (2 + 76 + 2 * 4) and the name reaches 24 above its
// bottom (2 + 22), so a cell under 110 units high makes them overlap.
constexpr float NameHeight = 22;

} // namespace

FilterCellView::FilterCellView(
    ImageFiltersModel& filtersModel, const UI::Theme& theme, const Platform::Text::Localization& texts)
    : Button("FilterCell")
    , _filtersModel(filtersModel)
    , _selectedImage(AddChild<Platform::Ui::Image>("Selected"))
    , _previewImage(AddChild<Platform::Ui::Image>("Preview"))
    , _nameText(AddChild<Platform::Ui::Label>("Name"))
    , _selectedFontColor(theme.Color.Primary)
    , _unselectedFontColor(theme.Color.MutedText)
{
    Color = { 0, 0, 0, 0 };
    RaycastTarget = true;
    PressedScale = 0.94f;
    for (auto* part : { &_selectedImage, &_previewImage }) {
        // The ring is a larger square on the same centre, 44 units below the top: 84 against 76
        // leaves 4 visible on each side. Its corner radius grows by the same ratio.
        const float side = part == &_selectedImage ? ThumbnailSide + 2 * RingWidth : ThumbnailSide;
        part->Transform.AnchorMin = part->Transform.AnchorMax = { 0.5f, 1 };
        part->Transform.Pivot = { 0.5f, 0.5f };
        part->Transform.SizeDelta = { side, side };
        part->Transform.AnchoredPosition = { 0, -(ThumbnailSide / 2 + RingWidth + 2) };
        part->CornerRadius = theme.Radius.Card * (side / ThumbnailSide);
    }
    _selectedImage.Color = theme.Color.Primary;
    _previewImage.Color = theme.Color.Surface;
    _previewImage.PreserveAspect = true;
    _nameText.Transform.AnchorMin = { 0, 0 };
    _nameText.Transform.AnchorMax = { 1, 0 };
    _nameText.Transform.Pivot = { 0.5f, 0 };
    _nameText.Transform.SizeDelta = { 0, NameHeight };
    _nameText.Transform.AnchoredPosition = { 0, 2 };
    _nameText.Localization = &texts;
    _nameText.Style.Size = theme.Type.Caption;
    _nameText.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _nameText.Style.Wrap = Platform::Text::Overflow::Overflow;
    ShowSelected(false);
}

void FilterCellView::Init(const ImageFilterPtr& filter, OnSelected onSelected)
{
    // Drops the previous filter's subscription, so a cell can be bound again without reacting
    // twice.
    _disposable.Clear();
    _filter = filter;
    _onSelected = std::move(onSelected);
    _previewImage.Sprite = filter ? filter->PreviewImage : nullptr;
    _nameText.LocalizedTerm = filter ? filter->NameLocalizableTerm : std::string {};
    _nameText.Text = _nameText.LocalizedTerm;
    // _filter is already set here because the handler compares against it. A null selection counts
    // as not selected, even in a cell without a filter.
    _disposable += _filtersModel.SelectedFilter.AsObservable().Subscribe(
        [this](const ImageFilterPtr& selected) { ShowSelected(selected && selected == _filter); });
    MarkDirty();
}

void FilterCellView::ShowSelected(bool selected)
{
    _nameText.Color = selected ? _selectedFontColor : _unselectedFontColor;
    _nameText.Style.Font = selected ? "bold" : "regular";
    _selectedImage.SetActive(selected);
    MarkDirty();
}

void FilterCellView::Clicked()
{
    if (_filter && _onSelected)
        _onSelected(_filter);
}

} // namespace Game::Src::ColoringBook::Filters
