/*
 * Sizes a cover picture to its parent while keeping its proportions. The first update picks the
 * controlling axis and sets the anchors; each update then refits, so the cover follows changes in
 * the parent's size.
 */
#include "shell/ui/navigation/FakeSplashScreen.h"

namespace Game::Src::UI {

FakeSplashScreen::FakeSplashScreen(Adaptation::UIAdaptorCondition& isAspectRationSquared, float aspectRatio)
    : Image("FakeSplashScreen")
    , _isAspectRationSquared(isAspectRationSquared)
    , _aspectRatio(aspectRatio > 0 ? aspectRatio : 1.f)
{
    RaycastTarget = true; // the cover also keeps taps off the menu under it
}

void FakeSplashScreen::Update(double)
{
    if (!_started)
        Start();
    Fit();
}

void FakeSplashScreen::Start()
{
    _started = true;
    _mode = _isAspectRationSquared.Validate(this) ? AspectMode::WidthControlsHeight : AspectMode::HeightControlsWidth;
    Transform.AnchoredPosition = { 0, 0 };
    Transform.Pivot = { .5f, .5f };
    // The anchors stretch along the controlling axis, which is why Fit leaves that delta at 0.
    if (_mode == AspectMode::HeightControlsWidth) {
        Transform.AnchorMin = { .5f, 0 };
        Transform.AnchorMax = { .5f, 1 };
    } else {
        Transform.AnchorMin = { 0, .5f };
        Transform.AnchorMax = { 1, .5f };
    }
}

void FakeSplashScreen::Fit()
{
    const auto parentSize = Parent() ? Parent()->Size() : Size();
    // With ratio 0.75, a 400 x 800 parent gives a width of 600 when height controls; a 900 x 1000
    // parent gives a height of 1200 when width controls.
    const Platform::Core::Vector2 sizeDelta = _mode == AspectMode::HeightControlsWidth
        ? Platform::Core::Vector2 { parentSize.y * _aspectRatio, 0 }
        : Platform::Core::Vector2 { 0, parentSize.x / _aspectRatio };
    // Avoids marking the view dirty on frames where nothing changed.
    if (Transform.SizeDelta == sizeDelta)
        return;
    Transform.SizeDelta = sizeDelta;
    MarkDirty();
}

} // namespace Game::Src::UI
