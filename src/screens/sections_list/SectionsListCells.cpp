/*
 * Builds and fills the cells of the sections list: section titles, rows of category tiles, a
 * review banner and horizontal picture rows. Constructors set up the fixed layout once, and Init
 * puts new data into a cell each time it is used. Category tiles load their header picture
 * asynchronously and show an icon until it arrives. A picture row is itself the data source of an
 * inner list; it saves its scroll position in a map shared through the context when it is
 * recycled, and restores it some frames after the next Init. Row updates also drive the countdown
 * of the new pictures category.
 */
#include "screens/sections_list/SectionsListCells.h"

#include "content/textures/TextureLoadError.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/text/FontLibrary.h"

#include <algorithm>
#include <cstdio>

namespace Game::Src::UI::Windows::Menu::Browser::SectionsList::CellViews {

namespace {

namespace Log = Platform::Core::Log;
using Platform::Ui::Image;
using Platform::Ui::Label;
using Platform::Ui::RecyclingList;

constexpr float TitleHeight = 32;
// Used both as the height of the name label and as the space left free under the picture, so the
// two meet without overlapping.
constexpr float TileNameHeight = 40;
constexpr const char* ThumbnailIdentifier = "PictureCellItem";

// Makes a centred label in the icon font. The caller sets the glyph, the colour and the position;
// the Overflow mode lets a glyph wider than its label show whole.
Label& AddIconLabel(Platform::Ui::View& parent, const std::string& name, float size)
{
    auto& label = parent.AddChild<Label>(name);
    label.Style.Font = "icons";
    label.Style.Size = size;
    label.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    label.Style.Wrap = Platform::Text::Overflow::Overflow;
    return label;
}

} // namespace

HeaderCell::HeaderCell(const CellContext& context)
    : View("HeaderCell")
    , _titleText(AddChild<Label>("TitleText"))
{
    const Theme& look = context.Cells.Look;
    _titleText.Transform.Stretch();
    _titleText.Transform.SetOffsetMin({ look.Space.Medium, 0 });
    _titleText.Transform.SetOffsetMax({ -look.Space.Medium, 0 });
    _titleText.Style.Font = "bold";
    _titleText.Style.Size = look.Type.Title;
    _titleText.Style.VAlign = Platform::Text::VerticalAlign::Bottom;
    _titleText.Style.Wrap = Platform::Text::Overflow::Ellipsis;
    _titleText.Color = look.Color.Text;
    _titleText.Localization = &context.Cells.Localization;
}

void HeaderCell::Init(const CellData::HeaderCellData& data)
{
    _titleText.LocalizedTerm = data.LocalisationKey;
    _titleText.Text = data.LocalisationKey;
}

CategoriesCellItem::CategoriesCellItem(const CellContext& context)
    : Button("CategoriesCellItem")
    , _context(context)
    , _image(AddChild<Menu::CoverImage>("Image"))
    , _icon(AddIconLabel(*this, "Icon", context.Cells.Look.Type.Icon * 2))
    , _text(AddChild<Label>("Text"))
{
    const Theme& look = context.Cells.Look;
    Color = look.Color.Surface;
    CornerRadius = look.Radius.Card;
    // Must be complete before the icon copies this transform below; a later change to the
    // picture's area would not reach the icon.
    _image.Transform.Stretch();
    _image.Transform.SetOffsetMin({ 0, TileNameHeight });
    _image.CornerRadius = look.Radius.Card;
    // Shown where the header picture is missing.
    _icon.Transform = _image.Transform;
    _icon.Color = look.Color.Primary;
    _text.Transform.AnchorMin = { 0, 0 };
    _text.Transform.AnchorMax = { 1, 0 };
    _text.Transform.Pivot = { .5f, 0 };
    _text.Transform.SizeDelta = { -look.Space.Medium, TileNameHeight };
    _text.Style.Font = "bold";
    _text.Style.Size = look.Type.Body;
    _text.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _text.Style.Wrap = Platform::Text::Overflow::Ellipsis;
    _text.Color = look.Color.Text;
    _text.Localization = &context.Cells.Localization;
}

CategoriesCellItem::~CategoriesCellItem()
{
    // The success handler captures this, so the load must not deliver to a destroyed tile.
    _textureLoadDisposable.Dispose();
}

void CategoriesCellItem::Init(const Model::Category& category, std::function<void()> onSelected)
{
    _category = category;
    _onSelected = std::move(onSelected);
    Interactable = true;
    SetActive(true);
    // A reused tile still holds the previous category's picture, which must not show while the new
    // one loads.
    _image.Sprite = nullptr;
    // Reads _category, so it can only run after that is set above.
    ReloadTexture();
    _text.LocalizedTerm = category.Id;
    _text.Text = category.Id;
    _icon.Text = Platform::Text::IconGlyph(_context.Icons.GetIcon(category.Id));
}

// Empties a tile for which the row has no category. The pending load is dropped first, so that a
// late picture cannot land in the hidden tile, and the cleared category makes a later
// ReloadTexture return early.
void CategoriesCellItem::Init()
{
    _textureLoadDisposable.Dispose();
    _category.reset();
    _onSelected = nullptr;
    Interactable = false;
    SetActive(false);
}

void CategoriesCellItem::ReloadTexture()
{
    // Ends the previous load before a new one starts; otherwise a slow result for the old category
    // could replace the picture of the new one.
    _textureLoadDisposable.Dispose();
    if (!_category)
        return;
    // The placeholder is set up before subscribing, so a result delivered during Subscribe is not
    // covered by it again. If the load fails, this colour and the icon simply stay.
    _image.Color = _context.Cells.Look.Color.Divider;
    _icon.SetActive(true);
    // Copied for the error handler, which then needs neither the tile nor its current category.
    const std::string id = _category->Id;
    _textureLoadDisposable
        = _context.Cells.Textures.GetCategoryHeader(*_category)
              .Subscribe(
                  [this](const Services::TexturePtr& texture) {
                      // Only the GPU draws a header: the cached texture keeps no CPU copy.
                      if (texture)
                          texture->ReleaseCpuCopy();
                      _image.Sprite = texture;
                      // White shows the picture in its own colours, where the placeholder's
                      // divider colour would tint it.
                      _image.Color = { 1, 1, 1, 1 };
                      _icon.SetActive(false);
                      MarkDirty();
                  },
                  [id](const Platform::Rx::Error& error) {
                      Log::Error(Platform::Core::Format("Failed to load texture for category {0}, {1}", id,
                          Services::TextureLoadErrorOf(error).Message));
                  });
}

void CategoriesCellItem::Clicked()
{
    // Empty after the Init without arguments, in which case a click does nothing.
    if (_onSelected)
        _onSelected();
}

CategoriesCell::CategoriesCell(const CellContext& context, int columns, float gap)
    : View("CategoriesCell")
{
    // The tiles keep the screen's side margins and share the rest, with equal gaps.
    auto& row = AddChild<View>("Tiles");
    row.Transform.Stretch();
    const float side = context.Cells.Look.Space.Medium;
    row.Transform.SetOffsetMin({ side, 0 });
    row.Transform.SetOffsetMax({ -side, 0 });
    const float n = static_cast<float>(columns);
    for (int i = 0; i < columns; ++i) {
        auto& item = row.AddChild<CategoriesCellItem>(context);
        auto& t = item.Transform;
        t.AnchorMin = { static_cast<float>(i) / n, 0 };
        t.AnchorMax = { static_cast<float>(i + 1) / n, 1 };
        // Spreads the gaps so that all tiles end up equally wide. With 3 columns and a gap of 12,
        // the left insets are 0, 4 and 8 and the right ones 8, 4 and 0: each tile is a third of
        // the row less 8, and neighbours are 8 + 4 = 12 apart.
        t.SetOffsetMin({ gap * static_cast<float>(i) / n, 0 });
        t.SetOffsetMax({ -gap * static_cast<float>(columns - 1 - i) / n, 0 });
        _items.push_back(&item);
    }
}

void CategoriesCell::Init(const CellData::CategoriesCellData& data)
{
    // Runs over the tiles, not the data: a short last row hides its spare tiles, and categories
    // beyond the number of tiles are not shown.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (i >= data.Categories.size()) {
            _items[i]->Init();
            continue;
        }
        // The category and the callback are copied into the click handler, so it does not depend
        // on the row data staying alive.
        const Model::Category category = data.Categories[i];
        auto onSelected = data.OnCategorySelected;
        _items[i]->Init(category, [onSelected, category] { onSelected(category); });
    }
}

