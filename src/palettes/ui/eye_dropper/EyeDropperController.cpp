/*
 * Turns pointer events on the picture into sampled colours. The events feed the long-press
 * recognizer, whose state changes drive LongPressGestureCallback: Began and Changed sample through
 * UpdateEyeDropper, and Ended applies the result through ApplyEyeDropperColor. The eye dropper
 * model holds the sample in between, and _sampledThisPress tells whether it belongs to the current
 * press.
 */
#include "palettes/ui/eye_dropper/EyeDropperController.h"

#include "platform/core/Log.h"
#include "variables/utils/ValueText.h"

namespace Game::Src::Palettes::UI {

using Game::Src::ColoringBook::Model::ColoringBrush;
using Game::Src::ColoringBook::Model::TexturesModel;
using Game::Src::ColoringBook::Model::ToolType;
using Platform::Core::Color;
using Platform::Core::Vector2;
using State = Platform::Ui::LongPressRecognizer::State;

namespace {

std::string ColorCode(Color color)
{
    return Brelk::Variables::Utils::ColorToHtmlRgb(color).substr(1);
}

} // namespace

EyeDropperController::EyeDropperController(Dependencies dependencies)
    : _d(std::move(dependencies))
    , _recognizer(_d.Frames, { _d.LongPressTime, _d.DragThreshold })
{
    // Connected before the pointer events, so no state change caused by an early event is missed.
    _subscriptions += _recognizer.StateChanged().Subscribe([this](const State& s) { LongPressGestureCallback(s); });
    _subscriptions += _d.PicturePointer.Subscribe(
        [this](const Platform::Input::PointerEvent& event) { _recognizer.Process(event); });
}

bool EyeDropperController::ToolAllowsIt() const
{
    const ToolType tool = _d.ColoringToolModel.Tool.CurrentValue();
    if (tool == ToolType::Outlines || tool == ToolType::TextureBrush)
        return false;
    const auto& brush = _d.ColoringToolModel.SelectedBrush;
    // The brush tool without a selected brush is allowed.
    return !(tool == ToolType::Brush && brush && brush->SamplingType == ColoringBrush::BrushSamplingType::Time);
}

void EyeDropperController::LongPressGestureCallback(State state)
{
    // Checked at each state change, not just at Began: if the tool becomes a barred one during a
    // press, the dropper is switched off and lifting the finger applies nothing.
    if (!ToolAllowsIt()) {
        _d.Model.IsEyeDropping.SetCurrentValue(false);
        return;
    }
    switch (state) {
    case State::Began:
        // The model may still hold colours from an earlier press; clearing the flag keeps them
        // from being applied again.
        _sampledThisPress = false;
        _d.Model.IsEyeDropping.SetCurrentValue(true);
        // A press held still has no move: it samples where it began.
        UpdateEyeDropper(_recognizer.Position());
        break;
    case State::Changed:
        UpdateEyeDropper(_recognizer.Position());
        break;
    case State::Ended:
        _d.Model.IsEyeDropping.SetCurrentValue(false);
        ApplyEyeDropperColor();
        break;
    case State::Failed:
        _d.Model.IsEyeDropping.SetCurrentValue(false);
        _recognizer.Reset();
        break;
    case State::Possible:
        break;
    }
}

void EyeDropperController::UpdateEyeDropper(Vector2 finger)
{
    // Screen y grows downwards: above the finger is minus.
    const Vector2 sample { finger.x, finger.y - _d.SampleOffset * static_cast<float>(_d.ScreenHeight()) };
    // With an offset of 0.05 and a screen 2000 pixels high, a finger at y = 1000 samples at y =
    // 900.
    const Vector2 p = _d.ScreenToPicture(sample);
    // The negated range test also rejects NaN coordinates, since their comparisons are false.
    // Colours sampled earlier in the press stay in the model, so lifting the finger off the
    // picture applies the last sample taken on it.
    if (!(p.x >= 0.f && p.x <= 1.f && p.y >= 0.f && p.y <= 1.f)) {
        _d.Model.HasValidPosition.SetCurrentValue(false);
        return;
    }
    auto& textures = _d.TexturesModel;
    Color main, secondary;
    const Color segment = textures.GetSegmentColor(p);
    // Order matters: visible paint wins, then lines, and only an unpainted, colourable segment can
    // yield two different colours.
    if (const Color paint = textures.GetPaintMapColor(p); paint.a > 0.f) {
        main = secondary = textures.GetCombinedColor(p, segment, paint);
    } else if (!TexturesModel::IsSegmentColorable(segment)) {
        // A line: what shows there is the outline colour.
        main = secondary = textures.GetOutlineColor();
    } else {
        main = textures.GetMainColor(segment);
        secondary = textures.GetSecondaryColor(segment);
    }
    main.a = secondary.a = 1.f;
    _d.Model.EyeDropperScreenPosition.SetCurrentValue(sample);
    _d.Model.MainColor.SetCurrentValue(main);
    _d.Model.SecondaryColor.SetCurrentValue(secondary);
    // Set after the position and colours, so whoever reacts to it finds this sample already in
    // place.
    _d.Model.HasValidPosition.SetCurrentValue(true);
    _sampledThisPress = true;
}

void EyeDropperController::ApplyEyeDropperColor()
{
    _d.Model.HasValidPosition.SetCurrentValue(false);
    const Color main = _d.Model.MainColor.CurrentValue(), secondary = _d.Model.SecondaryColor.CurrentValue();
    // A press that never lay on the picture has nothing of its own to apply.
    if (!_sampledThisPress || main.a <= 0.f || secondary.a <= 0.f) {
        Platform::Core::Log::Info("Eye Dropper - nothing sampled on the picture, colours unchanged");
        return;
    }
    auto& event = _d.EyeDropperColorSelectedAnalyticsEvent;
    auto& data = event.GetReusableDictionary();
    data["color_code1"] = ColorCode(main);
    data["color_code2"] = ColorCode(secondary);
    event.Publish(*this, &data);
    _d.ColoringToolModel.MainColor.SetCurrentValue(main);
    _d.ColoringToolModel.SecondaryColor.SetCurrentValue(secondary);
}

} // namespace Game::Src::Palettes::UI
