#pragma once

#include "palettes/model/Palette.h"
#include "palettes/ui/controls/SwatchContext.h"
#include "palettes/ui/controls/SwatchFace.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/Button.h"

#include <memory>
#include <optional>

namespace Game::Src::Palettes::UI {

// One swatch of a palette page: a tap makes its colours (or pattern) the tool's; the swatch that
// matches the tool's colours pulses. Custom swatches are editable: an empty slot, a second tap on
// the selected one, or holding it opens the colour picker, whose result is stored in the entry
// (and so in the custom palette file).
class PaletteButton : public Platform::Ui::Button {
public:
    explicit PaletteButton(const SwatchContext& context);

    void LoadColors(const PaletteColor& colors, const std::shared_ptr<Palette>& palette, bool editable, int index);
    void LoadTexture(const PaletteTexture& texture, const std::shared_ptr<Palette>& palette, int index);
    // No entry to show (an empty palette): the swatch is hidden and does nothing.
    void Clear();

    // The entry is an empty custom slot (both colours the default custom colour).
    bool IsEmptySlot() const;
    bool IsEditable() const { return _editable; }
    SwatchFace& Face() { return *_face; }

    void HandleColorSelection();
    void HandleTextureSelection();
    void HandleColorPicker();

    bool OnPointerDown(const Platform::Ui::PointerEventData& data) override;
    bool OnBeginDrag(const Platform::Ui::PointerEventData& data) override;
    void Update(double deltaSeconds) override;

private:
    void OnTapped();
    void Redraw(Platform::Core::Color main, Platform::Core::Color secondary);
    void RememberSelection();
    bool AnimatedTool() const;

    const SwatchContext& _context;
    SwatchFace* _face = nullptr;
    std::optional<PaletteColor> _colors;
    std::optional<PaletteTexture> _texture;
    std::shared_ptr<Palette> _palette;
    bool _editable = false;
    // The hold that opens the picker: time held so far, and whether this press already opened it.
    double _heldSeconds = 0;
    bool _holdCounts = false;
    bool _longPressFired = false;
    Platform::Rx::DisposableBag _bag;
    Platform::Rx::Subscription _tapped;
};

} // namespace Game::Src::Palettes::UI
