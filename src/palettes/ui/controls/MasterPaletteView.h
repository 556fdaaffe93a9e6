#pragma once

#include "content/analytics/IAnalyticsTrackable.h"
#include "palettes/model/MasterPalette.h"
#include "palettes/ui/controls/BottomSheet.h"
#include "palettes/ui/controls/SwatchContext.h"
#include "palettes/ui/controls/SwatchFace.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/Button.h"

#include <functional>
#include <memory>
#include <vector>

namespace Game::Src::Palettes::UI {

// One swatch of the master palette's grid; the one matching the tool's colours pulses.
class MasterPaletteButton : public Platform::Ui::Button, public Analytics::IAnalyticsTrackable {
public:
    explicit MasterPaletteButton(const SwatchContext& context);

    std::string AnalyticsId() const override { return "master_palette"; }
    void Init(const PaletteColor& colors, std::function<void(const PaletteColor&)> onSelected);
    SwatchFace& Face() { return *_face; }
    const PaletteColor& Colors() const { return *_colors; }

private:
    void HandleSelectedColorChange(Platform::Core::Color main, Platform::Core::Color secondary);

    const SwatchContext& _context;
    SwatchFace* _face = nullptr;
    std::optional<PaletteColor> _colors;
    std::function<void(const PaletteColor&)> _onSelected;
    Platform::Rx::DisposableBag _bag;
};

// The sheet with one large grid of colours (or gradients) of the current tool's master palette.
// A swatch tapped (not a drag's end) makes its colours current and closes the sheet.
class MasterPaletteView : public BottomSheet {
public:
    enum class Layout { Phone, Tablet };

    MasterPaletteView(BottomSheet::Dependencies sheet, const SwatchContext& swatches, Layout layout,
        Brelk::Variables::BoolVariable& masterPaletteIsOpen);

    void Init(std::function<void(const PaletteColor&)> onColorSelected);
    // Shows the palette's entries, as many as it has (the grid grows to fit); the palette shown
    // last is not loaded again.
    void SetColors(const std::shared_ptr<MasterPalette>& palette);
    const std::vector<MasterPaletteButton*>& Buttons() const { return _buttons; }
    int Loads() const { return _loads; }

protected:
    void OnShowing() override;
    void OnHiding() override;

private:
    const SwatchContext& _swatches;
    Layout _layout;
    Brelk::Variables::BoolVariable& _isOpen;
    Platform::Ui::View* _grid = nullptr;
    std::vector<MasterPaletteButton*> _buttons;
    std::shared_ptr<MasterPalette> _lastLoadedPalette;
    std::function<void(const PaletteColor&)> _onColorSelected;
    int _loads = 0;
};

} // namespace Game::Src::Palettes::UI
