/*
 * Binds a picture to a grid card, loads its preview and passes taps on with the picture. Both Init
 * forms, ReloadPreview and Release dispose _previewLoad before changing what is shown, so a result
 * for earlier content cannot reach the thumbnail. ShowTexture is the one place that sets the
 * sprite, and it hides the thumbnail while there is none. Update performs the reload that
 * _reloadPending asks for and renews the cache entry while a picture is bound.
 */
#include "screens/picture_grid/PictureGridCellView.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"

#include <exception>

namespace Game::Src::UI::Windows {

namespace {

// Canvas units between the card's edge and its thumbnail.
constexpr float ThumbnailPadding = 6;

// The error's text can only be reached by rethrowing it. A null error, or one not derived from
// std::exception, ends as "unknown error".
std::string Describe(const Platform::Rx::Error& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

} // namespace

PictureGridCellView::PictureGridCellView(Services::ITexturesLoadService& textures, const Theme& look)
    : Button("PictureCard")
    , _textures(textures)
    , _thumbnail(AddChild<Platform::Ui::Image>("Thumbnail"))
{
    Color = look.Color.Surface;
    CornerRadius = look.Radius.Card;
    _thumbnail.Transform.Stretch();
    _thumbnail.Transform.SetOffsetMin({ ThumbnailPadding, ThumbnailPadding });
    _thumbnail.Transform.SetOffsetMax({ -ThumbnailPadding, -ThumbnailPadding });
    _thumbnail.CornerRadius = std::max(0.f, look.Radius.Card - ThumbnailPadding);
    _thumbnail.PreserveAspect = true;
    _thumbnail.SetActive(false);
}

void PictureGridCellView::Init(const Model::Picture& picture, OnSelected onSelected)
{
    _previewLoad.Dispose();
    _picture = picture;
    _onSelected = std::move(onSelected);
    _reloadPending = false;
    Interactable = true;
    SetActive(true);
    ReloadPreview();
}

void PictureGridCellView::Init()
{
    _previewLoad.Dispose();
    _picture.reset();
    _onSelected = nullptr;
    _reloadPending = false;
    Interactable = false;
    ShowTexture(nullptr);
    SetActive(false);
}

void PictureGridCellView::ReloadPreview()
{
    _reloadPending = false;
    if (!_picture)
        return;
    _previewLoad.Dispose();
    // Hides the old preview; a failed load is only logged, so the thumbnail then stays hidden.
    ShowTexture(nullptr);
    const auto pictureId = _picture->Id;
    _previewLoad = _textures.GetPicturePreview(*_picture).Subscribe(
        [this](const Services::TexturePtr& texture) { ShowTexture(texture); },
        [pictureId](const Platform::Rx::Error& error) {
            Platform::Core::Log::Error(
                Platform::Core::Format("Error during preview image \"{0}\" load: {1}", pictureId, Describe(error)));
        });
}

void PictureGridCellView::Release()
{
    _previewLoad.Dispose();
    _reloadPending = false;
    ShowTexture(nullptr);
    // The cache entry is looked up by the picture, so it is removed before _picture is reset; a
    // second Release finds no picture and skips this.
    if (_picture)
        _textures.RemovePreviewTextureFromCache(*_picture);
    _picture.reset();
}

void PictureGridCellView::ShowTexture(const Services::TexturePtr& texture)
{
    if (texture)
        texture->SetWrap(Platform::Gfx::WrapMode::Clamp);
    _thumbnail.Sprite = texture;
    _thumbnail.SetActive(texture != nullptr);
}

void PictureGridCellView::Update(double deltaSeconds)
{
    Button::Update(deltaSeconds);
    if (!_picture)
        return;
    if (_reloadPending)
        ReloadPreview();
    if (++_framesSinceCacheRenewal >= CacheRenewalFrames) {
        _framesSinceCacheRenewal = 0;
        _textures.UpdatePicturePreviewCacheEntry(*_picture);
    }
}

void PictureGridCellView::Clicked()
{
    if (_picture && _onSelected)
        _onSelected(*_picture);
}

} // namespace Game::Src::UI::Windows
