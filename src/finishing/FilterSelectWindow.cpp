/*
 * Lets the user try filters on a finished picture and carries the chosen result to the share
 * window. Init starts a short timer, after which the work's textures are loaded, prepared and
 * rendered with the initial filter; only then does the continue button become usable. Each later
 * filter change renders again and publishes the filter to the shared model, which the list's cells
 * follow. Closing stops the timer and the load, then drops the textures after a delay.
 */
#include "finishing/FilterSelectWindow.h"

#include "finishing/FinishingLayout.h"
#include "finishing/ShareWindow.h"
#include "platform/core/Log.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/rx/Operators.h"
#include "shell/ui/navigation/NavigationController.h"

#include <algorithm>

namespace Game::Src::ColoringBook::Filters {

namespace Log = Platform::Core::Log;
using Platform::Gfx::TexturePtr;

namespace {

constexpr float ListHeight = 112;

// Drops the work's textures from the texture cache, so the next finishing reads them fresh.
void RemoveWorkFromCache(Src::Services::ITexturesLoadService& service, const Src::Model::Picture& picture,
    const Src::Model::UserImagePtr& userImage)
{
    service.RemovePaintingTexturesFromCache(picture);
    if (userImage)
        service.RemoveUserTexturesFromCache(*userImage);
}

} // namespace

FilterSelectWindow::FilterSelectWindow(const UI::WindowContext& context, FinishingServices& services)
    : AnimatedWindow("FilterSelectWindow", context)
    , _services(services)
    , _closeButton(FinishingLayout::AddBar(*this, services.Theme, services.Texts, "Filters", "close"))
    , _previewImage(FinishingLayout::AddPicture(*this, services.Theme))
    , _filtersList(AddChild<FiltersListView>(context.Tweens, services.Filters, services.Theme, services.Texts))
    , _continueButton(FinishingLayout::AddButton(
          *this, services.Theme, services.Texts, "Continue", "", FinishingLayout::ButtonKind::Primary))
    , _activityIndicator(AddChild<UI::Common::ActivityIndicator>(context.Tweens, 48.f))
    , _loader({ services.TexturesLoadService, services.TexturesModel, services.Content, services.AssetFolder,
          services.DataFolder })
{
    Transform.Stretch();
    FinishingLayout::AddBackground(*this, services.Theme);
}

// The loader's callbacks capture this, so the load is cancelled first. The delayed cleanup runs
// when the window is gone; it therefore captures the picture and user image by value and touches
// no member. The texture service is held by reference and must outlive the delay.
FilterSelectWindow::~FilterSelectWindow()
{
    _loader.Cancel();
    if (_clearTexturesAfterClosing && _userImage && _services.RunLater) {
        auto& service = _services.TexturesLoadService;
        _services.RunLater(CleanupDelaySeconds,
            [&service, picture = _services.Content.GetPicture(_userImage->id), userImage = _userImage] {
                RemoveWorkFromCache(service, picture, userImage);
            });
    }
}

void FilterSelectWindow::Init(
    Src::Model::UserImagePtr userImage, bool clearTexturesAfterClosing, std::function<void()> onFinished)
{
    _userImage = std::move(userImage);
    _clearTexturesAfterClosing = clearTexturesAfterClosing;
    // Ties the button and the spinner to one flag, so the button is enabled exactly when the
    // spinner is told to stop.
    _disposables += _isReady.AsObservable().Subscribe([this](const bool& ready) {
        _continueButton.Interactable = ready;
        _continueButton.Alpha = ready ? 1.f : 0.5f;
        _continueButton.MarkDirty();
        if (ready)
            _activityIndicator.StopActivity();
        else
            _activityIndicator.StartActivity();
    });
    const ImageFilterPtr initialFilter = _services.Filters.GetFilterWithId(_userImage ? _userImage->filterId : "");
    _filtersList.SelectFilter(initialFilter);
    ReloadContinueButtonState(initialFilter, onFinished);
    _disposables += _filtersList.OnFilterChanged().Subscribe([this, onFinished](const ImageFilterPtr& filter) {
        RenderFullSizeImage(filter);
        // Rendering comes first because it may update _lastUsedFilter. The new filter is passed on
        // only while nothing has been rendered yet.
        ReloadContinueButtonState(_lastUsedFilter ? _lastUsedFilter : filter, onFinished);
    });
    // The first click that passes the guard closes; a refused one leaves the button working.
    _closeClick = _closeButton.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (!PassesDoubleTapGuard())
            return;
        _closeClick.Dispose();
        HandleClose();
    });
    // Kept in _request so that closing before the delay ends prevents the load from starting.
    _request = Platform::Rx::Timer(_services.Frames, RequestDelaySeconds)
                   .Subscribe([this, initialFilter](const std::int64_t&) { RequestSharingPreviewData(initialFilter); });
    _activityIndicator.StartActivity();
}

