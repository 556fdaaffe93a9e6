/*
 * Declares a view that can be obtained only through Create, so a finished object has all its
 * registry entries and child views. The children are kept as plain pointers to views in the view
 * tree, while the helpers that are not views are held by value or by unique_ptr. The accessors
 * dereference pointers set during construction and need no check afterwards. The services come in
 * by reference and must outlive the view.
 */
#pragma once

#include "coloring/model/BrushLibrary.h"
#include "coloring/model/DeviceTierDetector.h"
#include "palettes/model/PalettesModel.h"
#include "palettes/ui/controls/BatchColoringModeButton.h"
#include "palettes/ui/controls/ColorPickerRequest.h"
#include "palettes/ui/controls/ControlsDesign.h"
#include "palettes/ui/controls/HintBubble.h"
#include "palettes/ui/controls/HintSchedule.h"
#include "palettes/ui/controls/MasterPaletteOpenButton.h"
#include "palettes/ui/controls/PalettesHeadersList.h"
#include "palettes/ui/controls/PalettesList.h"
#include "palettes/ui/controls/SwatchMaterials.h"
#include "palettes/ui/controls/TextureBrushesIcons.h"
#include "palettes/ui/controls/ToolChangeColorReset.h"
#include "palettes/ui/controls/ToolsSelectorStartButton.h"
#include "services/analytics/AnalyticsEvent.h"
#include "variables/registry/VariablesRegistry.h"

#include <filesystem>
#include <memory>

namespace Game::Src::Palettes::UI {

// The control layer of the coloring screen: the bottom panel with the palette pages, the tool
// button, the mode button and the current colour (which opens the master palette), the palette
// names strip above it, and the two sheets. Phones and tablets get their own layout.
class ColoringControls : public Platform::Ui::View {
public:
    // Read while the view is being built, to choose the sheets' layouts, the page grid and the
    // placement of the buttons. PanelHeight also depends on it, and nothing rearranges the
    // children later.
    enum class Layout { Phone, Tablet };

    struct Dependencies {
        Brelk::Variables::VariablesRegistry& Registry;
        Platform::Tween::TweenManager& Tweens;
        Platform::Rx::IFrameScheduler& Frames;
        const Game::Src::UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Game::Src::UI::Common::HwButtonManager& HwButtons;
        Game::Src::UI::SnapReusableScrollList::IPointerState& Pointer;
        ColoringBook::Model::SelectedColoringToolModel& ToolModel;
        const PalettesModel& Palettes;
        const ColoringBook::Model::BrushLibrary& Brushes;
        Game::Src::Services::DeviceTierDetector& Tier;
        Analytics::AnalyticsTracker& Analytics;
        const Game::Src::Services::UserImagesService& UserImages;
        ColorPickerOpener OpenColorPicker;
        Layout ScreenLayout = Layout::Phone;
        // The root for the design document, the swatch shaders and the texture brush icons, each
        // in its own subfolder.
        std::filesystem::path AssetFolder;
    };

    // Fails (naming every missing registry entry) when the registry lacks what the controls use.
    static Platform::Core::Expected<std::unique_ptr<ColoringControls>> Create(Dependencies dependencies);
    ~ColoringControls() override;

    // Height of the bottom panel in canvas units (the picture is kept clear of it).
    float PanelHeight() const;

    PalettesList& Palettes() { return *_palettesList; }
    PalettesHeadersList& Headers() { return *_headers; }
    ToolsSelectorStartButton& ToolButton() { return *_toolButton; }
    ToolsSelectorView& ToolsSheet() { return *_toolsSheet; }
    BatchColoringModeButton& ModeButton() { return *_modeButton; }
    MasterPaletteOpenButton& MasterButton() { return *_masterButton; }
    MasterPaletteView& MasterSheet() { return *_masterSheet; }

private:
    // Defined in the source file, which keeps the list of registry entries out of this header.
    struct Entries;
    // Expects entries that Create has already checked; it has no way to report a missing one.
    ColoringControls(Dependencies dependencies, std::unique_ptr<Entries> entries);
    void BuildPanel();
    void BuildSheets();
    void BuildHints();
    std::unique_ptr<HintSchedule> AddHint(const std::string& term, Platform::Ui::Button& control,
        Platform::Core::Vector2 anchor, Brelk::Variables::BoolVariable& wasDisplayed, float delaySeconds,
        int worksBefore);
    void PlacePhone(Platform::Ui::View& panel);
    void PlaceTablet(Platform::Ui::View& panel);
    PalettesList& AddPalettesList(Platform::Ui::View& parent);

    // Members are initialised in the order of declaration, whatever the initialiser list says.
    // _design and _materials read the asset folder from _d, and _textureIcons takes its paths from
    // _design, so these must keep their order.
    Dependencies _d;
    std::unique_ptr<Entries> _e;
    ControlsDesign _design;
    SwatchMaterials _materials;
    TextureBrushesIcons _textureIcons;
    std::unique_ptr<SwatchContext> _swatches;
    Analytics::AnalyticsEvent _toolSelectedEvent;
    Analytics::AnalyticsEvent _batchModeEvent;
    Analytics::AnalyticsEvent _paintOverSegmentsEvent;
    // These pointers own nothing and are null until the constructor's build steps fill them.
    Platform::Ui::Image* _panel = nullptr;
    PalettesList* _palettesList = nullptr;
    PalettesHeadersList* _headers = nullptr;
    ToolsSelectorView* _toolsSheet = nullptr;
    MasterPaletteView* _masterSheet = nullptr;
    ToolsSelectorStartButton* _toolButton = nullptr;
    BatchColoringModeButton* _modeButton = nullptr;
    MasterPaletteOpenButton* _masterButton = nullptr;
    std::unique_ptr<ToolChangeColorReset> _colorReset;
    std::unique_ptr<HintSchedule> _toolsHint;
    std::unique_ptr<HintSchedule> _masterHint;
    // Declared after the two schedules and therefore destroyed before them: its click handlers
    // hold plain pointers to those schedules.
    Platform::Rx::DisposableBag _bag;
};

} // namespace Game::Src::Palettes::UI
