/*
 * Builds the view tree of the photo import window, arranges it for the current size and turns
 * input into preview renders and finally a page. The handlers do little work themselves: they
 * record the mode, the strength in the mode's processor, a stale preview or the busy state. Update
 * then acts on these in a fixed order: layout, preview, page. Nothing is rendered and Continue is
 * ignored until Init has started the processors. Making the page spans two frames, with Draw
 * reporting that the busy look has been on screen.
 */
#include "photo_import/ui/PhotoImportWindow.h"

#include "platform/core/Log.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

namespace {

namespace Log = Platform::Core::Log;
using Platform::Text::HorizontalAlign;
using Platform::Ui::Button;
using Platform::Ui::Label;
using Platform::Ui::View;

constexpr PhotoMode Modes[] { PhotoMode::Lines, PhotoMode::Grayscale, PhotoMode::BlackAndWhite };
constexpr float DisabledAlpha = 0.5f;

// The enumerator's value is the index into _modeViews, which has three entries, so the values of
// PhotoMode must stay within 0 to 2.
int IndexOf(PhotoMode mode)
{
    return static_cast<int>(mode);
}

Label& AddLabel(View& parent, const std::string& name, float size, Platform::Core::Color color)
{
    auto& label = parent.AddChild<Label>(name);
    label.Style.Size = size;
    label.Style.HAlign = HorizontalAlign::Center;
    label.Style.Wrap = Platform::Text::Overflow::WrapEllipsis;
    label.Color = color;
    return label;
}

Label& AddIcon(View& parent, const std::string& icon, float size, Platform::Core::Color color)
{
    auto& glyph = parent.AddChild<Label>(icon + "Icon");
    glyph.Text = Platform::Text::IconGlyph(icon);
    glyph.Style.Font = "icons";
    glyph.Style.Size = size;
    glyph.Style.HAlign = HorizontalAlign::Center;
    glyph.Style.Wrap = Platform::Text::Overflow::Overflow;
    glyph.Color = color;
    return glyph;
}

// A round icon button of the bar, `slot` button widths from the left (>= 0) or right (< 0) end.
Button& AddBarButton(View& bar, const UI::Theme& theme, const std::string& icon, int slot)
{
    auto& button = bar.AddChild<Button>(icon + "Button");
    const float size = std::max(theme.Space.ButtonHeight, 48.f);
    const bool left = slot >= 0;
    // Anchor and pivot share the same end of the bar, so the offset below runs from that end to
    // the button's near edge.
    button.Transform.AnchorMin = button.Transform.AnchorMax = { left ? 0.f : 1.f, 0.5f };
    button.Transform.Pivot = { left ? 0.f : 1.f, 0.5f };
    button.Transform.SizeDelta = { size, size };
    // Slots on the right count from -1, so -1 becomes 0 steps and -2 becomes 1. With a Small space
    // of 8 and a size of 48, slot -2 lies 8 + 48 = 56 from the right end, applied as -56.
    const float offset = theme.Space.Small + size * static_cast<float>(left ? slot : -slot - 1);
    button.Transform.AnchoredPosition = { left ? offset : -offset, 0 };
    button.CornerRadius = size / 2;
    button.Color = theme.Color.Surface;
    button.PressEffect().Color = theme.Color.PressWaveOnSurface;
    AddIcon(button, icon, theme.Type.Icon, theme.Color.Text).Transform.Stretch();
    return button;
}

View& AddBar(View& content, const UI::Theme& theme, const Platform::Text::Localization& texts)
{
    auto& bar = content.AddChild<Platform::Ui::Image>("Bar");
    bar.Color = theme.Color.Surface;
    bar.RaycastTarget = true;
    bar.Transform.AnchorMin = { 0, 1 };
    bar.Transform.AnchorMax = { 1, 1 };
    bar.Transform.Pivot = { 0.5f, 1 };
    bar.Transform.SizeDelta = { 0, theme.Space.BarHeight };
    auto& title = AddLabel(bar, "Title", theme.Type.Title, theme.Color.Text);
    title.Transform.Stretch();
    // Both sides are inset equally, although the buttons differ in number, so that the centred
    // title stays in the middle of the bar.
    title.Transform.SetOffsetMin({ theme.Space.BarHeight + theme.Space.Small, 0 });
    title.Transform.SetOffsetMax({ -(theme.Space.BarHeight + theme.Space.Small), 0 });
    title.Style.Font = "bold";
    title.LocalizedTerm = "Photo_import_window_title";
    title.Localization = &texts;
    return bar;
}

Platform::Ui::Image& AddFrame(View& column, const UI::Theme& theme)
{
    auto& frame = column.AddChild<Platform::Ui::Image>("PreviewFrame");
    frame.Color = theme.Color.Surface;
    frame.CornerRadius = theme.Radius.Card;
    frame.Outline = Platform::Ui::Image::OutlineEffect { theme.Color.Divider, 1 };
    return frame;
}

Platform::Ui::RawImage& AddPicture(Platform::Ui::Image& frame, const UI::Theme& theme)
{
    auto& picture = frame.AddChild<Platform::Ui::RawImage>("Preview");
    picture.Transform.Stretch();
    picture.Transform.SetOffsetMin({ theme.Space.Small, theme.Space.Small });
    picture.Transform.SetOffsetMax({ -theme.Space.Small, -theme.Space.Small });
    return picture;
}

// Hands the label back through `caption` because SetBusy later switches its term between the
// normal and the working text.
Button& AddContinue(View& column, const UI::Theme& theme, const Platform::Text::Localization& texts, Label*& caption)
{
    auto& button = column.AddChild<Button>("ContinueButton");
    button.CornerRadius = theme.Radius.Button;
    button.Color = theme.Color.Primary;
    caption = &AddLabel(button, "Caption", theme.Type.Button, theme.Color.OnPrimary);
    caption->Transform.Stretch();
    caption->Style.Font = "bold";
    caption->LocalizedTerm = "Continue";
    caption->Localization = &texts;
    return button;
}

// Places `view` across the parent, its top `top` below the parent's top, `height` tall.
void PlaceRow(View& view, float top, float height)
{
    // The anchors span the parent's top edge, so a width delta of 0 means full width. The y axis
    // points up, hence the negative top.
    view.Transform.AnchorMin = { 0, 1 };
    view.Transform.AnchorMax = { 1, 1 };
    view.Transform.Pivot = { 0.5f, 1 };
    view.Transform.SizeDelta = { 0, height };
    view.Transform.AnchoredPosition = { 0, -top };
    view.MarkDirty();
}

} // namespace

