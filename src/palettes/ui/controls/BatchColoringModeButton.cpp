/*
 * Derives a state from the current tool and uses it to choose which of two flags the button shows
 * and toggles. Taps only write the flag and publish an event; the icon and look follow through the
 * subscriptions, which all end in Refresh.
 */
#include "palettes/ui/controls/BatchColoringModeButton.h"

namespace Game::Src::Palettes::UI {

namespace {
using ToolType = ColoringBook::Model::ToolType;
} // namespace

// Brushes are tested first. Any other tool except Outlines counts as Batch, including a tool type
// added later.
BatchColoringModeButton::State BatchColoringModeButton::StateFor(ToolType tool)
{
    if (Common::Extensions::IsBrush(tool))
        return State::Brush;
    return tool == ToolType::Outlines ? State::Disabled : State::Batch;
}

BatchColoringModeButton::BatchColoringModeButton(Dependencies dependencies)
    : IconButton(dependencies.Theme, NormalIcon, dependencies.Size, "BatchColoringModeButton")
    , _d(dependencies)
{
    // The state must be updated before Refresh, which picks the flag and icon by it.
    _bag += _d.ToolModel.Tool.Subscribe([this](const ToolType& tool) {
        _state = StateFor(tool);
        Refresh();
    });
    _bag += _d.ToolModel.BatchColoring.AsObservable().Subscribe([this](const bool&) { Refresh(); });
    _bag += _d.PaintOverSegments.Subscribe([this](const bool&) { Refresh(); });
    _bag += OnClick().Subscribe([this](const Platform::Rx::Unit&) { OnTapped(); });
}

void BatchColoringModeButton::Refresh()
{
    SetActive(_state != State::Disabled);
    // Stays false for a disabled button, which therefore gets the plain look while hidden.
    bool on = false;
    if (_state == State::Batch) {
        on = _d.ToolModel.BatchColoring.CurrentValue();
        SetIcon(on ? BatchIcon : NormalIcon);
    } else if (_state == State::Brush) {
        on = _d.PaintOverSegments.CurrentValue();
        SetIcon(on ? OverSegmentsIcon : SegmentsIcon);
    }
    SetLook(on ? Look::Primary : Look::Plain);
}

void BatchColoringModeButton::OnTapped()
{
    if (_state == State::Batch) {
        // The event carries the new value: a tap while batch colouring is off stores true and
        // reports true.
        const bool value = !_d.ToolModel.BatchColoring.CurrentValue();
        _d.ToolModel.BatchColoring.SetCurrentValue(value);
        auto& parameters = _d.ButtonClicked.GetReusableDictionary();
        parameters["current_mode"] = value;
        _d.ButtonClicked.Publish(*this, &parameters);
    } else if (_state == State::Brush) {
        // Brushes have their own flag and event, so the batch setting is kept while a brush is in
        // use.
        const bool value = !_d.PaintOverSegments.CurrentValue();
        _d.PaintOverSegments.SetCurrentValue(value);
        auto& parameters = _d.PaintOverSegmentsButtonClicked.GetReusableDictionary();
        parameters["current_mode"] = value;
        _d.PaintOverSegmentsButtonClicked.Publish(*this, &parameters);
    }
}

} // namespace Game::Src::Palettes::UI
