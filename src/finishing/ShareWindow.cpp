/*
 * Shows the finished picture and carries out sharing, printing and saving the filter choice. Init
 * must come before use: it stores the textures, the work and the callback, and connects the
 * buttons. A share runs as a small state machine that ShareImage starts and Update drives, with
 * _isSharing locking Share and Print meanwhile; printing runs to its end within one call. Done
 * writes the filtered preview first and changes the work only if that succeeded, then calls the
 * finish callback either way.
 */
#include "finishing/ShareWindow.h"

#include "content/model/events/PicturePreviewChangedEvent.h"
#include "finishing/FinishingLayout.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

#include <algorithm>

namespace Game::Src::UI::Windows::Sharing {

namespace Log = Platform::Core::Log;
namespace Look = ColoringBook::Filters::FinishingLayout;

namespace {

constexpr const char* LogPrefix = "<color=#F0E68C>Share</color> - ";

} // namespace

ShareWindow::ShareWindow(const UI::WindowContext& context, FinishingServices& services)
    : AnimatedWindow("ShareWindow", context)
    , _services(services)
    , _closeButton(Look::AddBar(*this, services.Theme, services.Texts, "Share", "arrow_back"))
    , _sharingPreviewImage(Look::AddPicture(*this, services.Theme))
    , _buttonShare(Look::AddButton(*this, services.Theme, services.Texts, "Share", "share", Look::ButtonKind::Primary))
    , _buttonPrint(
          Look::AddButton(*this, services.Theme, services.Texts, "Print", "print", Look::ButtonKind::Secondary))
    , _buttonDone(Look::AddButton(*this, services.Theme, services.Texts, "Done", "check", Look::ButtonKind::Secondary))
{
    Transform.Stretch();
    Look::AddBackground(*this, services.Theme);
}

std::filesystem::path ShareWindow::ImageToSharePath(const std::string& dataFolder)
{
    return std::filesystem::path(dataFolder) / ShareFileName;
}

// Call this once per window: a second call would add another set of button subscriptions beside
// the first. The full-size texture is the one shown, shared and printed; the preview texture is
// used only when Done saves it.
void ShareWindow::Init(Platform::Gfx::TexturePtr fullSizeTexture, Platform::Gfx::TexturePtr previewTexture,
    Src::Model::UserImagePtr userImage, ColoringBook::Filters::ImageFilterPtr filterUsed,
    std::function<void()> onFinished)
{
    _finalTextureToShare = std::move(fullSizeTexture);
    _previewTexture = std::move(previewTexture);
    _userImage = std::move(userImage);
    _filterUsed = std::move(filterUsed);
    _onFinished = std::move(onFinished);
    _sharingPreviewImage.Texture = _finalTextureToShare;
    _sharingPreviewImage.MarkDirty();

    _disposables += _buttonShare.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (!PassesDoubleTapGuard())
            return;
        auto& data = _services.SharedEvent.GetReusableDictionary();
        data["picture_id"] = static_cast<std::int64_t>(_userImage ? _userImage->id : 0);
        // Published at the tap, before anything is written, so a share that fails later is counted
        // too. A picture without a work is reported with id 0.
        _services.SharedEvent.Publish(*this, &data);
        ShareImage();
    });
    _disposables += _buttonPrint.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (PassesDoubleTapGuard())
            PrintImage();
    });
    // Only Share and Print are locked; Done and the close button keep working while a share is
    // under way.
    _disposables += _isSharing.AsObservable().Subscribe([this](const bool& sharing) {
        for (auto* button : { &_buttonShare, &_buttonPrint }) {
            button->Interactable = !sharing;
            button->Alpha = sharing ? 0.5f : 1.f;
            button->MarkDirty();
        }
    });
    // Kept out of _disposables so that the first accepted tap can end this one subscription, and
    // further taps during the closing animation do not call Close again.
    _closeClick = _closeButton.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (!PassesDoubleTapGuard())
            return;
        _closeClick.Dispose();
        Close();
    });
    _disposables += _buttonDone.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (PassesDoubleTapGuard())
            OnDone();
    });
}

// An unchanged filter means nothing to save, and the work keeps its preview and its finished flag
// as they are. A failed save shows a message but does not hold the user here.
void ShareWindow::OnDone()
{
    if (_userImage && _filterUsed && _filterUsed->Id != _userImage->filterId) {
        // Only what is on disk is recorded: a preview that could not be written leaves the work as it was.
        if (SavePreview()) {
            _userImage->filterId = _filterUsed->Id;
            _userImage->isFinished = true;
            const auto picture = _services.Content.GetPicture(_userImage->id);
            _services.UserImages.UpdateLastOpenTimestamp(_userImage);
            // SavePreview has already dropped the cached previews, so a listener that reloads on
            // this event gets the new file rather than the old picture.
            _services.Events.Publish(Src::Model::Events::PicturePreviewChangedEvent { {}, picture });
        } else {
            Toast("Failed_to_save_picture");
        }
    }
    // The callback may destroy this window and the member with it; the local copy keeps the
    // function alive until it returns.
    if (auto onFinished = _onFinished)
        onFinished();
}

