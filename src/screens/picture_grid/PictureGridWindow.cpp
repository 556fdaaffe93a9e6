/*
 * Turns the catalogue's sections into a flat list of pictures and serves it to a recycling list as
 * rows of cards. A section change runs ReloadData, which rebuilds _pictures and reloads the list;
 * the list gets its row count, row height and views from this class through the data source calls.
 * Update watches the list's width, picks the column count and reloads when the width changes.
 * _numberOfColumns, _rowIdentifier and _pictures feed those calls, so they must be up to date
 * before the list is reloaded.
 */
#include "screens/picture_grid/PictureGridWindow.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Game::Src::UI::Windows {

namespace Log = Platform::Core::Log;
using Platform::Ui::RecyclingList;

PictureGridWindow::PictureGridWindow(Dependencies dependencies)
    : Window("PictureGridWindow")
    , _dependencies(std::move(dependencies))
    , _leastColumns(_dependencies.IsTablet.Validate(this) ? 4 : 3)
    , _numberOfColumns(_leastColumns)
    , _gap(_dependencies.Look.Space.Medium)
    , _title(AddChild<Platform::Ui::Label>("Title"))
    , _scroller(AddChild<RecyclingList>(_dependencies.Tweens, RecyclingList::Axis::Vertical, "PicturesList"))
{
    const Theme& look = _dependencies.Look;
    Transform.Stretch();

    // The background goes first so it is drawn under the bar and the grid.
    auto& background = AddChild<Platform::Ui::Image>("Background");
    background.Color = look.Color.Background;
    background.Transform.Stretch();
    background.SetAsFirstSibling();

    const float bar = look.Space.BarHeight;
    _title.LocalizedTerm = TitleTerm;
    _title.Text = TitleTerm;
    _title.Localization = &_dependencies.Localization;
    _title.Style.Font = "bold";
    _title.Style.Size = look.Type.Title;
    _title.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _title.Color = look.Color.Text;
    _title.Transform.AnchorMin = { 0, 1 };
    _title.Transform.AnchorMax = { 1, 1 };
    _title.Transform.Pivot = { 0.5f, 1 };
    _title.Transform.SizeDelta = { 0, bar };
    _title.Transform.AnchoredPosition = { 0, 0 };

    _scroller.Transform.Stretch();
    _scroller.Transform.SetOffsetMax({ 0, -bar });
    _scroller.ListInsets = { _gap, _gap, _gap / 2, _gap };
    _scroller.Spacing = _gap;
    _scroller.DataSource = this;

    _disposable += _dependencies.Content.OnSectionsChanged().Subscribe(
        [this](const Model::ContentData::SectionList& sections) { ReloadData(sections); });
    _disposable += _dependencies.Events.Receive<Model::Events::PicturePreviewChangedEvent>().Subscribe(
        [this](const Model::Events::PicturePreviewChangedEvent& event) { OnPreviewChanged(event); });
}

void PictureGridWindow::ReloadData(const Model::ContentData::SectionList& sections)
{
    // A picture filed under several categories gets one card.
    _pictures.clear();
    // insert().second is true only for an id not met before, so the first occurrence decides the
    // card's place.
    std::unordered_set<std::int32_t> seen;
    for (const auto& section : sections)
        for (const auto& category : section.Categories)
            for (const auto& picture : category.Pictures)
                if (seen.insert(picture.Id).second)
                    _pictures.push_back(picture);
    // Recording the width here spares Update a second reload for the same width.
    _laidOutWidth = _scroller.Size().x;
    _scroller.ReloadData();
}

float PictureGridWindow::CardSize() const
{
    const auto& insets = _scroller.ListInsets;
    // With 360 units inside the insets, a gap of 12 and 3 columns, a card is (360 - 24) / 3 = 112
    // wide. A list with no room yet gives 0.
    const float width = _scroller.Size().x - insets.Left - insets.Right - _gap * (_numberOfColumns - 1);
    return std::max(0.f, width / _numberOfColumns);
}

int PictureGridWindow::GetNumberOfCells(RecyclingList&)
{
    const int count = static_cast<int>(_pictures.size());
    // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows, and no pictures give 0.
    return (count + _numberOfColumns - 1) / _numberOfColumns;
}

float PictureGridWindow::GetCellSize(RecyclingList&, int)
{
    return CardSize();
}

Platform::Ui::View& PictureGridWindow::GetCellView(RecyclingList& list, int index)
{
    auto* row = list.GetReusableCell<PictureGridRowView>(_rowIdentifier);
    if (!row) {
        auto made
            = std::make_unique<PictureGridRowView>(_numberOfColumns, _gap, _dependencies.Textures, _dependencies.Look);
        row = made.get();
        // The list takes ownership; row still points to the same object after the move.
        list.AddReusableCell(std::move(made), _rowIdentifier);
    }
    const std::size_t first = static_cast<std::size_t>(index) * _numberOfColumns;
    // Row 2 of 7 pictures in 3 columns starts at 6 and holds 1. The index must be below
    // GetNumberOfCells, or the unsigned subtraction would wrap.
    const std::size_t count = std::min<std::size_t>(_numberOfColumns, _pictures.size() - first);
    row->Init(std::span<const Model::Picture>(_pictures).subspan(first, count),
        [this](const Model::Picture& picture) { OpenPicture(picture); });
    return *row;
}

void PictureGridWindow::OpenPicture(const Model::Picture& picture)
{
    // _time advances only in Update, and the start value of the last action lets the first tap
    // through. An ignored tap does not restart the interval.
    if (_time - _lastButtonActionTime < DoubleTapGuardSeconds) {
        Log::Warning("Trying to open multiple categories at the same time");
        return;
    }
    _lastButtonActionTime = _time;
    if (_dependencies.StartLatest)
        _dependencies.StartLatest(picture);
}

void PictureGridWindow::OnPreviewChanged(const Model::Events::PicturePreviewChangedEvent& event)
{
    // Only rows that have a data index are asked; the others are filled by Init before GetCellView
    // hands them out again.
    for (const auto& child : _scroller.Content().Children())
        if (auto* row = dynamic_cast<PictureGridRowView*>(child.get()); row && _scroller.DataIndexOf(*row) >= 0)
            row->ReloadPicture(event.Picture.Id);
}

void PictureGridWindow::OnBackButton()
{
    if (_dependencies.BackButton)
        _dependencies.BackButton();
}

void PictureGridWindow::Update(double deltaSeconds)
{
    Window::Update(deltaSeconds);
    _time += deltaSeconds;
    // Rows are as tall as a card is wide: a new width lays the grid out again, with more columns
    // when cards would grow past their largest size (wide and landscape windows).
    if (_scroller.Size().x != _laidOutWidth) {
        _laidOutWidth = _scroller.Size().x;
        const auto& insets = _scroller.ListInsets;
        // One gap is added because n cards have n - 1 gaps. With 976 units inside the insets and a
        // gap of 12, 988 / 192 rounds up to 6 columns of about 153; 5 columns would make cards of
        // about 186, above MaxCardSize.
        const float across = _laidOutWidth - insets.Left - insets.Right + _gap;
        const int fitting = static_cast<int>(std::ceil(across / (MaxCardSize + _gap)));
        if (const int columns = std::max(_leastColumns, fitting); columns != _numberOfColumns) {
            _numberOfColumns = columns;
            _rowIdentifier = std::string(RowIdentifier) + std::to_string(columns);
        }
        _scroller.ReloadData();
    }
}

} // namespace Game::Src::UI::Windows
