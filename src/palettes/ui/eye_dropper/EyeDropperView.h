#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "palettes/ui/eye_dropper/EyeDropperModel.h"
#include "platform/rx/Subscription.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>

namespace Game::Src::Palettes::UI {

// The eye dropper's magnifier: a ring centred on the sample point, its upper half the sampled
// colours (main to secondary, left to right), its lower half the tool's current ones. Shown while
// the dropper runs over the picture, with a short pop in and out.
class EyeDropperView : public Platform::Ui::Image {
public:
    struct Dependencies {
        EyeDropperModel& Model;
        ColoringBook::Model::SelectedColoringToolModel& ColoringToolModel;
        Platform::Tween::TweenManager& Tweens;
        // Screen pixels (top-left origin) to the canvas units of this view's parent.
        std::function<Platform::Core::Vector2(Platform::Core::Vector2)> ScreenToCanvas;
        float Diameter = 112; // canvas units
    };

    explicit EyeDropperView(Dependencies dependencies);
    ~EyeDropperView() override;

    void Show();
    void Hide();
    bool IsShown() const { return _shown; }
    void Draw(Platform::Ui::UiRenderer& renderer) const override;

    // The four colours the ring shows, in the material's property names' order.
    struct Colors {
        Platform::Core::Color New, NewSecondary, Old, OldSecondary;
    };
    const Colors& Shown() const { return _colors; }

private:
    void ApplyVisibility();

    Dependencies _d;
    Colors _colors;
    bool _shown = false;
    Platform::Tween::Tween _animation;
    mutable std::shared_ptr<Platform::Gfx::Material> _material;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::Palettes::UI
