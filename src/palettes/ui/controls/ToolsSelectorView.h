#pragma once

#include "coloring/model/BrushLibrary.h"
#include "coloring/model/DeviceTierDetector.h"
#include "content/analytics/IAnalyticsTrackable.h"
#include "palettes/ui/controls/BottomSheet.h"
#include "palettes/ui/controls/ControlsDesign.h"
#include "services/analytics/AnalyticsEvent.h"

#include <functional>
#include <vector>

namespace Game::Src::Palettes::UI {

// The sheet of tools: one button per designer tool entry (tools, and the brush tool once per
// brush). Phones get a narrow grid whose buttons rise in one after another; tablets a wider grid.
// Choosing publishes the tool-selected event and hands the tool and brush on.
class ToolsSelectorView : public BottomSheet, public Analytics::IAnalyticsTrackable {
public:
    enum class Layout { Phone, Tablet };
    using OnSelected = std::function<void(ColoringBook::Model::ToolType, ColoringBook::Model::ColoringBrushPtr)>;

    struct Entry {
        ControlsDesign::ToolEntry Design;
        ColoringBook::Model::ColoringBrushPtr Brush;
    };

    ToolsSelectorView(BottomSheet::Dependencies sheet, const ControlsDesign& design, Layout layout,
        const ColoringBook::Model::BrushLibrary& brushes, Game::Src::Services::DeviceTierDetector& tier,
        Analytics::AnalyticsEvent& toolSelectedEvent);
    ~ToolsSelectorView() override;

    std::string AnalyticsId() const override { return "game"; }

    void Init(OnSelected onSelected, std::function<void()> onCancel);
    // Marks the button of the current tool and brush.
    void ShowCurrent(ColoringBook::Model::ToolType tool, int brushId);

    const std::vector<Entry>& Entries() const { return _entries; }
    const std::vector<Platform::Ui::Button*>& Buttons() const { return _buttons; }

    // The designer entries this device offers: a very low tier drops the pattern tool and the spray.
    static std::vector<Entry> OfferedEntries(const ControlsDesign& design,
        const ColoringBook::Model::BrushLibrary& brushes, Game::Src::Services::DeviceTierDetector::Tier tier);

protected:
    void OnShowing() override;

private:
    void Build();
    void Select(const Entry& entry);

    const ControlsDesign& _design;
    Layout _layout;
    Analytics::AnalyticsEvent& _toolSelectedEvent;
    std::vector<Entry> _entries;
    std::vector<Platform::Ui::Button*> _buttons;
    std::vector<Platform::Ui::Image*> _rings;
    std::vector<Platform::Tween::Tween> _rises;
    OnSelected _onSelected;
    Platform::Rx::DisposableBag _clicks;
};

} // namespace Game::Src::Palettes::UI