void CategoriesCell::RefreshCellView()
{
    // Hidden tiles are included, but have no category and so start no load.
    for (CategoriesCellItem* item : _items)
        item->ReloadTexture();
}

BannerCell::BannerCell(const CellContext& context)
    : Button("BannerCell")
{
    const Theme& look = context.Cells.Look;
    Color = look.Color.Primary;
    CornerRadius = look.Radius.Dialog;
    TwoColorGradient
        = Image::Gradient { look.Color.Primary, look.Color.Accent, Image::Gradient::Direction::Horizontal };
    auto& stars = AddIconLabel(*this, "Stars", look.Type.Icon * 1.5f);
    stars.Text
        = Platform::Text::IconGlyph("star") + Platform::Text::IconGlyph("star") + Platform::Text::IconGlyph("star");
    stars.Color = look.Color.OnPrimary;
    // The parts are placed by fractions of the banner's height, measured from the bottom. At a
    // height of 200 the stars span 124 to 184, the question 60 to 124, and the button starts at
    // 16.
    stars.Transform.AnchorMin = { 0, .62f };
    stars.Transform.AnchorMax = { 1, .92f };
    stars.Transform.SizeDelta = { 0, 0 };
    auto& text = AddChild<Label>("Text");
    text.Transform.AnchorMin = { 0, .3f };
    text.Transform.AnchorMax = { 1, .62f };
    text.Transform.SizeDelta = { -2 * look.Space.Large, 0 };
    text.LocalizedTerm = "Review_question";
    text.Localization = &context.Cells.Localization;
    text.Style.Font = "bold";
    text.Style.Size = look.Type.Heading;
    text.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    text.Color = look.Color.OnPrimary;
    auto& action = AddChild<Image>("Action");
    action.Transform.AnchorMin = action.Transform.AnchorMax = { .5f, .08f };
    action.Transform.Pivot = { .5f, 0 };
    action.Transform.SizeDelta = { 160, look.Space.ButtonHeight };
    action.CornerRadius = look.Space.ButtonHeight / 2;
    action.Color = look.Color.Surface;
    auto& caption = action.AddChild<Label>("Caption");
    caption.Transform.Stretch();
    caption.LocalizedTerm = "Rate now";
    caption.Localization = &context.Cells.Localization;
    caption.Style.Font = "bold";
    caption.Style.Size = look.Type.Button;
    caption.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    caption.Color = look.Color.Primary;
}

void BannerCell::Init(const CellData::BannerCellData& data)
{
    _onSelected = data.OnSelected;
}

void BannerCell::Clicked()
{
    if (_onSelected)
        _onSelected();
}

PicturesCellView::PicturesCellView(const CellContext& context)
    : View("PicturesCellView")
    , _context(context)
    , _categoryIcon(AddIconLabel(*this, "CategoryIcon", context.Cells.Look.Type.Icon))
    , _titleText(AddChild<Label>("TitleText"))
    , _scroller(AddChild<RecyclingList>(context.Cells.Tweens, RecyclingList::Axis::Horizontal, "PicturesRow"))
{
    const Theme& look = context.Cells.Look;
    _categoryIcon.Transform.AnchorMin = _categoryIcon.Transform.AnchorMax = { 0, 1 };
    _categoryIcon.Transform.Pivot = { 0, 1 };
    _categoryIcon.Transform.AnchoredPosition = { look.Space.Medium, 0 };
    _categoryIcon.Transform.SizeDelta = { 28, TitleHeight };
    _titleText.Transform.AnchorMin = { 0, 1 };
    _titleText.Transform.AnchorMax = { 1, 1 };
    _titleText.Transform.Pivot = { 0, 1 };
    _titleText.Transform.AnchoredPosition = { look.Space.Medium + 34, 0 };
    // The title starts 34 after the margin, past the icon's 28 and a space of 6, and keeps the
    // margin on the right. With a margin of 16 it begins at 50 and is 66 narrower than the row.
    _titleText.Transform.SizeDelta = { -(2 * look.Space.Medium + 34), TitleHeight };
    _titleText.Style.Font = "bold";
    _titleText.Style.Size = look.Type.Heading;
    _titleText.Style.Wrap = Platform::Text::Overflow::Ellipsis;
    _titleText.Localization = &context.Cells.Localization;
    _scroller.Transform.Stretch();
    _scroller.Transform.SetOffsetMax({ 0, -(TitleHeight + look.Space.Small) });
    // Room across the row for the thumbnails' outlines, which the list would clip.
    _scroller.ListInsets = { look.Space.Medium, look.Space.Medium, 3, 3 };
    _scroller.Spacing = look.Space.Small + 4;
}

PicturesCellView::~PicturesCellView()
{
    // The inner list is a child view and is still there when this class's own part is gone, so it
    // must not keep a pointer to it as data source.
    _scroller.DataSource = nullptr;
}

void PicturesCellView::Init(const CellData::PicturesCellData& data, float cellSize)
{
    // Kept as a copy, because the inner list asks for thumbnails later, while the user scrolls,
    // and not only during this call.
    _data = data;
    _cellSize = cellSize;
    _scroller.DataSource = this;
    _categoryIcon.Text = Platform::Text::IconGlyph(_context.Icons.GetIcon(data.Category.Id));
    _categoryIcon.Color = data.TitleColor;
    _titleText.Color = data.TitleColor;
    _titleText.LocalizedTerm = data.Category.Id;
    _titleText.Text = data.Category.Id;
    // Decided anew on each Init, as a reused row may have shown another category before. For the
    // new pictures category, ReloadTimer then replaces the title set just above.
    _countdown = data.Category.Id == NewCategoryId;
    if (_countdown)
        ReloadTimer();
    // Starts the reused list at the beginning, so that a category without a saved position does
    // not inherit the previous row's.
    _scroller.SetScrollPosition(0);
    _scroller.ReloadData();
    // The saved position is not applied here but in the third Update from now: the counter goes 2,
    // 1, 0 and the position is set when it is found at 0.
    _framesUntilOffset = 2;
}

