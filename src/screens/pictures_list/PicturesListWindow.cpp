/*
 * Turns one category into list cells and serves them to a recycling list. Setting a category
 * rebuilds the cell data, a header followed by rows of pictures, and then reloads the list, which
 * calls back for count, sizes and views. Picture taps and back button clicks share one double tap
 * guard, which runs on a clock that Update advances. The same clock ends the short period after a
 * reload in which new rows are told to delay their image loads.
 */
#include "screens/pictures_list/PicturesListWindow.h"

#include "platform/core/Log.h"
#include "platform/text/FontLibrary.h"
#include "shell/ui/navigation/NavigationController.h"

#include <algorithm>

namespace Game::Src::UI::Windows::Menu::Browser::PicturesList {

namespace {

namespace Log = Platform::Core::Log;
using Platform::Ui::RecyclingList;
using Platform::Ui::View;

// Each view type has its own identifier, so a cell taken for reuse is of the type that is asked
// for.
constexpr const char* HeaderIdentifier = "HeaderCellView";
constexpr const char* RowIdentifier = "PicturesCellView";

// Sizes of the narrow and the wide layout.
constexpr float HeaderHeight[] = { 348, 432 };
constexpr float RowHeight[] = { 168, 213 };

} // namespace

PicturesListWindow::PicturesListWindow(Dependencies dependencies)
    : Window("PicturesListWindow")
    , _dependencies(std::move(dependencies))
    , _backButton(AddChild<Platform::Ui::Button>("BackButton"))
    , _title(AddChild<Platform::Ui::Label>("Title"))
    , _scroller(AddChild<RecyclingList>(_dependencies.Cells.Tweens, RecyclingList::Axis::Vertical, "PicturesList"))
{
    DestroyOnDisable = true;
    const Theme& look = _dependencies.Cells.Look;
    Transform.Stretch();
    auto& background = AddChild<Platform::Ui::Image>("Background");
    background.Color = look.Color.Background;
    background.RaycastTarget = true;
    background.Transform.Stretch();
    // The background is added after the button, title and list, so it has to be moved to the front
    // of the child order to be drawn behind them.
    background.SetAsFirstSibling();

    const float bar = look.Space.BarHeight;
    const float side = 48;
    _backButton.Transform.AnchorMin = _backButton.Transform.AnchorMax = { 0, 1 };
    _backButton.Transform.Pivot = { 0, 1 };
    // Centres the button vertically in the bar: with a bar of 64 and a side of 48 the offset is
    // -8, leaving 8 above and 8 below.
    _backButton.Transform.AnchoredPosition = { look.Space.Small, -(bar - side) / 2 };
    _backButton.Transform.SizeDelta = { side, side };
    _backButton.CornerRadius = side / 2;
    _backButton.Color = look.Color.Surface;
    auto& arrow = _backButton.AddChild<Platform::Ui::Label>("Icon");
    arrow.Transform.Stretch();
    arrow.Text = Platform::Text::IconGlyph("arrow_back");
    arrow.Style.Font = "icons";
    arrow.Style.Size = look.Type.Icon;
    arrow.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    arrow.Style.Wrap = Platform::Text::Overflow::Overflow;
    arrow.Color = look.Color.Text;

    _title.Transform.AnchorMin = { 0, 1 };
    _title.Transform.AnchorMax = { 1, 1 };
    _title.Transform.Pivot = { .5f, 1 };
    // The same width is taken off both sides, although only the left one has a button, so the
    // title stays centred in the window. With a Medium space of 16 the title is 2 * (48 + 16) =
    // 128 narrower than the window.
    _title.Transform.SizeDelta = { -2 * (side + look.Space.Medium), bar };
    _title.Style.Font = "bold";
    _title.Style.Size = look.Type.Title;
    _title.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _title.Style.Wrap = Platform::Text::Overflow::Ellipsis;
    _title.Color = look.Color.Text;
    _title.Localization = &_dependencies.Cells.Localization;

    const float gap = look.Space.Medium;
    _scroller.Transform.Stretch();
    _scroller.Transform.SetOffsetMax({ 0, -bar });
    _scroller.ListInsets = { gap, gap, gap / 2, gap };
    _scroller.Spacing = gap;
    _scroller.DataSource = this;

    // Every click is offered to the guard; the first one it lets through goes back. A click the
    // guard refuses must not leave the button dead.
    _disposable += _backButton.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        // The flag is tested first, so once the window has gone back, further clicks no longer
        // reach the guard.
        if (_wentBack || !PassesGuard())
            return;
        // Set before GoBack, which pops this window; nothing touches the window's members after
        // that call.
        _wentBack = true;
        GoBack();
    });
}

PicturesListWindow::~PicturesListWindow()
{
    // The click handler captures this, so the subscription ends before the window's members go.
    _disposable.Clear();
}

