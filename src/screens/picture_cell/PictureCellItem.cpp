/*
 * Shows one picture's thumbnail inside a reusable list cell and follows it through loading,
 * failure, preview changes and recycling. Init binds a picture and calls ReloadPreview, which
 * loads at once or sets a frame counter that Update runs down before calling StartLoad. The result
 * arrives through the _previewLoad subscription and ends in ShowTexture or ShowFailure. _picture
 * tells whether the cell is bound: without it, Update, ReloadPreview and Clicked do no work of
 * their own. Replacing or disposing _previewLoad cuts off a load that is no longer wanted.
 */
#include "screens/picture_cell/PictureCellItem.h"

#include "content/model/events/PicturePreviewChangedEvent.h"
#include "content/textures/TextureLoadError.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/text/FontLibrary.h"

#include <algorithm>
#include <exception>

namespace Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews {

namespace {

using Platform::Ui::Image;
using Platform::Ui::Label;

// Canvas units between the card's edge and its picture.
constexpr float Padding = 6;
constexpr float OutlineWidth = 2;
constexpr float BadgeHeight = 20;

} // namespace

// The dependencies are held by reference, so they must outlive the cell.
PictureCellItem::PictureCellItem(const Dependencies& dependencies)
    : Button("PictureCellItem")
    , _dependencies(dependencies)
    , _pictureImage(AddChild<Image>("PictureImage"))
    , _placeholder(AddChild<Label>("Placeholder"))
    , _newBadge(AddChild<Image>("NewBadge"))
    , _activityIndicator(AddChild<UI::Common::ActivityIndicator>(dependencies.Tweens, dependencies.Look.Type.Icon))
{
    const Theme& look = dependencies.Look;
    Color = look.Color.Surface;
    CornerRadius = look.Radius.Card;

    _pictureImage.Transform.Stretch();
    _pictureImage.Transform.SetOffsetMin({ Padding, Padding });
    _pictureImage.Transform.SetOffsetMax({ -Padding, -Padding });
    // The inner corner follows the card's: a card radius of 16 gives 10, and one below the padding
    // of 6 gives 0 instead of a negative radius.
    _pictureImage.CornerRadius = std::max(0.f, look.Radius.Card - Padding);
    _pictureImage.PreserveAspect = true;
    _pictureImage.SetActive(false);

    // Shown when the picture cannot be loaded.
    _placeholder.Transform.Stretch();
    _placeholder.Text = Platform::Text::IconGlyph("broken_image");
    _placeholder.Style.Font = "icons";
    _placeholder.Style.Size = look.Type.Icon * 1.5f;
    _placeholder.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _placeholder.Style.Wrap = Platform::Text::Overflow::Overflow;
    _placeholder.Color = look.Color.Divider;
    _placeholder.SetActive(false);

    _newBadge.Transform.AnchorMin = _newBadge.Transform.AnchorMax = { 1, 1 };
    _newBadge.Transform.Pivot = { 1, 1 };
    _newBadge.Transform.AnchoredPosition = { -Padding - 2, -Padding - 2 };
    _newBadge.Transform.SizeDelta = { 44, BadgeHeight };
    _newBadge.CornerRadius = BadgeHeight / 2;
    _newBadge.Color = look.Color.Accent;
    auto& badgeText = _newBadge.AddChild<Label>("NewBadgeText");
    badgeText.Transform.Stretch();
    badgeText.LocalizedTerm = "New_badge";
    badgeText.Localization = &dependencies.Localization;
    badgeText.Style.Font = "bold";
    badgeText.Style.Size = look.Type.Caption - 1;
    badgeText.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    badgeText.Style.Wrap = Platform::Text::Overflow::Ellipsis;
    badgeText.Color = look.Color.OnPrimary;
    _newBadge.SetActive(false);

    _activityIndicator.Target().Color = look.Color.Primary;
    _random.seed(1);
}

PictureCellItem::~PictureCellItem()
{
    // Both hold callbacks that capture this, so they are ended before the members go.
    _previewLoad.Dispose();
    _disposable.Clear();
}

void PictureCellItem::Init(const Model::Picture& picture, DelayImageLoad delay, OnSelected onSelected,
    Platform::Core::Color outlineColor, ReleaseOnRecycle release, NewBadge badge)
{
    Outline = Image::OutlineEffect { outlineColor, OutlineWidth };
    _releasePictureOnDisable = release;
    // The cell may still be bound to another picture. Its event handler and load must end before
    // _picture changes, or a late preview would appear on the new card.
    _disposable.Clear();
    _previewLoad.Dispose();
    _picture = picture;
    _onSelected = std::move(onSelected);
    Interactable = true;
    Color = _dependencies.Look.Color.Surface;
    _pictureImage.SetActive(true);

    const auto& fresh = _dependencies.Content.NewContentCategory().Pictures;
    // The badge is decided once here; a later change to the new-content category shows only at the
    // next Init.
    const bool isNew = std::ranges::any_of(fresh, [&](const Model::Picture& p) { return p.Id == picture.Id; });
    _newBadge.SetActive(badge == NewBadge::WhenNew && isNew);
    SetActive(true);

    // The handler only arms a counter: set to 1, it falls to 0 in the next Update, and the Update
    // after that reloads and leaves it at -1.
    _disposable += _dependencies.Events.Receive<Model::Events::PicturePreviewChangedEvent>().Subscribe(
        [this](const Model::Events::PicturePreviewChangedEvent& event) {
            if (_picture && event.Picture.Id == _picture->Id)
                _framesUntilReload = 1;
        });
    // Seeding from the id makes the first delay drawn for a picture the same each time it is
    // bound.
    _random.seed(static_cast<unsigned>(picture.Id) + 1);
    ReloadPreview(delay);
}

void PictureCellItem::Init()
{
    SetActive(false);
    _activityIndicator.StopActivity();
    _disposable.Clear();
    _previewLoad.Dispose();
    _framesUntilLoad = _framesUntilReload = -1;
    _picture.reset();
    _onSelected = nullptr;
    Interactable = false;
    _pictureImage.SetActive(false);
    _newBadge.SetActive(false);
}

void PictureCellItem::ReloadPreview(DelayImageLoad delay)
{
    if (!_picture)
        return;
    _previewLoad.Dispose();
    _pictureImage.Sprite = nullptr;
    _placeholder.SetActive(false);
    _activityIndicator.StartActivity();
    _framesUntilLoad = 0;
    // Both ends of the range are included, so a delayed load may still draw 0 and start at once; a
    // draw of 3 starts it in the third Update.
    if (delay == DelayImageLoad::Yes)
        _framesUntilLoad = std::uniform_int_distribution<int>(0, MaxDelayFrames)(_random);
    if (_framesUntilLoad == 0)
        StartLoad();
}

// Needs a bound picture, since _picture is dereferenced unchecked; ReloadPreview and Update both
// test it before calling.
void PictureCellItem::StartLoad()
{
    _framesUntilLoad = -1;
    const auto pictureId = _picture->Id;
    _previewLoad = _dependencies.Textures.GetPicturePreview(*_picture).Subscribe(
        [this](const Services::TexturePtr& texture) { ShowTexture(texture); },
        [this, pictureId](const Platform::Rx::Error& error) {
            Platform::Core::Log::Error(Platform::Core::Format("Error during preview image \"{0}\" load: {1}", pictureId,
                Services::TextureLoadErrorOf(error).Message));
            ShowFailure();
        });
}

void PictureCellItem::ShowTexture(const Services::TexturePtr& texture)
{
    if (texture) {
        // Clamping keeps filtering at one edge from picking up texels of the opposite edge.
        texture->SetWrap(Platform::Gfx::WrapMode::Clamp);
        // Only the GPU draws a thumbnail: the cached texture keeps no CPU copy.
        texture->ReleaseCpuCopy();
    }
    _activityIndicator.StopActivity();
    _pictureImage.Sprite = texture;
    MarkDirty();
}

void PictureCellItem::ShowFailure()
{
    // A broken or missing file leaves a quiet placeholder rather than a spinner turning for ever.
    _activityIndicator.StopActivity();
    _pictureImage.Sprite = nullptr;
    _placeholder.SetActive(true);
}

void PictureCellItem::OnRecycled()
{
    _activityIndicator.StopActivity();
    _previewLoad.Dispose();
    _framesUntilLoad = _framesUntilReload = -1;
    // The picture is the key to its cache entry, so the entry goes first and _picture last. With
    // ReleaseOnRecycle::No the picture and sprite stay, and the cell can be refreshed without a
    // new Init.
    if (_releasePictureOnDisable == ReleaseOnRecycle::Yes && _picture) {
        _dependencies.Textures.RemovePreviewTextureFromCache(*_picture);
        _pictureImage.Sprite = nullptr;
        _picture.reset();
    }
}

void PictureCellItem::Update(double deltaSeconds)
{
    Button::Update(deltaSeconds);
    if (!_picture)
        return;
    if (_framesUntilReload >= 0 && _framesUntilReload-- == 0)
        ReloadPreview(DelayImageLoad::No);
    if (_framesUntilLoad > 0 && --_framesUntilLoad == 0)
        StartLoad();
    // The count is not reset by Init, so the first renewal for a new picture may come after fewer
    // than CacheRenewalFrames updates.
    if (++_framesSinceCacheRenewal >= CacheRenewalFrames) {
        _framesSinceCacheRenewal = 0;
        _dependencies.Textures.UpdatePicturePreviewCacheEntry(*_picture);
    }
}

void PictureCellItem::Clicked()
{
    if (_picture && _onSelected)
        _onSelected();
}

} // namespace Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews
