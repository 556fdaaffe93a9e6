/*
 * Builds the gallery's list cells: a row of picture slots, and the panel shown when there are no
 * works. A row hands one work to each slot, which loads its preview and listens for preview
 * changes; an event only sets a flag, and the next Update does the reload. Slots are reused, so
 * Init drops what the former work left behind, and Release lets go of the texture when a row is
 * recycled. The context is kept by reference and must outlive the picture slots.
 */
#include "screens/gallery/GalleryCells.h"

#include "content/model/events/PicturePreviewChangedEvent.h"
#include "content/textures/TextureLoadError.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/text/FontLibrary.h"

#include <algorithm>

namespace Game::Src::UI::Windows::Menu::Gallery::CellViews {

namespace {

using Platform::Ui::Image;
using Platform::Ui::Label;

constexpr float Padding = 6;

// The parent owns the label; the returned reference is valid only as long as that child exists.
Label& AddLabel(Platform::Ui::View& parent, const std::string& name, const std::string& font, float size,
    Platform::Core::Color color)
{
    auto& label = parent.AddChild<Label>(name);
    label.Transform.Stretch();
    label.Style.Font = font;
    label.Style.Size = size;
    label.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    label.Color = color;
    return label;
}

} // namespace

GalleryPictureCellItem::GalleryPictureCellItem(const CellContext& context)
    : Button("GalleryPictureCellItem")
    , _context(context)
    , _pictureImage(AddChild<Image>("PictureImage"))
    , _placeholder(AddLabel(*this, "Placeholder", "icons", context.Look.Type.Icon * 1.5f, context.Look.Color.Divider))
{
    Color = context.Look.Color.Surface;
    CornerRadius = context.Look.Radius.Card;
    _pictureImage.Transform.Stretch();
    _pictureImage.Transform.SetOffsetMin({ Padding, Padding });
    _pictureImage.Transform.SetOffsetMax({ -Padding, -Padding });
    // The inner corner runs parallel to the card's: a card radius of 16 gives 10, and one of 4
    // would go negative, so it stops at 0.
    _pictureImage.CornerRadius = std::max(0.f, context.Look.Radius.Card - Padding);
    _pictureImage.PreserveAspect = true;
    _placeholder.Text = Platform::Text::IconGlyph("broken_image");
    _placeholder.Style.Wrap = Platform::Text::Overflow::Overflow;
    _placeholder.SetActive(false);
}

GalleryPictureCellItem::~GalleryPictureCellItem()
{
    // Both subscriptions have handlers that capture this, so they end before the members go.
    _disposable.Dispose();
    _previewLoad.Dispose();
}

void GalleryPictureCellItem::Init(const Model::UserImagePtr& userImage)
{
    _disposable.Dispose();
    SetActive(true);
    Interactable = true;
    // Cleared at once, so the former work's picture does not show while the new one loads.
    _pictureImage.Sprite = nullptr;
    _userImage = userImage;
    ReloadPreview();
    _disposable = _context.Events.Receive<Model::Events::PicturePreviewChangedEvent>().Subscribe(
        [this](const Model::Events::PicturePreviewChangedEvent& event) {
            // Setting a flag also merges several events within one frame into a single reload.
            if (_userImage && event.Picture.Id == _userImage->id)
                _reloadNextFrame = true;
        });
}

// The slot is hidden but keeps its place, so a lone work in a row of two columns still takes half
// the width.
void GalleryPictureCellItem::Init()
{
    _disposable.Dispose();
    Release();
    SetActive(false);
    Interactable = false;
}

void GalleryPictureCellItem::ReloadPreview()
{
    _reloadNextFrame = false;
    if (!_userImage)
        return;
    // The earlier load is dropped first, so a late result cannot overwrite the newer preview.
    _previewLoad.Dispose();
    _placeholder.SetActive(false);
    // Copied for the error handler, so the log names the work that was requested even if the slot
    // has since changed.
    const auto id = _userImage->id;
    _previewLoad
        = _context.Textures.GetPreviewTexture(*_userImage)
              .Subscribe(
                  [this](const Services::TexturePtr& texture) {
                      // A null texture is accepted and leaves the picture empty, without the
                      // placeholder.
                      if (texture) {
                          texture->SetWrap(Platform::Gfx::WrapMode::Clamp);
                          // Only the GPU draws a thumbnail: the cached texture keeps no CPU copy.
                          texture->ReleaseCpuCopy();
                      }
                      _pictureImage.Sprite = texture;
                      // The sprite is not among the fields View compares, so the redraw is
                      // requested here.
                      MarkDirty();
                  },
                  [this, id](const Platform::Rx::Error& error) {
                      // A work whose files went missing shows a placeholder, never a crash.
                      Platform::Core::Log::Error(Platform::Core::Format("Error during preview image \"{0}\" load: {1}",
                          id, Services::TextureLoadErrorOf(error).Message));
                      _pictureImage.Sprite = nullptr;
                      _placeholder.SetActive(true);
                  });
}

void GalleryPictureCellItem::Release()
{
    _previewLoad.Dispose();
    _pictureImage.Sprite = nullptr;
    // The event subscription stays, but its handler and ReloadPreview both test for a work, so a
    // released slot loads nothing until the next Init.
    _userImage.reset();
    _reloadNextFrame = false;
}

void GalleryPictureCellItem::Update(double deltaSeconds)
{
    Button::Update(deltaSeconds);
    // The preview file is in place from the frame after the event.
    if (_reloadNextFrame)
        ReloadPreview();
}

void GalleryPictureCellItem::Clicked()
{
    // A tap on a slot without a work, or with no action set, does nothing.
    if (_userImage && _context.ChooseAction)
        _context.ChooseAction(_userImage);
}

GalleryPictureCellView::GalleryPictureCellView(const CellContext& context, int columns, float gap)
    : View("GalleryPictureCellView")
{
    const float n = static_cast<float>(columns);
    for (int i = 0; i < columns; ++i) {
        auto& cell = AddChild<GalleryPictureCellItem>(context);
        auto& t = cell.Transform;
        t.AnchorMin = { static_cast<float>(i) / n, 0 };
        t.AnchorMax = { static_cast<float>(i + 1) / n, 1 };
        // The gap is shared out so that all cells are equally wide and the outer edges stay flush.
        // Three columns in 300 units with gap 12 span 0 to 92, 104 to 196 and 208 to 300.
        t.SetOffsetMin({ gap * static_cast<float>(i) / n, 0 });
        t.SetOffsetMax({ -gap * static_cast<float>(columns - 1 - i) / n, 0 });
        // A plain pointer for quick access; the child list owns the item.
        _cellItems.push_back(&cell);
    }
}

void GalleryPictureCellView::Init(const CellData::PictureCellData& data)
{
    // Walks the slots rather than the works, so a short row empties its leftover slots and works
    // beyond the last column are not shown.
    for (std::size_t i = 0; i < _cellItems.size(); ++i) {
        if (i < data.UserImages.size())
            _cellItems[i]->Init(data.UserImages[i]);
        else
            _cellItems[i]->Init();
    }
}

void GalleryPictureCellView::RefreshCellView()
{
    for (GalleryPictureCellItem* item : _cellItems)
        item->ReloadPreview();
}

void GalleryPictureCellView::OnRecycled()
{
    for (GalleryPictureCellItem* item : _cellItems)
        item->Release();
}

PlaceholderCellView::PlaceholderCellView(const CellContext& context)
    : View("PlaceholderCellView")
    , _startColoringButton(AddChild<Platform::Ui::Button>("StartColoringButton"))
{
    const Theme& look = context.Look;
    auto& art = AddChild<Image>("Art");
    // Both anchors meet in one point, so SizeDelta is the full size here.
    art.Transform.AnchorMin = art.Transform.AnchorMax = { .5f, .68f };
    art.Transform.SizeDelta = { 120, 120 };
    // Half of the 120 side, which makes the square a circle.
    art.CornerRadius = 60;
    art.Color = { look.Color.Primary.r, look.Color.Primary.g, look.Color.Primary.b, .12f };
    AddLabel(art, "Icon", "icons", 64, look.Color.Primary).Text = Platform::Text::IconGlyph("palette");
    auto& text = AddChild<Label>("Text");
    text.Transform.AnchorMin = text.Transform.AnchorMax = { .5f, .44f };
    text.Transform.SizeDelta = { 300, 60 };
    text.LocalizedTerm = "Gallery_empty";
    // Only the address is stored, so the localization must outlive the label.
    text.Localization = &context.Localization;
    text.Style.Font = "bold";
    text.Style.Size = look.Type.Heading;
    text.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    text.Color = look.Color.MutedText;
    _startColoringButton.Transform.AnchorMin = _startColoringButton.Transform.AnchorMax = { .5f, .28f };
    _startColoringButton.Transform.SizeDelta = { 220, 48 };
    _startColoringButton.CornerRadius = 24;
    _startColoringButton.Color = look.Color.Primary;
    auto& caption = AddLabel(_startColoringButton, "Caption", "bold", look.Type.Button, look.Color.OnPrimary);
    caption.LocalizedTerm = "Start_coloring";
    caption.Localization = &context.Localization;
}

void PlaceholderCellView::Init(const CellData::PlaceholderCellData& data)
{
    // Ends the former subscription first, so a rebound cell does not start colouring twice on one
    // tap.
    _disposable.Dispose();
    // The callback is copied into the handler, which therefore does not depend on how long the
    // data lives.
    auto onStart = data.OnStartColoring;
    _disposable = _startColoringButton.OnClick().Subscribe([onStart](const Platform::Rx::Unit&) {
        if (onStart)
            onStart();
    });
}

} // namespace Game::Src::UI::Windows::Menu::Gallery::CellViews
