/*
 * Slides a panel up from the bottom edge over a scrim and back down again. Show and Hide flip
 * _shown, start the slide through MovePanel and keep the back-button callback in step. Scrim,
 * close button, back button and a long enough downward drag all go through Cancel, which lets
 * OnCancel decide or else hides. The hidden position is the negative panel height, so the height
 * has to be set before the panel is placed.
 */
#include "palettes/ui/controls/BottomSheet.h"

#include "platform/text/FontLibrary.h"
#include "platform/ui/Canvas.h"

namespace Game::Src::Palettes::UI {

namespace {

using Platform::Tween::Ease;
constexpr float TitleRow = 56;
constexpr float BottomPadding = 28;

} // namespace

BottomSheet::BottomSheet(Dependencies dependencies, std::string name, const std::string& titleTerm)
    : View(std::move(name))
    , _d(dependencies)
{
    Transform.Stretch();
    const auto& theme = _d.Theme;
    _scrim = &AddChild<Platform::Ui::Button>("Scrim");
    _scrim->Transform.Stretch();
    _scrim->Color = theme.Color.Scrim;
    // A white tint and a scale of 1 keep the full-screen scrim from changing while it is pressed.
    _scrim->PressedTint = { 1, 1, 1, 1 };
    _scrim->PressedScale = 1;
    _scrim->RaycastTarget = true;

    _panel = &AddChild<Platform::Ui::Image>("SheetPanel");
    // Anchors and pivot lie on the bottom edge, so the panel's y is the height of its lower edge:
    // 0 sits on the screen's bottom and -PanelHeight() is just out of sight.
    _panel->Transform.AnchorMin = { 0, 0 };
    _panel->Transform.AnchorMax = { 1, 0 };
    _panel->Transform.Pivot = { .5f, 0 };
    _panel->Color = theme.Color.Surface;
    _panel->CornerRadius = theme.Radius.Dialog;
    // The panel takes touches itself, so a tap on it does not reach the scrim and cancel the
    // sheet.
    _panel->RaycastTarget = true;

    auto& handle = _panel->AddChild<Platform::Ui::Image>("GrabHandle");
    handle.Transform.AnchorMin = handle.Transform.AnchorMax = { .5f, 1 };
    handle.Transform.Pivot = { .5f, 1 };
    handle.Transform.AnchoredPosition = { 0, -8 };
    handle.Transform.SizeDelta = { 40, 5 };
    handle.CornerRadius = 3;
    handle.Color = theme.Color.Divider;

    _title = &_panel->AddChild<Platform::Ui::Label>("Title");
    _title->Transform.AnchorMin = { 0, 1 };
    _title->Transform.AnchorMax = { 1, 1 };
    _title->Transform.Pivot = { 0, 1 };
    // The width is relative to the panel's: a Large margin on both sides and 48 for the close
    // button are taken off.
    _title->Transform.SizeDelta = { -2 * theme.Space.Large - 48, TitleRow - 8 };
    _title->Transform.AnchoredPosition = { theme.Space.Large, -8 };
    _title->LocalizedTerm = titleTerm;
    _title->Localization = &_d.Localization;
    _title->Style.Font = "bold";
    _title->Style.Size = theme.Type.Heading;
    _title->Color = theme.Color.Text;

    _close = &_panel->AddChild<Platform::Ui::Button>("CloseButton");
    _close->Transform.AnchorMin = _close->Transform.AnchorMax = { 1, 1 };
    _close->Transform.Pivot = { 1, 1 };
    _close->Transform.SizeDelta = { 48, 48 };
    _close->Transform.AnchoredPosition = { -theme.Space.Small, -6 };
    _close->CornerRadius = 24;
    _close->Color = theme.Color.Background;
    auto& x = _close->AddChild<Platform::Ui::Label>("Icon");
    x.Transform.Stretch();
    x.Text = Platform::Text::IconGlyph("close");
    x.Style.Font = "icons";
    x.Style.Size = theme.Type.Icon;
    x.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    x.Style.Wrap = Platform::Text::Overflow::Overflow;
    x.Color = theme.Color.MutedText;

    _body = &_panel->AddChild<View>("SheetBody");
    _body->Transform.AnchorMin = { 0, 1 };
    _body->Transform.AnchorMax = { 1, 1 };
    _body->Transform.Pivot = { .5f, 1 };
    _body->Transform.AnchoredPosition = { 0, -TitleRow };

    _drag = &AddChild<DragableView>(_d.Pointer);
    _bag += _scrim->OnClick().Subscribe([this](const Platform::Rx::Unit&) { Cancel(); });
    _bag += _close->OnClick().Subscribe([this](const Platform::Rx::Unit&) { Cancel(); });
    _bag += _drag->OnDragMoved().Subscribe([this](const float& pixels) { OnDragMoved(pixels); });
    _bag += _drag->OnDragFinished().Subscribe([this](const float& pixels) { OnDragFinished(pixels); });
    // Gives the panel a height first, because the hidden position on the next line is computed
    // from it. The body's 200 makes a panel of 284 less RestOffset.
    SetBodyHeight(200, false);
    _panel->Transform.AnchoredPosition = { 0, -PanelHeight() };
    SetActive(false);
}

BottomSheet::~BottomSheet()
{
    // The slide writes into this sheet's views and must not run on without them.
    _animation.Kill();
    // The back button must not call a sheet that is gone.
    if (_shown)
        _d.HwButtons.PopCallback();
}

float BottomSheet::PanelHeight() const
{
    return _panel->Transform.SizeDelta.y;
}

// Subtracting RestOffset keeps the top edge in the same place whatever the offset. With a height
// of 200 and an offset of -20 the panel is 304 tall, 20 of it below the screen, and its top is at
// 284, as it would be with an offset of 0.
void BottomSheet::SetBodyHeight(float height, bool animated)
{
    // The body takes its new height at once, even when the panel around it is animated.
    _body->Transform.SizeDelta = { 0, height };
    const float panel = height + TitleRow + BottomPadding - _d.RestOffset;
    if (!animated) {
        _panel->Transform.SizeDelta = { 0, panel };
        return;
    }
    _d.Tweens
        .To([this] { return _panel->Transform.SizeDelta.y; },
            [this](float value) { _panel->Transform.SizeDelta.y = value; }, panel, SlideSeconds)
        .SetEase(Ease::OutCubic);
}

float BottomSheet::ScaleFactor() const
{
    // The result is used as a divisor, so a missing canvas or a factor of 0 gives 1.
    const auto* canvas = dynamic_cast<const Platform::Ui::Canvas*>(&Root());
    return canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.f;
}

// The scrim's target comes from _shown, so callers set that before they start a slide.
void BottomSheet::MovePanel(float y, Ease ease)
{
    // The previous slide is stopped so that two of them do not write the same position.
    _animation.Kill();
    auto sequence = _d.Tweens.NewSequence();
    sequence
        .Append(_d.Tweens
                    .To([this] { return _panel->Transform.AnchoredPosition.y; },
                        [this](float value) { _panel->Transform.AnchoredPosition.y = value; }, y, SlideSeconds)
                    .SetEase(ease))
        .Join(_d.Tweens
                  .To([this] { return _scrim->Alpha; }, [this](float value) { _scrim->Alpha = value; },
                      _shown ? 1.f : 0.f, SlideSeconds)
                  .SetEase(Ease::OutSine));
    _animation = sequence.AsTween();
    // Deactivating waits for the end of the slide; done earlier, the sheet would vanish instead of
    // sliding out.
    if (!_shown)
        _animation.OnComplete([this] { SetActive(false); });
}

void BottomSheet::Show()
{
    if (_shown)
        return;
    _shown = true;
    SetActive(true);
    SetAsLastSibling();
    _scrim->Alpha = 0;
    _panel->Transform.AnchoredPosition.y = -PanelHeight();
    OnShowing();
    MovePanel(_d.RestOffset, Ease::OutBack);
    // The _shown guards give each push one pop, made by Hide or, for a sheet destroyed while
    // shown, by the destructor.
    _d.HwButtons.PushCallback([this] { Cancel(); });
    if (_d.IsDisplayed)
        _d.IsDisplayed->SetCurrentValue(true);
}

void BottomSheet::Hide()
{
    if (!_shown)
        return;
    _shown = false;
    OnHiding();
    MovePanel(-PanelHeight(), Ease::InSine);
    // The pop does not name a callback, so it must not run without a matching push.
    _d.HwButtons.PopCallback();
    if (_d.IsDisplayed)
        _d.IsDisplayed->SetCurrentValue(false);
}

void BottomSheet::Cancel()
{
    if (!_shown)
        return;
    // With OnCancel set the sheet stays up unless the handler calls Hide.
    if (OnCancel)
        OnCancel();
    else
        Hide();
}

void BottomSheet::OnDragMoved(float pixels)
{
    if (!_shown)
        return;
    // The panel follows the finger down, and only a little above its resting place.
    auto& y = _panel->Transform.AnchoredPosition.y;
    // Drag distances are in pixels and positions in canvas units: 30 pixels at a scale of 2 move
    // the panel by 15. Upward movement stops 16 units above rest.
    y = std::min(y + pixels / ScaleFactor(), _d.RestOffset + 16);
}

void BottomSheet::OnDragFinished(float pixels)
{
    if (!_shown)
        return;
    // Downward is negative. With a CloseDistance of 100 and a scale of 2, 240 pixels down give
    // -120 and cancel, while 200 give exactly -100 and the panel slides back.
    if (pixels / ScaleFactor() < -_d.CloseDistance)
        Cancel();
    else
        MovePanel(_d.RestOffset, Ease::OutBack);
}

} // namespace Game::Src::Palettes::UI