// The initialisers run in the order the members are declared, and several depend on it. _d comes
// first because the rest read it. _modeViews must precede the mode buttons and _continueCaption
// the Continue button, or their own defaults would overwrite the pointers stored while those
// buttons are made. The bar is not kept as a member; the later bar buttons reach it as the close
// button's parent.
PhotoImportWindow::PhotoImportWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("PhotoImportWindow", context)
    , _d(std::move(dependencies))
    , _textureProcessorEdge(std::make_unique<TextureProcessorEdge>(_d.Programs))
    , _textureProcessorGrayscale(std::make_unique<TextureProcessorGrayscale>(_d.Programs))
    , _textureProcessorBlackAndWhite(std::make_unique<TextureProcessorBlackAndWhite>(_d.Programs))
    , _preview(_d.Programs.Device, _d.Design.PreviewMaxSide)
    , _content(AddChild<View>("Content"))
    , _closeButton(AddBarButton(AddBar(_content, _d.Theme, _d.Localization), _d.Theme, "close", 0))
    , _galleryButton(AddBarButton(*_closeButton.Parent(), _d.Theme, "photo_library", -1))
    , _playStopButton(AddBarButton(*_closeButton.Parent(), _d.Theme, "play_arrow", -2))
    , _cameraSwitchButton(AddBarButton(*_closeButton.Parent(), _d.Theme, "flip_camera_android", -3))
    , _column(_content.AddChild<View>("Column"))
    , _previewFrame(AddFrame(_column, _d.Theme))
    , _previewImage(AddPicture(_previewFrame, _d.Theme))
    , _activityIndicator(_previewFrame.AddChild<UI::Common::ActivityIndicator>(_d.Tweens, 48.f))
    , _hint(AddLabel(_column, "Hint", _d.Theme.Type.Caption, _d.Theme.Color.MutedText))
    , _linesButton(AddModeButton(PhotoMode::Lines))
    , _grayscaleButton(AddModeButton(PhotoMode::Grayscale))
    , _blackAndWhiteButton(AddModeButton(PhotoMode::BlackAndWhite))
    , _amountCaption(AddLabel(_column, "AmountCaption", _d.Theme.Type.Caption, _d.Theme.Color.Text))
    , _slider(_column.AddChild<Platform::Ui::Slider>("AmountSlider"))
    , _continueButton(AddContinue(_column, _d.Theme, _d.Localization, _continueCaption))
{
    Transform.Stretch();
    _content.Transform.Stretch();
    auto& background = _content.AddChild<Platform::Ui::Image>("Background");
    background.Color = _d.Theme.Color.Background;
    background.Transform.Stretch();
    background.RaycastTarget = true;
    // It is created after the bar and the column, so it has to move to the front of the children
    // to lie behind them.
    background.SetAsFirstSibling();
    _playStopButton.SetActive(false);
    _cameraSwitchButton.SetActive(false);
    _hint.Localization = &_d.Localization;
    _amountCaption.Localization = &_d.Localization;
    _amountCaption.Style.HAlign = HorizontalAlign::Left;
    _amountCaption.Style.Font = "bold";
    _activityIndicator.Target().Color = _d.Theme.Color.Primary;
    _activityIndicator.Transform.AnchorMin = _activityIndicator.Transform.AnchorMax = { 0.5f, 0.5f };
    _slider.TrackColor = _d.Theme.Color.Divider;
    _slider.FillColor = _d.Theme.Color.Primary;
    _slider.KnobColor = _d.Theme.Color.Surface;
    _slider.KnobOutlineColor = _d.Theme.Color.Primary;
    _slider.TrackThickness = _d.Design.TrackThickness;
    _slider.KnobDiameter = _d.Design.KnobDiameter;
    // One mode has to stay chosen, so a tap on the button that is already on must not switch it
    // off.
    _modes.AllowSwitchOff = false;
    for (const PhotoMode mode : Modes)
        _modes.Add(ModeButton(mode));
    AddAnimator({ .WindowContentPanel = &_content, .CanvasGroup = this });
}

