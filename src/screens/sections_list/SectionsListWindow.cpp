/*
 * Turns the content's sections into a flat vector of row data and serves it to a recycling list as
 * its data source. A change in the section list or in the review flag runs ReloadData, which
 * refills _cells through AddSection and then has the list reload. The row data carries callbacks
 * into the window, so a tap on a tile, thumbnail or banner ends in OpenCategory, OpenPicture or
 * Review. Those three share one double-tap guard, whose clock Update advances. Update also puts
 * the scroll position back a few frames after a reload.
 */
#include "screens/sections_list/SectionsListWindow.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "screens/modals/QuitAppWindow.h"
#include "screens/pictures_list/PicturesListWindow.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/navigation/NavigationController.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

namespace Game::Src::UI::Windows::Menu::Browser::SectionsList {

namespace {

namespace Log = Platform::Core::Log;
using Model::SectionType;
using Platform::Ui::RecyclingList;
using Platform::Ui::View;

// Sizes of the narrow and the wide layout.
constexpr float Spacing[] = { 28, 32 };
constexpr float CategoriesHeight[] = { 192, 268 };
constexpr float PicturesHeight[] = { 180, 255 };
constexpr float ThumbnailWidth[] = { 140, 218 };

using SectionsAndFlag = std::pair<std::optional<Model::ContentData::SectionList>, bool>;

} // namespace

// Members are initialised in the order the header declares them, so _dependencies and
// _categoryToOffsetMap must stay above _context, which is built from them. The initialisers read
// _dependencies and not the parameter, which has been moved from by then.
SectionsListWindow::SectionsListWindow(Dependencies dependencies)
    : Window("SectionsListWindow")
    , _dependencies(std::move(dependencies))
    , _context { _dependencies.Cells, _dependencies.Icons, _categoryToOffsetMap }
    , _scroller(AddChild<RecyclingList>(_dependencies.Cells.Tweens, RecyclingList::Axis::Vertical, "SectionsList"))
{
    DestroyOnDisable = true;
    const Theme& look = _dependencies.Cells.Look;
    Transform.Stretch();
    // No background of its own: the screen is cleared to the theme's background every frame, and a
    // second full-screen fill would cost a scrolling frame as much as a blit.

    const float bar = look.Space.BarHeight;
    auto& title = AddChild<Platform::Ui::Label>("Title");
    title.Transform.AnchorMin = { 0, 1 };
    title.Transform.AnchorMax = { 1, 1 };
    title.Transform.Pivot = { .5f, 1 };
    title.Transform.SizeDelta = { -2 * look.Space.Medium, bar };
    title.LocalizedTerm = "Library";
    title.Localization = &_dependencies.Cells.Localization;
    title.Style.Font = "bold";
    title.Style.Size = look.Type.Title + 6;
    title.Style.Wrap = Platform::Text::Overflow::Ellipsis;
    title.Color = look.Color.Primary;

    _scroller.Transform.Stretch();
    // Lowers the list's top edge by the bar's height, so that the rows start below the title.
    _scroller.Transform.SetOffsetMax({ 0, -bar });
    _scroller.ListInsets = { 0, 0, 0, look.Space.Large };
    // Set before the subscription below: if both sources emit on subscribing, ReloadData runs
    // inside this constructor and the list already needs its data source.
    _scroller.DataSource = this;

    // The optional keeps a missing list apart from an empty one: the handler skips the first,
    // while an empty list still reloads and leaves no rows.
    auto sections = Platform::Rx::Select(_dependencies.Cells.Content.OnSectionsChanged(),
        [](const Model::ContentData::SectionList& list) { return std::optional(list); });
    // Drops repeats of the same flag, since an emission rebuilds all the rows.
    auto flag = Platform::Rx::DistinctUntilChanged(_dependencies.ReviewManager.ShouldShowReviewBanner());
    _disposable += Platform::Rx::CombineLatest(
        sections, flag, [](const std::optional<Model::ContentData::SectionList>& list, const bool& show) {
            return SectionsAndFlag { list, show };
        }).Subscribe([this](const SectionsAndFlag& latest) {
        if (latest.first)
            ReloadData(*latest.first, latest.second);
    });
}

SectionsListWindow::~SectionsListWindow()
{
    // Ends the subscription while _cells and the list still exist; its handler captures this and
    // calls ReloadData.
    _disposable.Clear();
}

void SectionsListWindow::ReloadData(const Model::ContentData::SectionList& sections, bool showReviewBanner)
{
    // Read before the list reloads, so that Update can return to the same place afterwards.
    _lastScrollPosition = _scroller.ScrollPosition();
    _scroller.Spacing = Spacing[IsWide() ? 1 : 0];
    _cells.clear();
    for (const auto& section : sections)
        AddSection(section, showReviewBanner);
    // The list reads _cells through the data source methods, so it reloads only once the vector is
    // complete.
    _scroller.ReloadData();
    _framesUntilScrollRestore = 2;
}

void SectionsListWindow::AddSection(const Model::Section& section, bool showReviewBanner)
{
    const int wide = IsWide() ? 1 : 0;
    const auto type = static_cast<std::int32_t>(section.Type);
    // Numbers above 5 are logged with their value and skipped. Without this check they would fall
    // to the default case, whose message speaks of one particular kind of banner.
    if (type > 5) {
        Log::Error(Platform::Core::Format("Unsupported section type {0}", type));
        return;
    }
    switch (section.Type) {
    case SectionType::Categories: {
        auto header = std::make_unique<CellData::HeaderCellData>();
        header->LocalisationKey = section.Title;
        _cells.push_back(std::move(header));
        // At least 1, because the value is the loop's step and a step of 0 would never end.
        const auto columns = static_cast<std::size_t>(std::max(1, _dependencies.NumberOfColumns));
        // Cuts the categories into rows. Five categories in 2 columns give the ranges 0-2, 2-4 and
        // 4-5, so the last row holds a single tile. With no categories the header stands alone.
        for (std::size_t first = 0; first < section.Categories.size(); first += columns) {
            auto row = std::make_unique<CellData::CategoriesCellData>();
            row->SizeOverride = CategoriesHeight[wide];
            const auto end = std::min(section.Categories.size(), first + columns);
            row->Categories.assign(section.Categories.begin() + static_cast<std::ptrdiff_t>(first),
                section.Categories.begin() + static_cast<std::ptrdiff_t>(end));
            row->OnCategorySelected = [this](const Model::Category& category) { OpenCategory(category); };
            _cells.push_back(std::move(row));
        }
        return;
    }
    case SectionType::NewContent:
    case SectionType::Pictures: {
        // A thumbnail row shows exactly one category, so none or several are logged with their ids
        // and the section is left out. Ids a and b are logged as "[a, b]".
        if (section.Categories.size() != 1) {
            std::string ids;
            for (const auto& category : section.Categories)
                ids += (ids.empty() ? "" : ", ") + category.Id;
            Log::Error(Platform::Core::Format(
                "Unexpected number of categories \"{0}\" for pictures section", "[" + ids + "]"));
            return;
        }
        auto row = std::make_unique<CellData::PicturesCellData>();
        row->SizeOverride = PicturesHeight[wide];
        row->CellSize = ThumbnailWidth[wide];
        row->TitleColor = section.Color;
        row->Category = section.Categories.front();
        row->OnPictureSelected = [this](const Model::Picture& picture) { OpenPicture(picture); };
        _cells.push_back(std::move(row));
        return;
    }
    case SectionType::Review:
        // The banner belongs to the narrow layout: fewer than 3 columns is the opposite of IsWide.
        if (showReviewBanner && _dependencies.NumberOfColumns < 3) {
            auto banner = std::make_unique<CellData::BannerCellData>();
            banner->OnSelected = [this] { Review(); };
            _cells.push_back(std::move(banner));
        }
        return;
    default:
        Log::Error("Trending category banner is no longer supported");
        return;
    }
}

int SectionsListWindow::GetNumberOfCells(RecyclingList&)
{
    return static_cast<int>(_cells.size());
}

float SectionsListWindow::GetCellSize(RecyclingList&, int index)
{
    // The index is not checked; it has to lie between 0 and GetNumberOfCells minus 1.
    return _cells[static_cast<std::size_t>(index)]->Size();
}

View& SectionsListWindow::GetCellView(RecyclingList& list, int index)
{
    // The row's dynamic type picks its view, so a new kind of row data needs a branch here. Init
    // runs on each request because a reused view may still show another row.
    const auto& data = *_cells[static_cast<std::size_t>(index)];
    if (const auto* row = dynamic_cast<const CellData::CategoriesCellData*>(&data)) {
        auto& view = list.ReusableCell<CellViews::CategoriesCell>(
            "CategoriesCell", _context, _dependencies.NumberOfColumns, _dependencies.Cells.Look.Space.Medium);
        view.Init(*row);
        return view;
    }
    if (const auto* header = dynamic_cast<const CellData::HeaderCellData*>(&data)) {
        auto& view = list.ReusableCell<CellViews::HeaderCell>("HeaderCell", _context);
        view.Init(*header);
        return view;
    }
    if (const auto* banner = dynamic_cast<const CellData::BannerCellData*>(&data)) {
        auto& view = list.ReusableCell<CellViews::BannerCell>("BannerCell", _context);
        view.Init(*banner);
        return view;
    }
    if (const auto* pictures = dynamic_cast<const CellData::PicturesCellData*>(&data)) {
        auto& view = list.ReusableCell<CellViews::PicturesCellView>("PicturesCellView", _context);
        view.Init(*pictures, pictures->CellSize);
        return view;
    }
    // Every row kind above has a view; an unknown one gets an empty row rather than a crash.
    Log::Error(Platform::Core::Format("No cell view for data type {0}", typeid(data).name()));
    return list.ReusableCell<View>("Empty", "Empty");
}

bool SectionsListWindow::PassesGuard()
{
    // _time is the sum of the frame deltas seen by Update, so the guard's clock stands still while
    // the window is not updated.
    return _doubleTapGuard.Pass(_time);
}

void SectionsListWindow::OpenCategory(const Model::Category& category)
{
    // A tap stopped here publishes no event. Past this point the event goes out even if PushWindow
    // returns null.
    if (!PassesGuard() || !NavigationController)
        return;
    if (auto* window = NavigationController->PushWindow<PicturesList::PicturesListWindow>(true))
        window->SetCategory(category);
    auto& data = _dependencies.CategorySelectedAnalyticsEvent.GetReusableDictionary();
    data["category_id"] = category.Id;
    _dependencies.CategorySelectedAnalyticsEvent.Publish(*this, &data);
}

void SectionsListWindow::OpenPicture(const Model::Picture& picture)
{
    if (!PassesGuard())
        return;
    auto& data = _dependencies.PictureSelectedAnalyticsEvent.GetReusableDictionary();
    data["selected_image_id"] = static_cast<std::int64_t>(picture.Id);
    _dependencies.PictureSelectedAnalyticsEvent.Publish(*this, &data);
    // Checked because calling an empty std::function throws. The event has already been published
    // by now.
    if (_dependencies.StartLatest)
        _dependencies.StartLatest(picture);
}

void SectionsListWindow::Review()
{
    if (!PassesGuard())
        return;
    _dependencies.ReviewManager.Rate();
    auto& data = _dependencies.BannerClickedAnalyticsEvent.GetReusableDictionary();
    data["banner_type"] = std::string("review");
    _dependencies.BannerClickedAnalyticsEvent.Publish(*this, &data);
}

void SectionsListWindow::OnBackButton()
{
    if (auto* quit = _dependencies.Menu.OpenWindow<Modals::QuitAppWindow>())
        quit->Init();
}

void SectionsListWindow::Update(double deltaSeconds)
{
    Window::Update(deltaSeconds);
    _time += deltaSeconds;
    // Counts down from the 2 set by ReloadData: the first Update leaves 1, the second 0, and the
    // third restores the position and leaves -1, which stops the count until the next reload.
    if (_framesUntilScrollRestore >= 0 && _framesUntilScrollRestore-- == 0)
        _scroller.SetScrollPosition(_lastScrollPosition);
}

} // namespace Game::Src::UI::Windows::Menu::Browser::SectionsList