// Needs a non-null _userImage, which OnDone checks before calling. False means that the work must
// not be changed.
bool ShareWindow::SavePreview()
{
    if (!_previewTexture)
        return false;
    const auto path = _userImage->PreviewTexturePath(_services.DataFolder);
    auto saved = _services.TexturesLoadService.SaveTexture(_previewTexture, path);
    if (!saved) {
        Log::Error(std::string(LogPrefix) + "the filtered preview was not saved: " + saved.GetError().Message);
        return false;
    }
    // The preview is cached by path and also by picture. Both entries go, and only after the
    // write, since a reload before it would cache the old file again.
    _services.TexturesLoadService.RemoveFromCache(path);
    _services.TexturesLoadService.RemovePreviewTextureFromCache(_services.Content.GetPicture(_userImage->id));
    return true;
}

// Only marks the share as started; Update does the work. A call during a running share is ignored,
// so it cannot restart the steps.
void ShareWindow::ShareImage()
{
    if (_isSharing.CurrentValue())
        return;
    _isSharing.SetCurrentValue(true);
    _step = Step::Write;
}

void ShareWindow::CreateImageToShare(const std::filesystem::path& path)
{
    // Cleared first so that each early return below, including the one for a missing texture,
    // leaves it false for PerformShare.
    _written = false;
    if (!_finalTextureToShare)
        return;
    auto encoded = Platform::Image::EncodePng(_finalTextureToShare->ToImage());
    if (!encoded) {
        Log::Error(std::string(LogPrefix) + "cannot encode the picture: " + encoded.GetError().Message);
        return;
    }
    auto written = Platform::Storage::WriteFileAtomic(path, *encoded);
    if (!written) {
        Log::Error(std::string(LogPrefix) + "cannot write " + path.string() + ": " + written.GetError().Message);
        return;
    }
    _written = true;
}

void ShareWindow::PerformShare(const std::filesystem::path& path)
{
    // A failed write must not hand over the file of an earlier share (another picture).
    if (!_written) {
        Toast("Failed_to_share");
        return;
    }
    auto shared = _services.Share.Share(path, ShareSubject);
    if (!shared) {
        Log::Error(std::string(LogPrefix) + "the picture was not shared: " + shared.GetError().Message);
        Toast("Failed_to_share");
        return;
    }
    Toast("Saved_to", shared->string());
}

// Uses a file of its own, so it does not overwrite the image of a share. It is refused while a
// share is under way but does not set _isSharing itself.
void ShareWindow::PrintImage()
{
    if (!_finalTextureToShare || _isSharing.CurrentValue())
        return;
    const auto path = std::filesystem::path(_services.DataFolder) / PrintFileName;
    auto page = Platform::Services::WritePdfPage(_finalTextureToShare->ToImage(), _services.Paper, path);
    if (!page) {
        Log::Error(std::string(LogPrefix) + "cannot make the print page: " + page.GetError().Message);
        Toast("Failed_to_share");
        return;
    }
    auto shared = _services.Share.Share(path, ShareSubject);
    if (!shared) {
        Log::Error(std::string(LogPrefix) + "the print page was not shared: " + shared.GetError().Message);
        Toast("Failed_to_share");
        return;
    }
    Toast("Print_page_saved_to", shared->string());
}

void ShareWindow::Toast(const std::string& term, const std::string& detail)
{
    if (_services.ShowToast)
        _services.ShowToast(Platform::Core::Format(_services.Texts.Translate(term), detail));
}

// Measured on _time, which advances only in Update, so the guard follows the window's frame time
// and not the wall clock.
bool ShareWindow::PassesDoubleTapGuard()
{
    return _doubleTapGuard.Pass(_time);
}

void ShareWindow::Update(double deltaSeconds)
{
    AnimatedWindow::Update(deltaSeconds);
    _time += deltaSeconds;
    // Sharing spreads over frames: write the file, let a frame pass, then hand it over.
    const auto path = ImageToSharePath(_services.DataFolder);
    // Hand is tested before Write so that one call never does both. After a tap, the first Update
    // writes the file and sets Hand; the second hands it over, returns to Idle and unlocks the
    // buttons. A failed write takes the same path, so the buttons come back then too.
    if (_step == Step::Hand) {
        _step = Step::Idle;
        PerformShare(path);
        _isSharing.SetCurrentValue(false);
    } else if (_step == Step::Write) {
        CreateImageToShare(path);
        _step = Step::Hand;
    }
    // The stored size starts at -1, -1, which no real size equals, so the first Update lays the
    // window out.
    if (Size() != _laidOutSize)
        LayOut();
}

void ShareWindow::LayOut()
{
    _laidOutSize = Size();
    const auto& space = _services.Theme.Space;
    const float buttons = 3 * space.ButtonHeight + 2 * space.Small + 2 * space.Medium;
    const float top = space.BarHeight + space.Medium;
    // The picture is as wide as the window allows unless the buttons need the height. With a bar
    // of 120, buttons of 100, Small 10 and Medium 20, buttons is 360 and top is 140. A 1080x1920
    // window then gives min(1040, 1400) = 1040, and a 1080x600 one gives min(1040, 80) = 80. The
    // lower limit of 0 keeps a very short window from yielding a negative side.
    const float side
        = std::max(0.f, std::min(_laidOutSize.x - 2 * space.Medium, _laidOutSize.y - top - buttons - space.Medium));
    Look::PlaceSquare(*_sharingPreviewImage.Parent(), top, side);
    float row = top + side + space.Medium;
    for (auto* button : { &_buttonShare, &_buttonPrint, &_buttonDone }) {
        Look::PlaceRow(*button, row, space.ButtonHeight, space.Large);
        row += space.ButtonHeight + space.Small;
    }
    MarkDirty();
}

} // namespace Game::Src::UI::Windows::Sharing