PhotoImportWindow::~PhotoImportWindow()
{
    // The handlers capture this window and reach its processors, so they go before the processors
    // are disposed of.
    _subscriptions.Clear();
    _textureProcessorEdge->Dispose();
    _textureProcessorGrayscale->Dispose();
    _textureProcessorBlackAndWhite->Dispose();
}

// Called from the constructor's initialiser list, so it may use only members declared before the
// mode buttons: _d, _column and _modeViews.
Platform::Ui::Toggle& PhotoImportWindow::AddModeButton(PhotoMode mode)
{
    const auto& entry = _d.Design.Entry(mode);
    const auto& theme = _d.Theme;
    auto& button = _column.AddChild<Platform::Ui::Toggle>(entry.Term + "Button");
    button.CornerRadius = theme.Radius.Card;
    button.PressEffect().Color = theme.Color.PressWaveOnSurface;
    auto& icon = AddIcon(button, entry.Icon, theme.Type.Icon, theme.Color.Text);
    // The icon takes the button's upper 58% and the caption its lower 45%, so their boxes overlap
    // by 3%. At a height of 64 the icon starts at 26.9 and the caption ends at 28.8.
    icon.Transform.AnchorMin = { 0, 0.42f };
    icon.Transform.AnchorMax = { 1, 1 };
    icon.Transform.SizeDelta = { 0, 0 };
    auto& caption = AddLabel(button, "Caption", theme.Type.Caption, theme.Color.Text);
    caption.Transform.AnchorMin = { 0, 0 };
    caption.Transform.AnchorMax = { 1, 0.45f };
    caption.Transform.SizeDelta = { -theme.Space.Small, 0 };
    caption.Style.Font = "bold";
    caption.LocalizedTerm = entry.Term;
    caption.Localization = &_d.Localization;
    _modeViews[IndexOf(mode)] = { &button, &icon, &caption };
    return button;
}

