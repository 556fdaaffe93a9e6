/*
 * Shows either a colour entry or a texture entry and turns taps and holds into changes of the tool
 * model or a colour picker request. A page reuses the button: each load drops the previous entry's
 * subscriptions, stores the new entry and subscribes again, so at most one of _colors and _texture
 * is set. A tap follows whichever is set. A hold is timed in Update between pointer events, and
 * once it has fired, the click of the same press is ignored.
 */
#include "palettes/ui/controls/PaletteButton.h"

#include "coloring/model/ColoringBookConstants.h"
#include "palettes/ui/controls/SwatchLook.h"
#include "platform/rx/Operators.h"

namespace Game::Src::Palettes::UI {

namespace {

using Rgba = Platform::Core::Color;
using ToolType = ColoringBook::Model::ToolType;

} // namespace

PaletteButton::PaletteButton(const SwatchContext& context)
    : Button("PaletteButton")
    , _context(context)
{
    Transform.SizeDelta = { context.Design.Swatch.Touch, context.Design.Swatch.Row };
    Color = { 1, 1, 1, 0 }; // the touch area is invisible; the face draws the swatch
    PressedScale = 0.92f;
    _face = &AddChild<SwatchFace>(context.Tweens, context.Design, context.Materials);
    // Kept apart from _bag, which each load empties; the tap handler has to survive reloading.
    _tapped = OnClick().Subscribe([this](const Platform::Rx::Unit&) { OnTapped(); });
}

bool PaletteButton::IsEmptySlot() const
{
    const Rgba empty = ColoringBook::ColoringBookConstants::DefaultCustomPaletteColor;
    // Without a colour entry, as with a texture or after Clear, the answer is false.
    return _colors && SwatchLook::Same(_colors->MainColor->CurrentValue(), empty)
        && SwatchLook::Same(_colors->SecondaryColor->CurrentValue(), empty);
}

bool PaletteButton::AnimatedTool() const
{
    return Common::Extensions::IsAnimated(_context.ToolModel.Tool.CurrentValue());
}

void PaletteButton::LoadColors(
    const PaletteColor& colors, const std::shared_ptr<Palette>& palette, bool editable, int /*index*/)
{
    // The old handlers read the stored entry, so they go before it is replaced.
    _bag.Clear();
    SetActive(true);
    _colors = colors;
    _texture.reset();
    _palette = palette;
    _editable = editable;
    auto& model = _context.ToolModel;
    _bag += Platform::Rx::CombineLatest(model.MainColor.AsObservable(), model.SecondaryColor.AsObservable(),
        [](const Rgba& main, const Rgba& secondary) {
            return std::pair { main, secondary };
        }).Subscribe([this](const std::pair<Rgba, Rgba>& current) {
        // Selection follows the tool's colours, so choosing another swatch deselects this one
        // without the buttons knowing each other.
        _face->SetSelected(SwatchLook::Same(current.first, _colors->MainColor->CurrentValue())
            && SwatchLook::Same(current.second, _colors->SecondaryColor->CurrentValue()));
    });
    // An editable entry can change while it is shown, so its colours are watched; a fixed one is
    // drawn once.
    if (editable) {
        _bag += Platform::Rx::CombineLatest(colors.MainColor->AsObservable(), colors.SecondaryColor->AsObservable(),
            [](const Rgba& main, const Rgba& secondary) {
                return std::pair { main, secondary };
            }).Subscribe([this](const std::pair<Rgba, Rgba>& entry) { Redraw(entry.first, entry.second); });
    } else {
        Redraw(colors.MainColor->CurrentValue(), colors.SecondaryColor->CurrentValue());
    }
    // A tool change switches the animation alone; the colours need no redraw.
    _bag += model.Tool.AsObservable().Subscribe([this](const ToolType&) { _face->SetAnimated(AnimatedTool()); });
}

void PaletteButton::Redraw(Rgba main, Rgba secondary)
{
    // Filling an empty slot redraws it, which also replaces the custom outline with the ordinary
    // one.
    const Rgba outline
        = _editable && IsEmptySlot() ? _context.Design.Colors.CustomOutline : _context.Design.Colors.OtherOutline;
    _face->ShowColors(main, secondary, AnimatedTool(), outline);
}

void PaletteButton::LoadTexture(const PaletteTexture& texture, const std::shared_ptr<Palette>& palette, int /*index*/)
{
    _bag.Clear();
    SetActive(true);
    // With the colours gone, a tap takes the texture path and IsEditable is false, so a hold does
    // not count.
    _colors.reset();
    _editable = false;
    _texture = texture;
    _palette = palette;
    _face->ShowTexture(_context.TextureIcons.GetTexture(texture.TextureId), texture.Color);
    _bag += _context.ToolModel.Texture.AsObservable().Subscribe([this](const std::shared_ptr<PaletteTexture>& current) {
        // Id, tiling, scaling and colour must all match: the same texture in another colour is a
        // different choice.
        const bool selected = current && current->TextureId == _texture->TextureId
            && current->Tiling == _texture->Tiling && current->Scalable == _texture->Scalable
            && SwatchLook::Same(current->Color, _texture->Color);
        _face->SetSelected(selected);
    });
}

void PaletteButton::Clear()
{
    // Subscriptions are dropped before the entries they dereference.
    _bag.Clear();
    _colors.reset();
    _texture.reset();
    _palette.reset();
    _editable = false;
    _face->ResetSelection();
    SetActive(false);
}

void PaletteButton::OnTapped()
{
    // The flag stays set after the finger lifts and is cleared by the next press, so the click
    // ending a hold is swallowed.
    if (_longPressFired)
        return;
    if (_texture)
        HandleTextureSelection();
    else if (_colors)
        HandleColorSelection();
}

void PaletteButton::RememberSelection()
{
    auto& model = _context.ToolModel;
    // Choices made with the Outlines tool leave the remembered position alone.
    if (model.Tool.CurrentValue() == ToolType::Outlines)
        return;
    model.LastSelectedColorPaletteIndex = _palette ? _palette->Index : 0;
    model.LastSelectedColorIndex = _colors->Index;
}

// Requires a loaded colour entry. The empty slot is tested first, so its placeholder colour does
// not become the tool's colour.
void PaletteButton::HandleColorSelection()
{
    auto& model = _context.ToolModel;
    if (_editable && IsEmptySlot()) {
        HandleColorPicker();
        return;
    }
    const Rgba main = _colors->MainColor->CurrentValue();
    const Rgba secondary = _colors->SecondaryColor->CurrentValue();
    // Compared before the model is written; afterwards the colours would match on the first tap
    // too.
    if (_editable && SwatchLook::Same(main, model.MainColor.CurrentValue())
        && SwatchLook::Same(secondary, model.SecondaryColor.CurrentValue())) {
        HandleColorPicker();
        return;
    }
    model.MainColor.SetCurrentValue(main);
    model.SecondaryColor.SetCurrentValue(secondary);
    RememberSelection();
}

// Requires a loaded texture entry, which OnTapped checks.
void PaletteButton::HandleTextureSelection()
{
    auto& model = _context.ToolModel;
    if (model.Tool.CurrentValue() != ToolType::Outlines) {
        model.LastSelectedTexturePaletteIndex = _palette ? _palette->Index : 0;
        model.LastSelectedTextureIndex = _texture->Index;
    }
    // The model gets its own copy, so reloading or clearing this button leaves the tool's texture
    // intact.
    model.Texture.SetCurrentValue(std::make_shared<PaletteTexture>(*_texture));
}

void PaletteButton::HandleColorPicker()
{
    if (!_colors || !_palette || !_context.OpenColorPicker)
        return;
    // The entry and palette go by value: the page may show another palette by the time it answers.
    _context.OpenColorPicker(ColorPickerRequest { _palette, *_colors });
}

bool PaletteButton::OnPointerDown(const Platform::Ui::PointerEventData& data)
{
    _heldSeconds = 0;
    // Holding a fixed swatch is not timed, so its release remains an ordinary tap.
    _holdCounts = _editable;
    _longPressFired = false;
    return Button::OnPointerDown(data);
}

bool PaletteButton::OnBeginDrag(const Platform::Ui::PointerEventData&)
{
    // A press that became a swipe of the pages is no hold; the drag goes on to the list.
    _holdCounts = false;
    return false;
}

void PaletteButton::Update(double deltaSeconds)
{
    if (!_holdCounts || !IsPressed())
        return;
    _heldSeconds += deltaSeconds;
    if (_heldSeconds > _context.Design.Swatch.LongPressSeconds) {
        // Both flags change before the picker opens: one stops a second opening in the next frame,
        // the other suppresses the coming click.
        _holdCounts = false;
        _longPressFired = true;
        HandleColorPicker();
    }
}

} // namespace Game::Src::Palettes::UI
