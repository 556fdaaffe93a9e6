/*
 * Turns JSON texts into the palette sets and master palettes that the tools share.
 * ReadDesignerTexts gathers the texts, and the constructor only stores them, so the getters return
 * null pointers until a load has run. A load first prepares the two custom files in the data
 * folder, then builds new sets from the texts and announces the change last. Trouble with a single
 * document or custom file is logged and the work goes on; an unusable manifest is returned as an
 * error instead.
 */
#include "palettes/model/PalettesModel.h"

#include "palettes/model/PaletteData.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

namespace Game::Src::Palettes {

namespace Log = Platform::Core::Log;
using Platform::Core::Error;
using Platform::Core::Fail;

namespace {

constexpr const char* ManifestPath = "/palettes/PalettesModel.json";

// Looks up one document name in the manifest and reads that file. With the asset folder "assets"
// and the value "solid.json" it reads "assets/palettes/solid.json". Both failures give an empty
// text, so the caller still reads the remaining documents.
std::string ReadDesignerText(const nlohmann::json& manifest, const char* field, const std::string& assetsFolder)
{
    const auto it = manifest.find(field);
    // The type is checked before get<std::string>(), which throws on a value that is not a string.
    if (it == manifest.end() || !it->is_string()) {
        Log::Error(std::string("Palettes model - no document named for ") + field);
        return {};
    }
    const std::string path = assetsFolder + "/palettes/" + it->get<std::string>();
    auto text = Platform::Storage::ReadTextFile(path);
    if (!text) {
        Log::Error("Palettes model - unable to read " + path + ": " + text.GetError().Message);
        return {};
    }
    // `*text` is not itself a local variable, so without the explicit move the whole document
    // would be copied.
    return std::move(*text);
}

// A custom palette file is usable when it reads as a palette set of version 2.
Platform::Core::Expected<void> CheckCustomFile(const std::string& path)
{
    TINTARA_TRY_ASSIGN(auto text, Platform::Storage::ReadTextFile(path));
    TINTARA_TRY_ASSIGN(auto data, ParsePaletteSetData(text));
    // The match is exact: version 1 and version 3 are both refused, and the message then ends up
    // in the log of PrepareCustomFile.
    if (data.Version != 2)
        return Fail(Error::Kind::Parse, "version " + std::to_string(data.Version) + " instead of 2");
    return {};
}

// A failed write is only logged, so the load continues; the set is then built without that file's
// palettes if the file is absent.
void WriteDefault(const std::string& path, const std::string& defaultText)
{
    if (auto written = Platform::Storage::WriteFileAtomic(path, defaultText); !written)
        Log::Error("Unable to write custom palette file " + path + ": " + written.GetError().Message);
}

void PrepareCustomFile(const std::string& path, const std::string& defaultText)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        WriteDefault(path, defaultText);
        // A file just written from the default is not checked in the same pass.
        return;
    }
    auto usable = CheckCustomFile(path);
    if (usable)
        return;
    // Never replace the user's file without keeping it.
    auto kept = Platform::Storage::MoveAside(path, ".bad");
    // When the move fails, the file at `path` is still the user's only copy, so the default must
    // not be written over it.
    if (!kept) {
        Log::Error("Custom palette file " + path + " is unreadable (" + usable.GetError().Message
            + ") and could not be moved aside: " + kept.GetError().Message);
        return;
    }
    Log::Error("Custom palette file " + path + " is unreadable (" + usable.GetError().Message + "); it is kept as "
        + kept->string() + " and starts again from the default");
    // Reached only after the move has succeeded, so the write replaces nothing of the user's.
    WriteDefault(path, defaultText);
}

} // namespace

Platform::Core::Expected<PalettesModel::DesignerTexts> PalettesModel::ReadDesignerTexts(const std::string& assetsFolder)
{
    TINTARA_TRY_ASSIGN(auto manifestText, Platform::Storage::ReadTextFile(assetsFolder + ManifestPath));
    // With exceptions switched off, a text that does not parse becomes a discarded value. That is
    // not an object either, so the one check below covers both broken JSON and a wrong top-level
    // type.
    const nlohmann::json manifest = nlohmann::json::parse(manifestText, nullptr, false);
    if (!manifest.is_object())
        return Fail(Error::Kind::Parse, assetsFolder + ManifestPath + " is not a JSON object");
    DesignerTexts texts;
    texts.StaticSolidPalettesJsonAndroid = ReadDesignerText(manifest, "_staticSolidPalettesJsonAndroid", assetsFolder);
    texts.StaticGradientPalettesJsonAndroid
        = ReadDesignerText(manifest, "_staticGradientPalettesJsonAndroid", assetsFolder);
    texts.StaticOutlinesPaletteJson = ReadDesignerText(manifest, "_staticOutlinesPaletteJson", assetsFolder);
    texts.StaticTexturePalettes = ReadDesignerText(manifest, "_staticTexturePalettes", assetsFolder);
    texts.DefaultCustomSolidPalette = ReadDesignerText(manifest, "_defaultCustomSolidPalette", assetsFolder);
    texts.DefaultCustomGradientPalette = ReadDesignerText(manifest, "_defaultCustomGradientPalette", assetsFolder);
    texts.MasterPaletteSolids = ReadDesignerText(manifest, "_masterPaletteSolids", assetsFolder);
    texts.MasterPaletteGradients = ReadDesignerText(manifest, "_masterPaletteGradients", assetsFolder);
    return texts;
}