// Dereferences without a check: the constructor has filled all three entries before it first calls
// this.
Platform::Ui::Toggle& PhotoImportWindow::ModeButton(PhotoMode mode) const
{
    return *_modeViews[IndexOf(mode)].Button;
}

TextureProcessor& PhotoImportWindow::Processor(PhotoMode mode)
{
    // There is no default case, so a compiler can warn when a new mode is not handled here. Lines
    // leaves the switch and gets the edge processor below.
    switch (mode) {
    case PhotoMode::Grayscale:
        return *_textureProcessorGrayscale;
    case PhotoMode::BlackAndWhite:
        return *_textureProcessorBlackAndWhite;
    case PhotoMode::Lines:
        break;
    }
    return *_textureProcessorEdge;
}

bool PhotoImportWindow::Init(const Platform::Image::Image& photo)
{
    // Once the processors have started, a further call only swaps the photo; it neither starts
    // them nor adds the handlers a second time.
    if (_initialized)
        return SetPhoto(photo);
    for (const PhotoMode mode : Modes)
        if (!Processor(mode).Init()) {
            Log::Error("Photo import - the photo processors cannot start on this GPU");
            return false;
        }
    _initialized = true;
    if (!SetPhoto(photo))
        return false;
    // These have to be in place before the SetIsOn at the end, which relies on them to select the
    // first mode. A toggle going off is ignored; the one coming on does the selecting.
    for (const PhotoMode mode : Modes)
        _subscriptions += ModeButton(mode).ValueChanged().Subscribe([this, mode](const bool& on) {
            if (on)
                SelectMode(mode);
        });
    // Moving the slider changes the strength; the commit below only logs the strength already
    // stored.
    _subscriptions += _slider.OnValueChanged().Subscribe([this](const float& value) { OnSliderMoved(value); });
    _subscriptions += _slider.OnValueCommitted().Subscribe([this](const float& value) {
        Log::Info("Photo import - strength " + std::to_string(Processor(_mode).Amount) + " (slider "
            + std::to_string(value) + ")");
    });
    _subscriptions += _closeButton.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (!_busy)
            Close();
    });
    _subscriptions += _galleryButton.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        // ChoosePhoto may be left unset, and calling an empty std::function would throw. The
        // chosen photo does not come back from this call but through SetPhoto.
        if (!_busy && _d.ChoosePhoto)
            _d.ChoosePhoto();
    });
    _subscriptions += _continueButton.OnClick().Subscribe([this](const Platform::Rx::Unit&) { OnContinue(); });
    ModeButton(_mode).SetIsOn(true); // selects the mode through its subscription
    return true;
}

bool PhotoImportWindow::SetPhoto(const Platform::Image::Image& photo)
{
    if (auto shown = _preview.SetPhoto(photo); !shown) {
        Log::Error("Photo import - the photo cannot be shown: " + shown.GetError().Message);
        return false;
    }
    // Only marks the preview as stale; the next Update that is not busy renders the photo with the
    // current mode and strength.
    _previewDirty = true;
    return true;
}

void PhotoImportWindow::SelectMode(PhotoMode mode)
{
    // Set before the slider is touched, because OnSliderMoved writes to the processor of _mode; a
    // change reported from here on must reach the new mode's processor.
    _mode = mode;
    const auto& processor = Processor(mode);
    const float range = processor.MaxAmount() - processor.MinAmount();
    // The inverse of OnSliderMoved. Each processor keeps its own Amount, so returning to a mode
    // restores its strength. With a range of 10 to 50 and an Amount of 20, the slider goes to (20
    // - 10) / 40 = 0.25. An empty range gives 0 instead of a division by zero.
    _slider.SetValue(range > 0 ? (processor.Amount - processor.MinAmount()) / range : 0.f);
    const auto& entry = _d.Design.Entry(mode);
    _hint.LocalizedTerm = entry.HintTerm;
    _amountCaption.LocalizedTerm = entry.AmountTerm;
    ShowModeLooks();
    _previewDirty = true;
    Log::Info("Photo import - mode " + entry.Term);
}

void PhotoImportWindow::ShowModeLooks()
{
    const auto& theme = _d.Theme;
    for (const auto& views : _modeViews) {
        const bool on = views.Button->IsOn();
        views.Button->Color = on ? theme.Color.Primary : theme.Color.Surface;
        // Only the buttons that are off carry an outline; the chosen one stands out by its fill.
        views.Button->Outline.reset();
        if (!on)
            views.Button->Outline = Platform::Ui::Image::OutlineEffect { theme.Color.Divider, 1 };
        views.Icon->Color = views.Caption->Color = on ? theme.Color.OnPrimary : theme.Color.Text;
        views.Button->MarkDirty();
    }
}

void PhotoImportWindow::OnSliderMoved(float value)
{
    auto& processor = Processor(_mode);
    // Maps the slider's 0 to 1 onto the processor's range: 0.25 on a range of 10 to 50 gives 10 +
    // 40 * 0.25 = 20. Rendering is left to Update, so several moves within a frame cost one
    // render.
    processor.Amount = processor.MinAmount() + (processor.MaxAmount() - processor.MinAmount()) * value;
    _previewDirty = true;
}

void PhotoImportWindow::OnContinue()
{
    // A second tap while the page is being made does nothing.
    if (_busy || !_initialized || IsClosing())
        return;
    // Only the busy look is switched on here. Update makes the page after a Draw has shown it.
    SetBusy(true);
}

void PhotoImportWindow::SetBusy(bool busy)
{
    _busy = busy;
    // Forgets any earlier drawing, so the page waits for a Draw that follows this change.
    _loadingDrawn = false;
    // The list needs its explicit View* type because the buttons, the slider and the toggles have
    // different pointer types. The mode buttons and the slider are locked too, so that the mode
    // and strength seen at the tap are the ones the page is made with.
    for (View* view : std::initializer_list<View*> { &_continueButton, &_slider, &_closeButton, &_galleryButton,
             &_linesButton, &_grayscaleButton, &_blackAndWhiteButton }) {
        view->Interactable = !busy;
        view->MarkDirty();
    }
    _continueButton.Alpha = busy ? DisabledAlpha : 1.f;
    _continueCaption->LocalizedTerm = busy ? "Photo_import_making" : "Continue";
    _previewImage.Color = busy ? Platform::Core::Color { 1, 1, 1, 0.4f } : Platform::Core::Color { 1, 1, 1, 1 };
    _previewImage.MarkDirty();
    if (busy)
        _activityIndicator.StartActivity();
    else
        _activityIndicator.StopActivity();
}

void PhotoImportWindow::Update(double deltaSeconds)
{
    AnimatedWindow::Update(deltaSeconds);
    // _laidOutSize starts at -1 by -1, so the first Update lays the window out. This comes before
    // the preview because LayOut may change the preview's side and mark it stale.
    if (Size() != _laidOutSize)
        LayOut();
    if (_previewDirty && _initialized && !_busy) {
        // Cleared before rendering, so a failed render is not repeated and logged again every
        // frame but waits for the next change. While the window is busy the flag stays set, and
        // the render follows if the page is refused.
        _previewDirty = false;
        if (_preview.Render(Processor(_mode))) {
            // Assigned after each render because the preview creates a new texture when its side
            // changes.
            _previewImage.Texture = _preview.Texture();
            _previewImage.MarkDirty();
        }
    }
    // A tap sets _busy, the next Draw sets _loadingDrawn, and the Update after that gets in here.
    // _pageMade keeps later frames out, since a window whose page is made stays busy and goes on
    // being drawn.
    if (_busy && _loadingDrawn && !_pageMade) {
        _loadingDrawn = false;
        Log::Info("Photo import - making the page: " + _d.Design.Entry(_mode).Term + " at "
            + std::to_string(Processor(_mode).Amount));
        // An unset MakePage counts as a refusal. After a refusal the controls come back and
        // Continue can be tapped again.
        _pageMade = _d.MakePage && _d.MakePage(Processor(_mode));
        if (!_pageMade)
            SetBusy(false);
    }
}

// Adds no drawing of its own; it only notes that a frame with the busy look has been drawn. Draw
// is const, which is why the flag is mutable.
void PhotoImportWindow::Draw(Platform::Ui::UiRenderer&) const
{
    if (_busy)
        _loadingDrawn = true;
}

