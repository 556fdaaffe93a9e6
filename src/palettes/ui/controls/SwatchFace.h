#pragma once

#include "palettes/ui/controls/ControlsDesign.h"
#include "palettes/ui/controls/SwatchMaterials.h"
#include "platform/gfx/Texture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace Game::Src::Palettes::UI {

// The round face of a swatch with its shadow and selection dot: solid or gradient colours through
// the swatch materials, or a pattern icon; a selected face grows and pulses until deselected.
class SwatchFace : public Platform::Ui::View {
public:
    enum class Shadow { Shown, None };

    SwatchFace(Platform::Tween::TweenManager& tweens, const ControlsDesign& design, const SwatchMaterials& materials,
        Shadow shadow = Shadow::Shown);
    ~SwatchFace() override;

    // Colours as the swatch rules say (alpha taken as given); `animated` moves a gradient face.
    void ShowColors(Platform::Core::Color main, Platform::Core::Color secondary, bool animated,
        std::optional<Platform::Core::Color> outline);
    // A pattern: its icon on a disc of the pattern's colour.
    void ShowTexture(const Platform::Gfx::TexturePtr& icon, Platform::Core::Color color);
    void SetAnimated(bool animated);
    // Runs the selection animation (grow, then pulse) or its reverse.
    void SetSelected(bool selected);
    bool IsSelected() const { return _selected; }
    // Stops any animation and shows the resting, unselected face.
    void ResetSelection();

    Platform::Ui::Image& Face() { return *_face; }
    Platform::Ui::Image& Dot() { return *_dot; }
    const std::shared_ptr<Platform::Gfx::Material>& GradientMaterial() const { return _gradient; }

    void Update(double deltaSeconds) override;

private:
    Platform::Tween::Tween SizeTo(Platform::Ui::Image& image, float size, double seconds);
    Platform::Tween::Tween AlphaTo(Platform::Ui::Image& image, float alpha, double seconds);
    Platform::Tween::Tween ShadowDrop(float down, double seconds);
    void StartPulse();
    void SetSize(Platform::Ui::Image& image, float size);

    Platform::Tween::TweenManager& _tweens;
    const ControlsDesign& _design;
    const SwatchMaterials& _materials;
    Platform::Ui::Image* _shadow = nullptr;
    Platform::Ui::Image* _face = nullptr;
    Platform::Ui::Image* _icon = nullptr;
    Platform::Ui::Image* _dot = nullptr;
    std::shared_ptr<Platform::Gfx::Material> _gradient;
    Platform::Tween::Tween _animation;
    bool _selected = false;
    bool _animatedGradient = false;
    double _time = 0;
};

} // namespace Game::Src::Palettes::UI
