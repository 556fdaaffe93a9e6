#pragma once

#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/ui/theme/Theme.h"

#include <string>

namespace Game::Src::Palettes::UI {

// A small speech bubble above a control with one line of advice and a close button. Only the close
// button takes taps: the bubble never stands between a finger and the picture or the controls.
class HintBubble : public Platform::Ui::Image {
public:
    HintBubble(Platform::Tween::TweenManager& tweens, const Game::Src::UI::Theme& theme,
        const Platform::Text::Localization& localization, const std::string& term);

    // Pops in from nothing; Hide shrinks it away and deactivates it.
    void Show();
    void Hide();
    Platform::Ui::Button& CloseButton() { return *_close; }

private:
    Platform::Tween::TweenManager& _tweens;
    Platform::Ui::Button* _close = nullptr;
    Platform::Tween::Tween _animation;
};

} // namespace Game::Src::Palettes::UI