void FilterSelectWindow::RequestSharingPreviewData(const ImageFilterPtr& initialFilter)
{
    // Runs before the load: when clearing is enabled, this also evicts the work from the texture
    // cache, so the loader does not pick up entries from before.
    CleanupOldTextures();
    if (!_userImage)
        return;
    _loader.Load(
        *_userImage,
        [this, initialFilter](const FinalPictureSources& sources) {
            // The order matters: rendering refuses incomplete sources, so they are stored first,
            // and readiness is announced last so that the button is not enabled before the render
            // attempt.
            _sources = PrepareFinalPictureSources(sources);
            RenderFullSizeImage(initialFilter);
            _isReady.SetCurrentValue(true);
        },
        [this](const std::string& reason) {
            Log::Error("Failed to load textures for sharing: " + reason);
            if (_services.ShowToast)
                _services.ShowToast(_services.Texts.Translate(FailedToLoadTerm));
            HandleClose();
        });
}

// Renders the filter at full size and makes it current. It does nothing for a null filter, for the
// filter already shown, or before the sources are loaded, so list events that arrive early are
// harmless.
void FilterSelectWindow::RenderFullSizeImage(const ImageFilterPtr& filter)
{
    if (!filter || filter == _lastUsedFilter || !_sources.IsComplete())
        return;
    // Created on first use and kept for later filters until CleanupOldTextures releases it.
    if (!_fullSizeTarget)
        _fullSizeTarget = _services.TexturesModel.Device().CreateRenderTarget(FullSizeResolution, FullSizeResolution);
    auto rendered = RenderFinalPicture(
        _services.TexturesModel, _sources, *filter, FullSizeResolution, _lastFullSizeTexture, _fullSizeTarget);
    // A failed render leaves the previous picture, filter and selection together, so the ring does
    // not move to a filter that is not displayed.
    if (!rendered)
        return;
    ++_fullSizeRenders;
    _lastFullSizeTexture = rendered;
    _lastUsedFilter = filter;
    // Published after _lastUsedFilter is set: if a subscriber leads back here with the same
    // filter, the check at the top ends it.
    _services.Filters.SelectedFilter.SetCurrentValue(filter);
    _previewImage.Texture = _lastFullSizeTexture;
    _previewImage.MarkDirty();
}

// Makes the smaller picture for sharing, separately from the full-size target. A null filter gives
// a null texture, and the earlier preview is let go before the new one is rendered.
TexturePtr FilterSelectWindow::RenderPreviewImage(const ImageFilterPtr& filter)
{
    _lastPreviewTexture.reset();
    if (filter)
        _lastPreviewTexture = RenderFinalPicture(_services.TexturesModel, _sources, *filter, PreviewResolution);
    return _lastPreviewTexture;
}

void FilterSelectWindow::ReloadContinueButtonState(const ImageFilterPtr&, std::function<void()> onFinished)
{
    // Without this, every filter change would stack another click handler. The handler reads
    // _lastUsedFilter and _lastFullSizeTexture at click time, so it shares what was last rendered.
    _continueButtonDisposable.Clear();
    _continueButtonDisposable
        += _continueButton.OnClick().Subscribe([this, onFinished = std::move(onFinished)](const Platform::Rx::Unit&) {
               if (PassesDoubleTapGuard())
                   OpenShareWindow(onFinished);
           });
}

