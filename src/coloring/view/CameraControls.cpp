/*
 * Works out how large the orthographic view must be for this screen, and from that the limits
 * within which the user may pan and zoom. SetupCameraDefaultSize has to run before Init, because
 * it stores the reference size and the zoomed-out corners that later steps scale from. After Init,
 * a change of orthographic size is noticed once per frame in OnFrame, while banner changes and
 * window resizes apply at once; all three end in ApplyZoomBounds. That method recomputes from the
 * stored corners rather than from the current limits, so repeated calls do not add up.
 */
#include "coloring/view/CameraControls.h"

#include <algorithm>

namespace Game::Src::ColoringBook {

using Model::ToolType;
using Platform::Core::Vector2;

CameraControls::CameraControls(Dependencies d)
    : _inputController(d.InputController)
    , _coloringBookCamera(d.ColoringBookCamera)
    , _coloringTool(d.ColoringTool)
    , _currentCameraZoom(d.CurrentCameraZoom)
    , _referenceCameraZoom(d.ReferenceCameraZoom)
    , _customAdBannerDisplayed(d.CustomAdBannerDisplayed)
    , _isLoadingGame(d.IsLoadingGame)
    , _isQuittingGame(d.IsQuittingGame)
    , _isSharingPicture(d.IsSharingPicture)
    , _isEyeDropping(std::move(d.IsEyeDropping))
    , _isTablet(d.IsTablet)
    , _frames(d.Frames)
    , _scene(d.Scene)
{
}

void CameraControls::SetupCameraDefaultSize()
{
    // Every game starts from the scene's own corners, so limits never drift from one game to the next.
    Vector2 boundaryMin = _scene.BoundaryMin;
    Vector2 boundaryMax = _scene.BoundaryMax;
    const bool tablet = IsTablet();
    if (tablet) {
        boundaryMin.y += TabletBoundaryRaise;
        boundaryMax.y += TabletBoundaryRaise;
    }
    const float size = FitSize();

    _inputController.StopScrolling();
    _coloringBookCamera.SetPosition(_scene.CameraPosition);
    _inputController.SetCamZoomMax(size);
    // Taking the smaller value keeps the zoom-in limit from passing the zoom-out limit on a screen
    // whose fit is very small.
    _inputController.SetCamZoomMin(std::min(_scene.SmallestZoomSize, size));
    _coloringBookCamera.SetOrthographicSize(size);
    _referenceCameraZoom.SetCurrentValue(size);
    _currentCameraZoom.SetCurrentValue(size);
    _inputController.SetBoundary(boundaryMin, boundaryMax);

    _withoutBannerMin = boundaryMin;
    // Tablets show no banner over the picture: their with-banner minimum is the plain one.
    _withBannerMin = tablet ? boundaryMin : Vector2 { boundaryMin.x, boundaryMin.y - BannerBoundaryDrop };
    _zoomedOutMaxBounds = boundaryMax;
    _zoomedOutMinBounds = boundaryMin;
    // Subscribed last, because ApplyBanner chooses between the two minimums stored above. It is
    // held outside _disposables, so the Clear in Init does not drop it.
    _bannerSubscription = _customAdBannerDisplayed.Subscribe([this](const bool& displayed) { ApplyBanner(displayed); });
}

float CameraControls::FitSize()
{
    const float baseSize = IsTablet() ? TabletBaseSize : PhoneBaseSize;
    // Portrait screens fit the picture's width; wide, square and landscape windows fit its height
    // with room for the bars above and below, so the whole picture shows and zooming out stops there.
    const float widthFit = baseSize / (_coloringBookCamera.Aspect() / ReferenceAspect);
    // With the default scene this is 10.24 + 5 = 15.24. A 9:16 phone has a width fit of 18, which
    // wins; a square window has 18 * 0.5625 = 10.125, so the height fit wins.
    const float heightFit = _scene.PictureSide * 0.5f + (TopOffset + BottomOffset) * 0.5f;
    return std::max(widthFit, heightFit);
}

void CameraControls::RefitToScreen()
{
    const float reference = _referenceCameraZoom.CurrentValue();
    // The ratio must be read before the reference is replaced below. A size of 9 against a
    // reference of 18 gives 0.5, so a new fit of 15.24 leads to a size of 7.62.
    const float zoom = reference > 0.f ? _coloringBookCamera.OrthographicSize() / reference : 1.f;
    const float size = FitSize();
    const float smallest = std::min(_scene.SmallestZoomSize, size);
    _inputController.SetCamZoomMax(size);
    _inputController.SetCamZoomMin(smallest);
    _referenceCameraZoom.SetCurrentValue(size);
    _coloringBookCamera.SetOrthographicSize(std::clamp(size * zoom, smallest, size));
    if (_initialised)
        ApplyZoomBounds();
    _inputController.ClampToBounds();
}

void CameraControls::ApplyBanner(bool displayed)
{
    _bannerDisplayed = displayed;
    _zoomedOutMinBounds = displayed ? _withBannerMin : _withoutBannerMin;
    _inputController.SetBoundary(_zoomedOutMinBounds, _inputController.BoundaryMax());
    // Zoomed in, the limits narrowed by the zoom follow the new minimum at once.
    if (_initialised)
        ApplyZoomBounds();
}

void CameraControls::Init()
{
    // Init may run again for another game; without this each rule would be subscribed twice.
    _disposables.Clear();
    _initialised = true;
    // No real size is negative, so the first OnFrame publishes the zoom and applies the limits
    // even if the camera has not changed.
    _lastSize = -1.f;
    _disposables += _frames.EveryUpdate([this] { OnFrame(); });

    auto dragRule = [this] {
        const bool painting = Game::Src::Common::Extensions::IsBrush(_coloringTool.Tool.CurrentValue());
        _inputController.SetOneFingerDragEnabled(!painting && !_coloringTool.BatchColoring.CurrentValue());
    };
    _disposables += _coloringTool.Tool.Subscribe([dragRule](const ToolType&) { dragRule(); });
    _disposables += _coloringTool.BatchColoring.AsObservable().Subscribe([dragRule](const bool&) { dragRule(); });

    struct InputState {
        bool Loading = false, Quitting = false, Sharing = false, EyeDropping = false;
    };
    // The four callbacks share these flags and each recomputes from all of them, so the end of
    // loading cannot enable input while sharing is still on.
    auto state = std::make_shared<InputState>();
    auto inputRule = [this, state] {
        _inputController.SetInputEnabled(!state->Loading && !state->Quitting && !state->Sharing && !state->EyeDropping);
    };
    _disposables += _isLoadingGame.Subscribe([state, inputRule](const bool& v) {
        state->Loading = v;
        inputRule();
    });
    _disposables += _isQuittingGame.Subscribe([state, inputRule](const bool& v) {
        state->Quitting = v;
        inputRule();
    });
    _disposables += _isSharingPicture.Subscribe([state, inputRule](const bool& v) {
        state->Sharing = v;
        inputRule();
    });
    _disposables += _isEyeDropping.Subscribe([this, state, inputRule](const bool& v) {
        if (v && !state->EyeDropping)
            _inputController.StopScrolling();
        state->EyeDropping = v;
        inputRule();
    });
}

void CameraControls::OnFrame()
{
    const float size = _coloringBookCamera.OrthographicSize();
    if (size == _lastSize)
        return;
    _lastSize = size;
    _currentCameraZoom.SetCurrentValue(size);
    ApplyZoomBounds();
}

void CameraControls::ApplyZoomBounds()
{
    // At r = 1 the stored corners come back unchanged; a smaller r pulls the bottom and top
    // inwards. On a phone with the default scene, r = 0.5 and no banner, the bottom is -18 + 8 - 4
    // = -14 and the top 18 - 2 + 1 = 17. With the banner the bottom is -24.75 + 15 - 7.5 = -17.25.
    const float size = _coloringBookCamera.OrthographicSize();
    const float reference = _referenceCameraZoom.CurrentValue();
    const float r = reference > 0.f ? size / reference : 1.f;
    float bottom = BottomOffset;
    if (!IsTablet() && _bannerDisplayed)
        bottom += BannerBottomOffset;
    _inputController.SetBoundary({ _zoomedOutMinBounds.x, _zoomedOutMinBounds.y + bottom - r * bottom },
        { _zoomedOutMaxBounds.x - HorizontalOffset + r * HorizontalOffset,
            _zoomedOutMaxBounds.y - TopOffset + r * TopOffset });
}

} // namespace Game::Src::ColoringBook
