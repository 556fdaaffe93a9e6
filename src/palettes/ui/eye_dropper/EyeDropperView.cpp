/*
 * Drives a ring that pops in at the eye dropper's sample point and shows the sampled colours
 * against the tool's own. Subscriptions to the two models feed it: colour changes are copied into
 * _colors and mark the view dirty, while the two flags go through ApplyVisibility to Show or Hide.
 * _shown holds the wanted state, which during the closing pop already differs from the view's
 * active state. Draw hands the stored colours to a material and draws one quad.
 */
#include "palettes/ui/eye_dropper/EyeDropperView.h"

#include "platform/ui/UiRenderer.h"
#include "platform/ui/ViewTweens.h"

namespace Game::Src::Palettes::UI {

using Platform::Core::Color;
using Platform::Core::Vector2;

namespace {

constexpr double PopSeconds = 0.1;

} // namespace

EyeDropperView::EyeDropperView(Dependencies dependencies)
    : Image("EyeDropperView")
    , _d(std::move(dependencies))
{
    Transform.AnchorMin = Transform.AnchorMax = { 0, 0 };
    Transform.SizeDelta = { _d.Diameter, _d.Diameter };
    RaycastTarget = false;
    auto& m = _d.Model;
    auto& tool = _d.ColoringToolModel;
    // Builds one callback per colour from a pointer to member, so the four subscriptions share the
    // same store and redraw.
    auto changed = [this](Platform::Core::Color Colors::*field) {
        return [this, field](const Platform::Core::Color& c) {
            _colors.*field = c;
            MarkDirty();
        };
    };
    _subscriptions += m.MainColor.AsObservable().Subscribe(changed(&Colors::New));
    _subscriptions += m.SecondaryColor.AsObservable().Subscribe(changed(&Colors::NewSecondary));
    _subscriptions += tool.MainColor.Subscribe(changed(&Colors::Old));
    _subscriptions += tool.SecondaryColor.Subscribe(changed(&Colors::OldSecondary));
    _subscriptions += m.IsEyeDropping.Subscribe([this](const bool&) { ApplyVisibility(); });
    _subscriptions += m.HasValidPosition.AsObservable().Subscribe([this](const bool&) { ApplyVisibility(); });
    _subscriptions += m.EyeDropperScreenPosition.AsObservable().Subscribe([this](const Vector2& screen) {
        // While hidden, moves are ignored, so a closing ring shrinks where it was; Show reads the
        // current position itself.
        if (!_shown)
            return;
        Transform.AnchoredPosition = _d.ScreenToCanvas(screen);
    });
    SetActive(false);
}

EyeDropperView::~EyeDropperView()
{
    _animation.Kill();
}

void EyeDropperView::ApplyVisibility()
{
    // Both flags must be set, and the comparison with _shown keeps a repeated value from
    // restarting the pop.
    const bool visible = _d.Model.IsEyeDropping.CurrentValue() && _d.Model.HasValidPosition.CurrentValue();
    if (visible == _shown)
        return;
    if (visible)
        Show();
    else
        Hide();
}

void EyeDropperView::Show()
{
    _shown = true;
    // A closing tween still running would fight the new one over the scale, and its completion
    // would switch the view off.
    _animation.Kill();
    Transform.AnchoredPosition = _d.ScreenToCanvas(_d.Model.EyeDropperScreenPosition.CurrentValue());
    Transform.LocalScale = { 0, 0 };
    SetActive(true);
    _animation = Platform::Ui::TweenScale(_d.Tweens, *this, { 1, 1 }, PopSeconds);
    _animation.SetEase(Platform::Tween::Ease::OutBack);
}

void EyeDropperView::Hide()
{
    // Cleared before the tween ends, so a flag set again during the 0.1 seconds counts as a change
    // and reopens the ring.
    _shown = false;
    _animation.Kill();
    _animation = Platform::Ui::TweenScale(_d.Tweens, *this, { 0, 0 }, PopSeconds);
    _animation.SetEase(Platform::Tween::Ease::InSine).OnComplete([this] { SetActive(false); });
}

void EyeDropperView::Draw(Platform::Ui::UiRenderer& renderer) const
{
    // Made on first draw because the renderer is only at hand here; while creation fails, nothing
    // is drawn and the next draw tries again.
    if (!_material)
        _material = renderer.CreateMaterial("eye_dropper");
    if (!_material)
        return;
    _material->SetColor("_Color", _colors.New);
    _material->SetColor("_SecondaryColor", _colors.NewSecondary);
    _material->SetColor("_OldColor", _colors.Old);
    _material->SetColor("_OldSecondaryColor", _colors.OldSecondary);
    auto quad = ShapeQuad();
    quad.Material = _material.get();
    quad.Texture = nullptr;
    quad.Uv = { 0, 0, 1, 1 };
    renderer.DrawQuad(quad);
}

} // namespace Game::Src::Palettes::UI