int PicturesCellView::GetNumberOfCells(RecyclingList&)
{
    return static_cast<int>(_data.Category.Pictures.size());
}

float PicturesCellView::GetCellSize(RecyclingList&, int)
{
    return _cellSize;
}

Platform::Ui::View& PicturesCellView::GetCellView(RecyclingList& list, int index)
{
    auto& item = list.ReusableCell<PictureCellItem>(ThumbnailIdentifier, _context.Cells);
    // The picture and the callback are copied into the handler, so a thumbnail's click does not
    // rely on _data, which the next Init overwrites. In the new pictures category the badge is
    // turned off, since it would mark the whole row.
    const Model::Picture picture = _data.Category.Pictures[static_cast<std::size_t>(index)];
    auto onSelected = _data.OnPictureSelected;
    item.Init(
        picture, PictureCellItem::DelayImageLoad::Yes, [onSelected, picture] { onSelected(picture); }, _data.TitleColor,
        PictureCellItem::ReleaseOnRecycle::Yes,
        _data.Category.Id == NewCategoryId ? PictureCellItem::NewBadge::Never : PictureCellItem::NewBadge::WhenNew);
    return item;
}

std::string PicturesCellView::CountdownText(const std::string& prefix, std::chrono::seconds left)
{
    // A date already passed gives a negative value and is shown as 00:00:00. 3725 seconds become
    // 01:02:05: 3725 / 3600 is 1, 3725 / 60 % 60 is 2 and 3725 % 60 is 5.
    const auto total = std::max<std::int64_t>(0, left.count());
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
        static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return prefix + " " + digits;
}

// Computes the remaining time afresh from the system clock on each call, so irregular frame times
// do not add up to an error in the countdown.
void PicturesCellView::ReloadTimer()
{
    _sinceTimerReload = 0;
    const auto& content = _context.Cells.Content;
    // With nothing due, a countdown would count to an invented date: show the row's title.
    if (!content.HasNextNewContent) {
        // _countdown stays set, so the check repeats about once a second and the countdown appears
        // as soon as a date is known.
        _titleText.LocalizedTerm = _data.Category.Id;
        return;
    }
    // The cast drops the fraction and the added second makes up for it, so 59.4 seconds left show
    // as 60 and the display does not reach zero early.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(
                          content.NextNewContentDate - std::chrono::system_clock::now())
        + std::chrono::seconds(1);
    // The text below is already translated and put together, so the row's term must no longer
    // stand for it.
    _titleText.LocalizedTerm.clear();
    _titleText.Text = CountdownText(_context.Cells.Localization.Translate("New picture in"), left);
}

void PicturesCellView::Update(double deltaSeconds)
{
    View::Update(deltaSeconds);
    // The counter is lowered after the comparison, so the frame that finds 0 leaves it at -1. That
    // stops this branch until the next Init and tells KeepOffset that the list's position is valid
    // again.
    if (_framesUntilOffset >= 0 && _framesUntilOffset-- == 0) {
        const auto found = _context.CategoryToOffsetMap.find(_data.Category.Id);
        if (found != _context.CategoryToOffsetMap.end())
            _scroller.SetScrollPosition(found->second);
    }
    if (_countdown && (_sinceTimerReload += deltaSeconds) >= 1.0)
        ReloadTimer();
}

void PicturesCellView::RefreshCellView()
{
    _scroller.RefreshActiveCellViews();
}

void PicturesCellView::KeepOffset()
{
    // While a restore is pending, the list still stands at the 0 set by Init, and saving that
    // would erase the stored position. A row recycled one frame after Init with 240 stored thus
    // keeps 240. An empty id means the row was never filled.
    if (!_data.Category.Id.empty() && _framesUntilOffset < 0)
        _context.CategoryToOffsetMap[_data.Category.Id] = _scroller.ScrollPosition();
}

void PicturesCellView::OnRecycled()
{
    // Read before anything is released, while the list still shows this category.
    KeepOffset();
    // The thumbnails still shown let go of their previews too.
    for (const auto& child : _scroller.Content().Children())
        if (auto* item = dynamic_cast<PictureCellItem*>(child.get()); item && _scroller.DataIndexOf(*item) >= 0)
            item->OnRecycled();
    // Stops the timer for a row no longer in use; the next Init decides again.
    _countdown = false;
}

} // namespace Game::Src::UI::Windows::Menu::Browser::SectionsList::CellViews