// Only moves the texts and folders into place; no file is touched here. The scheduler is held by
// reference and must outlive the model.
PalettesModel::PalettesModel(
    DesignerTexts texts, std::string dataFolder, std::string assetsFolder, Platform::Rx::IFrameScheduler& scheduler)
    : _staticSolidPalettesJsonAndroid(std::move(texts.StaticSolidPalettesJsonAndroid))
    , _staticGradientPalettesJsonAndroid(std::move(texts.StaticGradientPalettesJsonAndroid))
    , _staticOutlinesPaletteJson(std::move(texts.StaticOutlinesPaletteJson))
    , _staticTexturePalettes(std::move(texts.StaticTexturePalettes))
    , _defaultCustomSolidPalette(std::move(texts.DefaultCustomSolidPalette))
    , _defaultCustomGradientPalette(std::move(texts.DefaultCustomGradientPalette))
    , _masterPaletteSolids(std::move(texts.MasterPaletteSolids))
    , _masterPaletteGradients(std::move(texts.MasterPaletteGradients))
    , _dataFolder(std::move(dataFolder))
    , _assetsFolder(std::move(assetsFolder))
    , _scheduler(scheduler)
{
}

// Fill and Brush get the same set object, so a change made through one tool shows in the other. A
// tool without a case of its own gets the gradients.
std::shared_ptr<PaletteSet> PalettesModel::GetPalettesForTool(ToolType tool) const
{
    switch (tool) {
    case ToolType::Fill:
    case ToolType::Brush:
        return _solidColorsPaletteSet;
    case ToolType::Outlines:
        return _outlinesColorsPaletteSet;
    case ToolType::TextureBrush:
        return _texturesPaletteSet;
    default:
        return _gradientColorsPaletteSet;
    }
}

std::shared_ptr<MasterPalette> PalettesModel::GetMasterPalette(ToolType tool) const
{
    // The split differs from GetPalettesForTool: Outlines and TextureBrush have their own palette
    // sets but share the gradients' master palette.
    return tool == ToolType::Fill || tool == ToolType::Brush ? _solidsMasterPalette : _gradientsMasterPalette;
}

void PalettesModel::LoadDefaultPalettes()
{
    LoadPalettes(_staticSolidPalettesJsonAndroid, _staticGradientPalettesJsonAndroid);
}

// Every load replaces all six objects. Whoever kept a pointer from an earlier load still holds the
// old set and has to ask the getters again after the notification.
void PalettesModel::LoadPalettes(std::string_view solidPalettes, std::string_view gradientPalettes)
{
    // Must come before the sets are built, because AddPalettes reads the custom files prepared
    // here.
    PrepareCustomPalettes();
    _solidColorsPaletteSet = std::make_shared<PaletteSet>(solidPalettes, _scheduler, _assetsFolder);
    // Appended after the designer palettes, so the user's own come last in display order.
    _solidColorsPaletteSet->AddPalettes(GetCustomSolidPaletteFilePath());
    _gradientColorsPaletteSet = std::make_shared<PaletteSet>(gradientPalettes, _scheduler, _assetsFolder);
    _gradientColorsPaletteSet->AddPalettes(GetCustomGradientPaletteFilePath());
    _outlinesColorsPaletteSet = std::make_shared<PaletteSet>(_staticOutlinesPaletteJson, _scheduler, _assetsFolder);
    _solidsMasterPalette = std::make_shared<MasterPalette>(_masterPaletteSolids);
    _gradientsMasterPalette = std::make_shared<MasterPalette>(_masterPaletteGradients);
    _texturesPaletteSet = std::make_shared<PaletteSet>(_staticTexturePalettes, _scheduler, _assetsFolder);
    // Sent last, so a subscriber that calls the getters from its handler sees the complete new
    // state.
    _onPalettesChanged.OnNext(Platform::Rx::Unit {});
}

void PalettesModel::PrepareCustomPalettes()
{
    PrepareCustomFile(GetCustomSolidPaletteFilePath(), _defaultCustomSolidPalette);
    PrepareCustomFile(GetCustomGradientPaletteFilePath(), _defaultCustomGradientPalette);
}

std::string PalettesModel::GetCustomSolidPaletteFilePath() const
{
    // Preparing and loading both take the path from here. Under another name, existing custom
    // files would no longer be found and the user would start from the default.
    return _dataFolder + "/custom_palettesv2";
}

std::string PalettesModel::GetCustomGradientPaletteFilePath() const
{
    return _dataFolder + "/custom_palettes_gradientv2";
}

} // namespace Game::Src::Palettes
