/*
 * Shows the user's works as rows of pictures in a recycling list and turns taps into edit, share
 * or delete. ReloadData sorts the works and cuts them into cell data; the list then pulls counts,
 * sizes and views from that data through the data source methods. A tapped picture comes back
 * through the callback in _context to ChooseAction, whose dialog answer leads to OnEdit, OnShare
 * or OnDelete. Update drives the clock behind the double tap guard, the delayed scroll restore and
 * the new layout after a height change.
 */
#include "screens/gallery/GalleryWindow.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/text/FontLibrary.h"
#include "screens/modals/ConfirmDeleteWindow.h"
#include "screens/modals/GalleryChoiseWindow.h"
#include "screens/modals/QuitAppWindow.h"
#include "shell/tab_bar/TabBarController.h"
#include "shell/ui/navigation/MenuManager.h"

#include <algorithm>

namespace Game::Src::UI::Windows::Menu::Gallery {

namespace {

namespace Log = Platform::Core::Log;
using Modals::ConfirmDeleteWindow;
using Modals::GalleryChoiseWindow;
using Platform::Ui::RecyclingList;
using Platform::Ui::View;

constexpr const char* RowIdentifier = "GalleryPictureCellView";
constexpr const char* PlaceholderIdentifier = "PlaceholderCellView";

} // namespace

// _dependencies is declared first in the class, so it is already filled when _context and
// _scroller are built from it. The cell context refers back to this window through its callback,
// so cells must not call it once the window is gone.
GalleryWindow::GalleryWindow(Dependencies dependencies)
    : Window("GalleryWindow")
    , _dependencies(std::move(dependencies))
    , _context { _dependencies.Look, _dependencies.Localization, _dependencies.Textures, _dependencies.Events,
        [this](const Model::UserImagePtr& userImage) { ChooseAction(userImage); } }
    , _scroller(AddChild<RecyclingList>(_dependencies.Tweens, RecyclingList::Axis::Vertical, "GalleryList"))
{
    DestroyOnDisable = true;
    const Theme& look = _dependencies.Look;
    Transform.Stretch();
    auto& background = AddChild<Platform::Ui::Image>("Background");
    background.Color = look.Color.Background;
    background.RaycastTarget = true;
    background.Transform.Stretch();
    // The list was already created in the initializer list, so the background has to be moved in
    // front of it in sibling order to lie beneath it.
    background.SetAsFirstSibling();

    const float bar = look.Space.BarHeight;
    auto& title = AddChild<Platform::Ui::Label>("Title");
    title.Transform.AnchorMin = { 0, 1 };
    title.Transform.AnchorMax = { 1, 1 };
    title.Transform.Pivot = { .5f, 1 };
    // The anchors span the parent's width, so the negative x is a margin: with Medium at 16 and a
    // parent 400 wide the title is 368 wide. Vertically the anchors coincide, so y is the plain
    // height.
    title.Transform.SizeDelta = { -2 * look.Space.Medium, bar };
    title.LocalizedTerm = "My Work";
    title.Localization = &_dependencies.Localization;
    title.Style.Font = "bold";
    title.Style.Size = look.Type.Title + 6;
    title.Style.Wrap = Platform::Text::Overflow::Ellipsis;
    title.Color = look.Color.Primary;

    // The click handler below calls ImportPhoto without a check, which holds because the button
    // exists only when the callback is set.
    if (_dependencies.ImportPhoto) {
        auto& photo = AddChild<Platform::Ui::Button>("ImportPhotoButton");
        const float side = look.Space.ButtonHeight;
        photo.Transform.AnchorMin = photo.Transform.AnchorMax = { 1, 1 };
        photo.Transform.Pivot = { 1, 1 };
        // Centres the button vertically in the title bar: a bar of 56 and a side of 40 leave 8
        // above and 8 below.
        photo.Transform.AnchoredPosition = { -look.Space.Small, -(bar - side) / 2 };
        photo.Transform.SizeDelta = { side, side };
        photo.CornerRadius = side / 2;
        photo.Color = { look.Color.Background.r, look.Color.Background.g, look.Color.Background.b, 0 };
        photo.PressEffect().Color = look.Color.PressWaveOnSurface;
        auto& icon = photo.AddChild<Platform::Ui::Label>("Icon");
        icon.Transform.Stretch();
        icon.Text = Platform::Text::IconGlyph("add_photo_alternate");
        icon.Style.Font = "icons";
        icon.Style.Size = look.Type.Icon;
        icon.Style.HAlign = Platform::Text::HorizontalAlign::Center;
        icon.Color = look.Color.Primary;
        _disposable += photo.OnClick().Subscribe([this](const Platform::Rx::Unit&) { _dependencies.ImportPhoto(); });
    }

    const float gap = look.Space.Medium;
    _scroller.Transform.Stretch();
    _scroller.Transform.SetOffsetMax({ 0, -bar });
    _scroller.ListInsets = { gap, gap, gap / 2, gap };
    _scroller.Spacing = gap;
    _scroller.DataSource = this;

    // The handler captures this, so the subscription is kept in _disposable and ends with the
    // window.
    _disposable += _dependencies.UserImages.OnUserImagesChanged().Subscribe(
        [this](const Platform::Rx::Unit&) { ReloadData(); });
    ReloadData();
}

GalleryWindow::~GalleryWindow()
{
    // Ends the subscriptions before any member is destroyed, so a late change event cannot reach a
    // half-destroyed window.
    _disposable.Clear();
}

// Rebuilds all cell data from the service and makes the list lay itself out again. Afterwards
// _cells holds either one placeholder or only picture rows, so it is never empty. Pointers taken
// from Cells() earlier do not survive this call.
void GalleryWindow::ReloadData()
{
    // Must be read before the list reloads; Update puts this position back a few frames later.
    _lastScrollPosition = _scroller.ScrollPosition();
    _cells.clear();
    auto works = _dependencies.UserImages.UserImages();
    // Newest timestamp first; works with equal timestamps keep the order the service gave them.
    std::ranges::stable_sort(
        works, [](const auto& a, const auto& b) { return a->lastOpenTimestamp > b->lastOpenTimestamp; });
    if (works.empty()) {
        auto placeholder = std::make_unique<CellData::PlaceholderCellData>();
        placeholder->OnStartColoring = [this] {
            if (TabBarController)
                TabBarController->SelectTab(0);
        };
        _cells.push_back(std::move(placeholder));
    }
    // At least 1, because a step of 0 would keep the loop below from ever advancing. With 5 works
    // and 2 columns the rows take works 0-1, 2-3 and 4.
    const auto columns = static_cast<std::size_t>(std::max(1, _dependencies.NumberOfColumns));
    for (std::size_t first = 0; first < works.size(); first += columns) {
        auto row = std::make_unique<CellData::PictureCellData>();
        const auto end = std::min(works.size(), first + columns);
        row->UserImages.assign(
            works.begin() + static_cast<std::ptrdiff_t>(first), works.begin() + static_cast<std::ptrdiff_t>(end));
        // The last row can hold fewer pictures than there are columns, so the column count travels
        // separately from the pictures.
        row->NumberOfColumns = _dependencies.NumberOfColumns;
        row->IsTablet = _dependencies.IsTablet;
        row->OnEdit = [this](const Model::UserImagePtr& image) { OnEdit(image); };
        row->OnDelete = [this](const Model::UserImagePtr& image) { OnDelete(image); };
        _cells.push_back(std::move(row));
    }
    _scroller.ReloadData();
    // Update counts this down from 2 through 1 to 0, so the position is restored in the third
    // Update after the reload.
    _framesUntilScrollRestore = 2;
}

int GalleryWindow::GetNumberOfCells(RecyclingList&)
{
    return static_cast<int>(_cells.size());
}

// The index must lie within GetNumberOfCells; it is not checked here. A placeholder takes at least
// the list's height less its insets: a list 700 high with insets of 24 in total gives 676, unless
// the cell's own Size() is larger.
float GalleryWindow::GetCellSize(RecyclingList&, int index)
{
    const auto& data = *_cells[static_cast<std::size_t>(index)];
    // The placeholder fills the visible list.
    if (dynamic_cast<const CellData::PlaceholderCellData*>(&data))
        return std::max(data.Size(), _scroller.Size().y - _scroller.ListInsets.Top - _scroller.ListInsets.Bottom);
    return data.Size();
}

// The type of the cell data decides the view, and each kind is requested under its own identifier.
// Init runs on every request, so the view shows the data of this index whatever it showed before.
View& GalleryWindow::GetCellView(RecyclingList& list, int index)
{
    const auto& data = *_cells[static_cast<std::size_t>(index)];
    if (const auto* placeholder = dynamic_cast<const CellData::PlaceholderCellData*>(&data)) {
        auto& view = list.ReusableCell<CellViews::PlaceholderCellView>(PlaceholderIdentifier, _context);
        view.Init(*placeholder);
        return view;
    }
    // Only two kinds of data are ever put into _cells, so what is not a placeholder is a picture
    // row; a third kind would make this cast throw std::bad_cast.
    const auto& row = dynamic_cast<const CellData::PictureCellData&>(data);
    auto& view = list.ReusableCell<CellViews::GalleryPictureCellView>(
        RowIdentifier, _context, _dependencies.NumberOfColumns, _dependencies.Look.Space.Medium);
    view.Init(row);
    return view;
}

// The time is the sum of the deltas passed to Update, not a system clock, so it stands still while
// the window is not updated. Edit and share use the same guard, so a tap on one counts for the
// other too.
bool GalleryWindow::TryInteractWithButton()
{
    return _doubleTapGuard.Pass(_time);
}

void GalleryWindow::ChooseAction(const Model::UserImagePtr& userImage)
{
    auto* choice = _dependencies.Menu.OpenWindow<GalleryChoiseWindow>();
    if (!choice)
        return;
    // The answer arrives later, when the dialog may already be gone, so the callback keeps a
    // handle and asks it again instead of holding the raw pointer. userImage is captured by copy
    // because the reference parameter ends with this call.
    WindowHandle handle = choice->Handle();
    choice->Init([this, handle, userImage](GalleryChoiseWindow::Result result) {
        // The dialog does not close itself after an answer. It is closed before the action runs,
        // so the confirm dialog or the next screen does not open over it.
        if (Window* open = handle.Get())
            _dependencies.Menu.CloseWindow(open);
        switch (result) {
        case GalleryChoiseWindow::Result::Continue:
            OnEdit(userImage);
            return;
        case GalleryChoiseWindow::Result::Share:
            OnShare(userImage);
            return;
        case GalleryChoiseWindow::Result::Delete:
            OnDelete(userImage);
            return;
        // The dialog's cancel button does not come through here: it closes the dialog without
        // calling back.
        default:
            Log::Error(Platform::Core::Format("Unsupported action {0}", static_cast<int>(result)));
        }
    });
}

std::optional<Model::Picture> GalleryWindow::PictureOf(const Model::UserImagePtr& userImage)
{
    // The returned picture is recognised as missing by its Id, which then differs from the one
    // asked for.
    Model::Picture picture = _dependencies.Content.GetPicture(userImage->id);
    // A work whose picture is not in the catalogue (gone, or not unlocked under a wrong clock)
    // would open as an empty picture.
    if (picture.Id != userImage->id) {
        Log::Error(Platform::Core::Format("Gallery - picture {0} of the work is not in the catalogue", userImage->id));
        if (_dependencies.ShowToast)
            _dependencies.ShowToast("Failed to load picture");
        return std::nullopt;
    }
    return picture;
}

// The guard is asked before the lookup, so a tap counts even when the picture turns out to be
// missing.
void GalleryWindow::OnEdit(const Model::UserImagePtr& userImage)
{
    if (!TryInteractWithButton())
        return;
    if (auto picture = PictureOf(userImage); picture && _dependencies.StartUserImage)
        _dependencies.StartUserImage(*picture, userImage);
}

void GalleryWindow::OnShare(const Model::UserImagePtr& userImage)
{
    if (!TryInteractWithButton() || !NavigationController || !_dependencies.ShareUserImage)
        return;
    // The picture serves only as a check here: a missing one shows the toast and stops, while the
    // share flow receives the work itself.
    if (PictureOf(userImage))
        _dependencies.ShareUserImage(*NavigationController, userImage);
}

// Nothing is deleted until the dialog answers true; either answer closes it. The list is not
// rebuilt here: that happens when OnUserImagesChanged fires.
void GalleryWindow::OnDelete(const Model::UserImagePtr& userImage)
{
    auto* confirm = _dependencies.Menu.OpenWindow<ConfirmDeleteWindow>();
    if (!confirm)
        return;
    WindowHandle handle = confirm->Handle();
    confirm->Init([this, handle, userImage](bool confirmed) {
        // The handle yields a plain Window, so the cast is needed to call the dialog's own Close;
        // it also covers a dialog that is already gone.
        if (auto* open = dynamic_cast<ConfirmDeleteWindow*>(handle.Get()))
            open->Close();
        if (confirmed)
            _dependencies.UserImages.DeleteUserImage(userImage);
    });
}

// Back does not leave the gallery but brings up the quit dialog; if that cannot be opened, nothing
// happens.
void GalleryWindow::OnBackButton()
{
    if (auto* quit = _dependencies.Menu.OpenWindow<Modals::QuitAppWindow>())
        quit->Init();
}

void GalleryWindow::Update(double deltaSeconds)
{
    Window::Update(deltaSeconds);
    _time += deltaSeconds;
    // The counter rests at -1 when there is nothing to restore; the decrement that finds 0 also
    // brings it back there.
    if (_framesUntilScrollRestore >= 0 && _framesUntilScrollRestore-- == 0)
        _scroller.SetScrollPosition(_lastScrollPosition);
    // The placeholder is as tall as the list: a new height lays it out again.
    if (_scroller.Size().y != _laidOutHeight) {
        // Starts at -1, so the first Update with a real height always lays the list out. Only the
        // list reloads: the cell data stays, and the pending scroll restore is not restarted.
        _laidOutHeight = _scroller.Size().y;
        _scroller.ReloadData();
    }
}

} // namespace Game::Src::UI::Windows::Menu::Gallery
