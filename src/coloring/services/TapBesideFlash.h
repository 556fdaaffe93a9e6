#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "shell/ui/theme/Theme.h"

namespace Game::Src::ColoringBook::Services {

// A ring that pops where a tap landed beside the picture, so the user sees the tap was taken and that
// only the picture colours.
class TapBesideFlash : public Platform::Ui::Image {
public:
    TapBesideFlash(Platform::Tween::TweenManager& tweens, const Game::Src::UI::Theme& theme);

    // At a point in canvas units from the bottom-left.
    void FlashAt(Platform::Core::Vector2 canvasPoint);

private:
    Platform::Tween::TweenManager& _tweens;
    Platform::Tween::Tween _animation;
};

} // namespace Game::Src::ColoringBook::Services