void FilterSelectWindow::OpenShareWindow(const std::function<void()>& onFinished)
{
    if (!NavigationController || !_lastUsedFilter || !_lastFullSizeTexture) {
        Log::Error("<color=#F0E68C>Image Filters</color> - nothing to share yet");
        return;
    }
    auto& share = NavigationController->PushWindow(
        std::make_unique<UI::Windows::Sharing::ShareWindow>(Context(), _services), true);
    share.Init(_lastFullSizeTexture, RenderPreviewImage(_lastUsedFilter), _userImage, _lastUsedFilter, onFinished);
}

void FilterSelectWindow::HandleClose()
{
    _request.Dispose();
    _loader.Cancel();
    // The window may be destroyed before the delay ends, so the task holds a handle and does
    // nothing once that yields null; the destructor schedules its own cache cleanup.
    if (_services.RunLater)
        _services.RunLater(CleanupDelaySeconds, [handle = Handle()] {
            if (auto* window = static_cast<FilterSelectWindow*>(handle.Get()))
                window->CleanupOldTextures();
        });
    // With no other window beneath, the whole root is closed instead of this window, provided the
    // owner supplied CloseRoot.
    if (CloseRoot && NavigationController && NavigationController->WindowsCount() <= 1) {
        CloseRoot();
        return;
    }
    Close();
}

void FilterSelectWindow::CleanupOldTextures()
{
    _lastFullSizeTexture.reset();
    if (_fullSizeTarget)
        _fullSizeTarget->Release();
    _fullSizeTarget.reset();
    _lastPreviewTexture.reset();
    _previewImage.Texture.reset();
    _previewImage.MarkDirty();
    if (_clearTexturesAfterClosing && _userImage)
        RemoveWorkFromCache(_services.TexturesLoadService, _services.Content.GetPicture(_userImage->id), _userImage);
}

bool FilterSelectWindow::PassesDoubleTapGuard()
{
    // Close and continue share this one guard. It is given the window's own clock, which advances
    // only in Update.
    return _doubleTapGuard.Pass(_time);
}

void FilterSelectWindow::Update(double deltaSeconds)
{
    AnimatedWindow::Update(deltaSeconds);
    _time += deltaSeconds;
    if (Size() != _laidOutSize)
        LayOut();
}

// Gives the picture the largest square that leaves room for the bar, list and button. With a bar
// of 100, Medium 20, Small 10 and a button of 60, bottom is 60 + 40 + 112 + 10 = 222. A 400 by 600
// window then gives min(360, 258) = 258: the picture starts at 120, the list at 398 and the button
// at 520, ending 20 above the edge. A window too small for all this gets side 0, not a negative
// one.
void FilterSelectWindow::LayOut()
{
    _laidOutSize = Size();
    const auto& space = _services.Theme.Space;
    const float bar = space.BarHeight;
    const float bottom = space.ButtonHeight + 2 * space.Medium + ListHeight + space.Small;
    const float side
        = std::max(0.f, std::min(_laidOutSize.x - 2 * space.Medium, _laidOutSize.y - bar - bottom - space.Medium));
    auto& frame = *_previewImage.Parent();
    const float top = bar + space.Medium;
    FinishingLayout::PlaceSquare(frame, top, side);
    _activityIndicator.Transform.AnchorMin = _activityIndicator.Transform.AnchorMax = { 0.5f, 1 };
    _activityIndicator.Transform.AnchoredPosition = { 0, -(top + side / 2) };
    FinishingLayout::PlaceRow(_filtersList, top + side + space.Medium, ListHeight, 0);
    FinishingLayout::PlaceRow(
        _continueButton, top + side + space.Medium + ListHeight + space.Small, space.ButtonHeight, space.Large);
    MarkDirty();
}

} // namespace Game::Src::ColoringBook::Filters