void PicturesListWindow::SetCategory(const Model::Category& category)
{
    // A category equal to the current one keeps the existing cells and the list as it stands; the
    // first call has nothing to compare with and always loads.
    if (_category && *_category == category)
        return;
    _category = category;
    ReloaData(category);
}

// Rebuilds the cells from scratch. With 7 pictures and 3 columns this gives the header and rows of
// 3, 3 and 1 pictures, 4 cells in all; a category without pictures gives the header alone.
void PicturesListWindow::ReloaData(const Model::Category& category)
{
    _cells.clear();
    // Index into the height tables: 2 columns pick 348 for the header and 168 for a row, 3 columns
    // pick 432 and 213.
    const int wide = IsWide() ? 1 : 0;
    auto header = std::make_unique<CellData::HeaderCellData>();
    header->SizeOverride = HeaderHeight[wide];
    header->Category = category;
    _cells.push_back(std::move(header));
    // At least 1, because the loop below steps by this number and would never end with 0.
    const auto columns = static_cast<std::size_t>(std::max(1, _dependencies.NumberOfColumns));
    for (std::size_t first = 0; first < category.Pictures.size(); first += columns) {
        auto row = std::make_unique<CellData::PicturesCellData>();
        row->SizeOverride = RowHeight[wide];
        // Clamped for the last row: with 7 pictures and 3 columns, first is 6 and end is 7 instead
        // of 9.
        const auto end = std::min(category.Pictures.size(), first + columns);
        row->Pictures.assign(category.Pictures.begin() + static_cast<std::ptrdiff_t>(first),
            category.Pictures.begin() + static_cast<std::ptrdiff_t>(end));
        row->OnPictureSelected = [this](const Model::Picture& picture) { OpenPicture(picture); };
        _cells.push_back(std::move(row));
    }
    _title.LocalizedTerm = category.Id;
    _title.Text = category.Id;
    _delayTextureLoad = true;
    // Measured on the window's own clock: a reload at 2.0 delays rows made until 2.3, and another
    // reload in between starts the period anew.
    _delayEndsAt = _time + DelayTextureLoadSeconds;
    // Comes last, because the list reads _cells and the delay flag through the data source
    // methods.
    _scroller.ReloadData();
}

int PicturesListWindow::GetNumberOfCells(RecyclingList&)
{
    return static_cast<int>(_cells.size());
}

float PicturesListWindow::GetCellSize(RecyclingList&, int index)
{
    return _cells[static_cast<std::size_t>(index)]->Size();
}

View& PicturesListWindow::GetCellView(RecyclingList& list, int index)
{
    const auto& data = *_cells[static_cast<std::size_t>(index)];
    if (const auto* header = dynamic_cast<const CellData::HeaderCellData*>(&data)) {
        auto& view = list.ReusableCell<CellViews::HeaderCellView>(HeaderIdentifier, _dependencies.Cells);
        view.Init(*header);
        return view;
    }
    // The cast is to a reference, so a cell that is neither a header nor a row throws
    // std::bad_cast rather than giving a null pointer.
    const auto& row = dynamic_cast<const CellData::PicturesCellData&>(data);
    auto& view = list.ReusableCell<CellViews::PicturesCellView>(
        RowIdentifier, _dependencies.Cells, _dependencies.NumberOfColumns, _dependencies.Cells.Look.Space.Medium);
    view.Init(row,
        _delayTextureLoad ? CellViews::PictureCellItem::DelayImageLoad::Yes
                          : CellViews::PictureCellItem::DelayImageLoad::No);
    return view;
}

bool PicturesListWindow::PassesGuard()
{
    // One guard serves the back button and all the pictures, so a tap on one also counts against a
    // tap on the other that follows it.
    return _doubleTapGuard.Pass(_time);
}

void PicturesListWindow::OpenPicture(const Model::Picture& picture)
{
    if (!PassesGuard())
        return;
    // The dictionary belongs to the event and is reused, so it is filled right before publishing
    // and not kept afterwards.
    auto& data = _dependencies.PictureSelectedAnalyticsEvent.GetReusableDictionary();
    data["selected_image_id"] = static_cast<std::int64_t>(picture.Id);
    _dependencies.PictureSelectedAnalyticsEvent.Publish(*this, &data);
    if (_dependencies.StartLatest)
        _dependencies.StartLatest(picture);
}

void PicturesListWindow::GoBack()
{
    _dependencies.BackButtonClickedAnalyticsEvent.Publish(*this);
    // Without a navigation controller only the analytics event is sent and the window stays.
    if (NavigationController)
        NavigationController->PopWindow(true);
}

void PicturesListWindow::Update(double deltaSeconds)
{
    Window::Update(deltaSeconds);
    _time += deltaSeconds;
    // Affects only rows requested from now on; rows already made keep the setting they were given
    // in Init.
    if (_delayTextureLoad && _time >= _delayEndsAt)
        _delayTextureLoad = false;
}

} // namespace Game::Src::UI::Windows::Menu::Browser::PicturesList
