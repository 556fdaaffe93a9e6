/*
 * Draws one round swatch from a shadow, a face with an optional pattern icon, and a selection dot.
 * ShowColors and ShowTexture set what the face looks like, and either may follow the other, so
 * each clears what the other could leave behind. SetSelected drives size, shadow and dot through a
 * single _animation handle: opening leads into an endless pulse, and closing shrinks back. The two
 * sides meet in _selected, which gives the dot its alpha when a face is recoloured. Update only
 * advances the time of an animated gradient.
 */
#include "palettes/ui/controls/SwatchFace.h"

#include "palettes/ui/controls/SwatchLook.h"

namespace Game::Src::Palettes::UI {

namespace {

using Rgba = Platform::Core::Color;
using Platform::Tween::Ease;

// One way of the pulse takes this long, so a full pulse lasts 1.6 s.
constexpr double AnimationDuration = 0.8;
constexpr double CloseAnimationDuration = 0.2;
constexpr float SelectedShadowDrop = 4, SmallerShadowDrop = 2;
constexpr float SelectedShadowAlpha = 0.8f;

Platform::Ui::Image& Disc(Platform::Ui::View& parent, const char* name, float size)
{
    auto& image = parent.AddChild<Platform::Ui::Image>(name);
    image.Transform.SizeDelta = { size, size };
    image.CornerRadius = 999;
    return image;
}

} // namespace

SwatchFace::SwatchFace(Platform::Tween::TweenManager& tweens, const ControlsDesign& design,
    const SwatchMaterials& materials, Shadow shadow)
    : View("SwatchFace")
    , _tweens(tweens)
    , _design(design)
    , _materials(materials)
{
    Transform.Stretch();
    const float size = design.Swatch.Unselected;
    _shadow = &Disc(*this, "Shadow", size);
    _shadow->Color = design.Colors.Shadow;
    // A hidden shadow is still created, so the animations can move and fade it without checking
    // for null.
    _shadow->SetActive(shadow == Shadow::Shown);
    _face = &Disc(*this, "Face", size);
    _icon = &_face->AddChild<Platform::Ui::Image>("PatternIcon");
    // The icon is stretched inside the face with a margin of 5, so it follows the face as that
    // grows: a face of 40 leaves 30 for the icon.
    _icon->Transform.Stretch();
    _icon->Transform.SetOffsetMin({ 5, 5 });
    _icon->Transform.SetOffsetMax({ -5, -5 });
    _icon->PreserveAspect = true;
    _icon->SetActive(false);
    _dot = &Disc(*this, "SelectionDot", design.Swatch.DotSmaller);
    _dot->SetActive(false);
}

SwatchFace::~SwatchFace()
{
    // The tweens hold references to this view and its images, so they must end while those still
    // exist.
    _animation.Kill();
}

void SwatchFace::ShowColors(Rgba main, Rgba secondary, bool animated, std::optional<Rgba> outline)
{
    _icon->SetActive(false);
    _face->Sprite = nullptr;
    if (SwatchLook::IsGradient(main, secondary)) {
        // Made on first need and then kept. Each face has its own, because the second colour and
        // the time are stored in the material.
        if (!_gradient)
            _gradient = _materials.NewGradient();
        _face->CustomMaterial = _gradient ? _gradient : _materials.Solid();
        if (_gradient) {
            secondary.a = 1;
            _gradient->SetColor(SwatchMaterials::SecondaryColorProperty, secondary);
        }
        // Without the gradient shader the image's own two-colour blend stands in.
        if (!_gradient)
            _face->TwoColorGradient = Platform::Ui::Image::Gradient { secondary, main };
        // Must come after CustomMaterial is set, since SetAnimated compares it with the gradient.
        SetAnimated(animated);
    } else {
        _face->CustomMaterial = _materials.Solid();
        _face->TwoColorGradient.reset();
        _animatedGradient = false;
    }
    const double luminance = SwatchLook::Luminance(main);
    if (outline && SwatchLook::ShowsOutline(luminance))
        _face->Outline = Platform::Ui::Image::OutlineEffect { *outline, _design.Swatch.Outline };
    else
        _face->Outline.reset();
    // The main colour alone decides between the dark and the light dot, even on a gradient. Taking
    // the alpha from _selected keeps the dot visible when a selected swatch is recoloured.
    Rgba dot = SwatchLook::UsesDarkDot(luminance) ? _design.Colors.DotDark : _design.Colors.DotLight;
    dot.a = _selected ? 1.f : 0.f;
    _dot->Color = dot;
    main.a = 1;
    _face->Color = main;
    _face->MarkDirty();
}

// The outline is unconditional here and the dot is light whatever the colour; only the icon's tint
// depends on the luminance. A null icon leaves a plain face.
void SwatchFace::ShowTexture(const Platform::Gfx::TexturePtr& icon, Rgba color)
{
    _face->CustomMaterial = _materials.Solid();
    _face->TwoColorGradient.reset();
    _face->Outline = Platform::Ui::Image::OutlineEffect { _design.Colors.OtherOutline, _design.Swatch.Outline };
    _animatedGradient = false;
    color.a = 1;
    _face->Color = color;
    _icon->Sprite = icon;
    const bool light = SwatchLook::UsesDarkDot(SwatchLook::Luminance(color));
    _icon->Color = light ? Rgba { .45f, .42f, .55f, 1 } : Rgba { 1, 1, 1, .95f };
    _icon->SetActive(icon != nullptr);
    _dot->Color = _design.Colors.DotLight;
    _dot->Color.a = _selected ? 1.f : 0.f;
    _face->MarkDirty();
}

void SwatchFace::SetAnimated(bool animated)
{
    // True only while the face really draws with the gradient. Update relies on this when it uses
    // _gradient without a check.
    _animatedGradient = animated && _gradient && _face->CustomMaterial == _gradient;
    if (_gradient)
        _gradient->SetFloat(SwatchMaterials::AnimatedProperty, animated ? 1.f : 0.f);
    MarkDirty();
}

void SwatchFace::Update(double deltaSeconds)
{
    if (!_animatedGradient)
        return;
    // Time adds up only while animated, so a gradient that was stopped goes on from where it
    // stood.
    _time += deltaSeconds;
    _gradient->SetFloat(SwatchMaterials::TimeProperty, static_cast<float>(_time));
    MarkDirty();
}

void SwatchFace::SetSize(Platform::Ui::Image& image, float size)
{
    image.Transform.SizeDelta = { size, size };
}

// Reads the width alone, because SetSize keeps width and height equal. The image is captured by
// reference and has to outlive the tween.
Platform::Tween::Tween SwatchFace::SizeTo(Platform::Ui::Image& image, float size, double seconds)
{
    return _tweens
        .To([&image] { return image.Transform.SizeDelta.x; }, [this, &image](float value) { SetSize(image, value); },
            size, seconds)
        .SetEase(Ease::InOutQuad);
}

Platform::Tween::Tween SwatchFace::AlphaTo(Platform::Ui::Image& image, float alpha, double seconds)
{
    return _tweens
        .To([&image] { return image.Color.a; }, [&image](float value) { image.Color.a = value; }, alpha, seconds)
        .SetEase(Ease::InOutQuad);
}

// Works with a positive distance downwards while y grows upwards, so both lambdas flip the sign: a
// drop of 4 is stored as y = -4.
Platform::Tween::Tween SwatchFace::ShadowDrop(float down, double seconds)
{
    return _tweens
        .To([this] { return -_shadow->Transform.AnchoredPosition.y; },
            [this](float value) { _shadow->Transform.AnchoredPosition.y = -value; }, down, seconds)
        .SetEase(Ease::InOutQuad);
}

void SwatchFace::SetSelected(bool selected)
{
    // Read before Kill, which would make it false. A selected face is either opening or pulsing,
    // so a running animation means there is something to shrink back.
    const bool wasRunning = _animation.IsActive();
    _animation.Kill();
    _selected = selected;
    const auto& s = _design.Swatch;
    if (selected) {
        // Has to follow the Kill above: ending a closing animation hides the dot, and this shows
        // it again.
        _dot->SetActive(true);
        auto sequence = _tweens.NewSequence();
        sequence.Append(SizeTo(*_face, s.Selected, AnimationDuration))
            .Join(SizeTo(*_shadow, s.SelectedShadow, AnimationDuration))
            .Join(SizeTo(*_dot, s.Dot, AnimationDuration))
            .Join(ShadowDrop(SelectedShadowDrop, AnimationDuration))
            .Join(AlphaTo(*_shadow, _design.Colors.Shadow.a * SelectedShadowAlpha, AnimationDuration))
            .Join(AlphaTo(*_dot, 1, AnimationDuration));
        _animation = sequence.AsTween();
        // The pulse starts from the sizes reached here, so it must wait for the opening to finish.
        _animation.OnComplete([this] { StartPulse(); });
        return;
    }
    // Nothing was moving, so the face is taken to be at its resting size and only the dot needs
    // hiding.
    if (!wasRunning) {
        _dot->SetActive(false);
        return;
    }
    auto sequence = _tweens.NewSequence();
    // Face and shadow shrink in 0.2 s while the dot and both alphas take 0.8 s, so the whole
    // closing lasts 0.8 s.
    sequence.Append(SizeTo(*_face, s.Unselected, CloseAnimationDuration))
        .Join(SizeTo(*_shadow, s.Unselected, CloseAnimationDuration))
        .Join(SizeTo(*_dot, s.DotSmaller, AnimationDuration))
        .Join(ShadowDrop(0, CloseAnimationDuration))
        .Join(AlphaTo(*_shadow, _design.Colors.Shadow.a, AnimationDuration))
        .Join(AlphaTo(*_dot, 0, AnimationDuration));
    _animation = sequence.AsTween();
    auto hideDot = [this] { _dot->SetActive(false); };
    // Hooked to both ends, so that a closing cut short does not leave a half-faded dot behind.
    _animation.OnComplete(hideDot).OnKill(hideDot);
}

// Runs two steps in turn, each with its joined tweens side by side: down to the smaller sizes,
// then back. The second ends on the values SetSelected opened to, for example a shadow drop of 4,
// then 2, then 4, so the loop restarts without a jump.
void SwatchFace::StartPulse()
{
    const auto& s = _design.Swatch;
    auto sequence = _tweens.NewSequence();
    sequence.Append(SizeTo(*_face, s.SelectedSmaller, AnimationDuration))
        .Join(SizeTo(*_dot, s.DotSmaller, AnimationDuration))
        .Join(SizeTo(*_shadow, s.SelectedShadowSmaller, AnimationDuration))
        .Join(ShadowDrop(SmallerShadowDrop, AnimationDuration))
        .Join(AlphaTo(*_shadow, _design.Colors.Shadow.a, AnimationDuration))
        .Append(SizeTo(*_face, s.Selected, AnimationDuration))
        .Join(SizeTo(*_dot, s.Dot, AnimationDuration))
        .Join(SizeTo(*_shadow, s.SelectedShadow, AnimationDuration))
        .Join(ShadowDrop(SelectedShadowDrop, AnimationDuration))
        .Join(AlphaTo(*_shadow, _design.Colors.Shadow.a * SelectedShadowAlpha, AnimationDuration));
    _animation = sequence.AsTween();
    // With -1 the pulse repeats until _animation is killed, which is why each change of selection
    // starts with a Kill.
    _animation.SetLoops(-1);
}

void SwatchFace::ResetSelection()
{
    // A tween left running would overwrite the sizes set below on its next step. Unlike
    // SetSelected(false), this puts the face at rest at once.
    _animation.Kill();
    _selected = false;
    const float size = _design.Swatch.Unselected;
    SetSize(*_face, size);
    SetSize(*_shadow, size);
    SetSize(*_dot, _design.Swatch.DotSmaller);
    _shadow->Transform.AnchoredPosition = { 0, 0 };
    _shadow->Color.a = _design.Colors.Shadow.a;
    _dot->SetActive(false);
}

} // namespace Game::Src::Palettes::UI
