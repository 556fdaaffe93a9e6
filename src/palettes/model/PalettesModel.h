#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "palettes/model/MasterPalette.h"
#include "palettes/model/PaletteSet.h"
#include "platform/core/Expected.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subject.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game::Src::Palettes {

// The one shared palettes object: built from designer palette documents and the user's custom
// palette files, it tells each tool which palettes and master palette it offers.
class PalettesModel {
public:
    using ToolType = ColoringBook::Model::ToolType;

    // The designer palette documents (JSON texts) of this platform.
    struct DesignerTexts {
        std::string StaticSolidPalettesJsonAndroid;
        std::string StaticGradientPalettesJsonAndroid;
        std::string StaticOutlinesPaletteJson;
        std::string StaticTexturePalettes;
        std::string DefaultCustomSolidPalette;
        std::string DefaultCustomGradientPalette;
        std::string MasterPaletteSolids;
        std::string MasterPaletteGradients;
    };

    // Reads the documents named by "palettes/PalettesModel.json" in the asset folder. A named
    // document that cannot be read logs an error and stays empty.
    static Platform::Core::Expected<DesignerTexts> ReadDesignerTexts(const std::string& assetsFolder);

    // `dataFolder` holds the custom palette files; `assetsFolder` the brush texture images.
    PalettesModel(DesignerTexts texts, std::string dataFolder, std::string assetsFolder,
        Platform::Rx::IFrameScheduler& scheduler);
    PalettesModel(const PalettesModel&) = delete;
    PalettesModel& operator=(const PalettesModel&) = delete;

    // Fires once at the end of every load; it does not replay.
    Platform::Rx::Observable<Platform::Rx::Unit> OnPalettesChanged() const { return _onPalettesChanged.AsObservable(); }

    // None before the first load.
    std::shared_ptr<PaletteSet> GetPalettesForTool(ToolType tool) const;
    std::shared_ptr<MasterPalette> GetMasterPalette(ToolType tool) const;

    void LoadDefaultPalettes();
    void LoadPalettes(std::string_view solidPalettes, std::string_view gradientPalettes);

    // Creates missing custom palette files from the designer defaults. A file that does not read
    // as a palette set of version 2 is kept as a ".bad" copy and starts again from its default.
    void PrepareCustomPalettes();
    std::string GetCustomSolidPaletteFilePath() const;
    std::string GetCustomGradientPaletteFilePath() const;

private:
    std::string _staticSolidPalettesJsonAndroid;
    std::string _staticGradientPalettesJsonAndroid;
    std::string _staticOutlinesPaletteJson;
    std::string _staticTexturePalettes;
    std::string _defaultCustomSolidPalette;
    std::string _defaultCustomGradientPalette;
    std::string _masterPaletteSolids;
    std::string _masterPaletteGradients;

    std::string _dataFolder;
    std::string _assetsFolder;
    Platform::Rx::IFrameScheduler& _scheduler;

    std::shared_ptr<PaletteSet> _solidColorsPaletteSet;
    std::shared_ptr<PaletteSet> _gradientColorsPaletteSet;
    std::shared_ptr<PaletteSet> _outlinesColorsPaletteSet;
    std::shared_ptr<PaletteSet> _texturesPaletteSet;
    std::shared_ptr<MasterPalette> _solidsMasterPalette;
    std::shared_ptr<MasterPalette> _gradientsMasterPalette;
    Platform::Rx::Subject<Platform::Rx::Unit> _onPalettesChanged;
};

} // namespace Game::Src::Palettes