// Gives the square preview whatever height the fixed rows leave, up to the column's width, and
// centres the column in the space under the bar. For example, take a 400 by 800 window, the
// default design, Small 8, Medium 16, a bar of 56 and buttons of 48. The width is 368, available
// 712 and fixed 270, so side is 442 cut to 368 and top is 56 + 16 + 74 / 2 = 109.
void PhotoImportWindow::LayOut()
{
    _laidOutSize = Size();
    const auto& space = _d.Theme.Space;
    const auto& design = _d.Design;
    // Never below 0, as std::clamp below needs an upper bound no smaller than its lower one.
    const float width = std::max(0.f, std::min(_laidOutSize.x - 2 * space.Medium, design.MaxContentWidth));
    const float available = _laidOutSize.y - space.BarHeight - 2 * space.Medium;
    // This sum has to match the steps of y further down; a row or gap added there must be added
    // here too, or the last row leaves the column.
    const float fixed = space.Small + design.HintHeight + space.Small + design.ModeButtonHeight + space.Medium
        + design.SliderCaptionHeight + design.SliderHeight + space.Medium + space.ButtonHeight;
    const float side = std::clamp(available - fixed, 0.f, width);
    // When the rows alone are taller than the space, side is 0 and the column starts right under
    // the bar's margin, running on past the bottom.
    const float top = space.BarHeight + space.Medium + std::max(0.f, (available - fixed - side) / 2);
    _column.Transform.AnchorMin = _column.Transform.AnchorMax = { 0.5f, 1 };
    _column.Transform.Pivot = { 0.5f, 1 };
    _column.Transform.SizeDelta = { width, side + fixed };
    _column.Transform.AnchoredPosition = { 0, -top };

    _previewFrame.Transform.AnchorMin = _previewFrame.Transform.AnchorMax = { 0.5f, 1 };
    _previewFrame.Transform.Pivot = { 0.5f, 1 };
    _previewFrame.Transform.SizeDelta = { side, side };
    _previewFrame.Transform.AnchoredPosition = { 0, 0 };
    // The preview is processed at the picture's size on screen: sharp, and no larger than needed.
    if (const auto* canvas = dynamic_cast<const Platform::Ui::Canvas*>(&Root())) {
        // Takes off the Small inset that AddPicture leaves on both sides, converts canvas units to
        // pixels and rounds to the nearest. A side of 368 with Small 8 and a scale of 2 gives 352
        // * 2 = 704 pixels. Under a root that is not a Canvas the preview keeps its side.
        _preview.SetSide(static_cast<int>((side - 2 * space.Small) * canvas->ScaleFactor() + 0.5f));
        _previewDirty = true;
    }
    float y = side + space.Small;
    PlaceRow(_hint, y, design.HintHeight);
    y += design.HintHeight + space.Small;
    const float gap = space.Small;
    // Three buttons and two gaps fill the width exactly: at 368 with gaps of 8 each button is
    // 117.3 wide, and the third starts at 250.7. They stand from left to right in the order of the
    // PhotoMode values.
    const float buttonWidth = (width - 2 * gap) / 3;
    for (int i = 0; i < 3; ++i) {
        auto& button = *_modeViews[i].Button;
        button.Transform.AnchorMin = button.Transform.AnchorMax = { 0, 1 };
        button.Transform.Pivot = { 0, 1 };
        button.Transform.SizeDelta = { buttonWidth, design.ModeButtonHeight };
        button.Transform.AnchoredPosition = { static_cast<float>(i) * (buttonWidth + gap), -y };
    }
    y += design.ModeButtonHeight + space.Medium;
    PlaceRow(_amountCaption, y, design.SliderCaptionHeight);
    y += design.SliderCaptionHeight;
    // The row is at least as tall as the knob's touch area, but y moves on by SliderHeight alone.
    // Any extra height reaches down into the gap and does not shift the Continue button.
    PlaceRow(_slider, y, std::max(design.SliderHeight, Platform::Ui::Slider::KnobTouchSize));
    y += design.SliderHeight + space.Medium;
    PlaceRow(_continueButton, y, space.ButtonHeight);
    MarkDirty();
}

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
