/*
 * Supplies two kinds of cell: a category header with a picture above a name strip, and a row of
 * picture thumbnails. Each is built once and refilled by Init, so Init must replace what is left
 * from the previous content. The header loads its own picture through _disposable, while the row
 * leaves loading, badges and taps to its PictureCellItem children and forwards refresh and recycle
 * calls to them.
 */
#include "screens/pictures_list/PicturesListCells.h"

#include "platform/core/Log.h"

namespace Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews {

using Platform::Ui::Image;
using Platform::Ui::Label;

namespace {

constexpr float NameHeight = 56;

} // namespace

HeaderCellView::HeaderCellView(const PictureCellItem::Dependencies& dependencies)
    : Image("HeaderCellView")
    , _dependencies(dependencies)
    , _headerImage(AddChild<Menu::CoverImage>("HeaderImage"))
    , _categoryNameText(AddChild<Label>("CategoryNameText"))
{
    const Theme& look = dependencies.Look;
    Color = look.Color.Surface;
    CornerRadius = look.Radius.Dialog;
    _headerImage.Transform.Stretch();
    // Leaves the bottom NameHeight units free for the name, whose own height below uses the same
    // constant.
    _headerImage.Transform.SetOffsetMin({ 0, NameHeight });
    _headerImage.CornerRadius = look.Radius.Dialog;
    _headerImage.Color = look.Color.Divider;
    _categoryNameText.Transform.AnchorMin = { 0, 0 };
    _categoryNameText.Transform.AnchorMax = { 1, 0 };
    _categoryNameText.Transform.Pivot = { .5f, 0 };
    _categoryNameText.Transform.SizeDelta = { -2 * look.Space.Medium, NameHeight };
    _categoryNameText.Style.Font = "bold";
    _categoryNameText.Style.Size = look.Type.Title;
    _categoryNameText.Style.Wrap = Platform::Text::Overflow::Ellipsis;
    _categoryNameText.Color = look.Color.Text;
    _categoryNameText.Localization = &dependencies.Localization;
}

void HeaderCellView::Init(const CellData::HeaderCellData& data)
{
    // Ends the load of the category shown before, whose late picture would otherwise replace the
    // new header.
    _disposable.Dispose();
    _categoryNameText.LocalizedTerm = data.Category.Id;
    _categoryNameText.Text = data.Category.Id;
    _headerImage.Sprite = nullptr;
    // The divider colour fills the space until a picture arrives and stays if the load fails.
    _headerImage.Color = _dependencies.Look.Color.Divider;
    const std::string id = data.Category.Id;
    _disposable = _dependencies.Textures.GetCategoryHeader(data.Category)
                      .Subscribe(
                          [this](const Services::TexturePtr& texture) {
                              // Only the GPU draws a header: the cached texture keeps no CPU copy.
                              if (texture)
                                  texture->ReleaseCpuCopy();
                              _headerImage.Sprite = texture;
                              _headerImage.Color = { 1, 1, 1, 1 };
                              MarkDirty();
                          },
                          [id](const Platform::Rx::Error&) {
                              Platform::Core::Log::Error(
                                  "Failed to load header for category " + id + ", this should not happen");
                          });
}

PicturesCellView::PicturesCellView(const PictureCellItem::Dependencies& dependencies, int columns, float gap)
    : View("PicturesCellView")
{
    const float n = static_cast<float>(columns);
    for (int i = 0; i < columns; ++i) {
        auto& cell = AddChild<PictureCellItem>(dependencies);
        // Equal shares of the row, each giving up the same part of the gaps.
        auto& t = cell.Transform;
        t.AnchorMin = { static_cast<float>(i) / n, 0 };
        t.AnchorMax = { static_cast<float>(i + 1) / n, 1 };
        // With 4 columns and a gap of 8 the left offsets are 0, 2, 4, 6 and the right ones -6, -4,
        // -2, 0: each card gives up 6, and neighbours stand 6 + 2 = 8 apart.
        t.SetOffsetMin({ gap * static_cast<float>(i) / n, 0 });
        t.SetOffsetMax({ -gap * static_cast<float>(columns - 1 - i) / n, 0 });
        _cellItems.push_back(&cell);
    }
}

void PicturesCellView::Init(const CellData::PicturesCellData& data, PictureCellItem::DelayImageLoad delay)
{
    for (std::size_t i = 0; i < _cellItems.size(); ++i) {
        if (i >= data.Pictures.size()) {
            _cellItems[i]->Init();
            continue;
        }
        // The tap handler outlives this call, so it keeps its own copies of the picture and the
        // callback instead of referring to data.
        const Model::Picture picture = data.Pictures[i];
        auto onSelected = data.OnPictureSelected;
        _cellItems[i]->Init(
            picture, delay, [onSelected, picture] { onSelected(picture); }, { 1, 1, 1, 1 },
            PictureCellItem::ReleaseOnRecycle::No, PictureCellItem::NewBadge::WhenNew);
    }
}

void PicturesCellView::RefreshCellView()
{
    // Items draw their own random delay; those without a picture return at once.
    for (PictureCellItem* item : _cellItems)
        item->RefreshCellView();
}

void PicturesCellView::OnRecycled()
{
    // The items were bound with ReleaseOnRecycle::No, so they stop loading but keep their pictures
    // and cached previews.
    for (PictureCellItem* item : _cellItems)
        item->OnRecycled();
}

} // namespace Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews
