/*
 * Prints a plain-text report of the app's state to standard output, from frame counts and folders
 * to palettes, catalogue and remote settings. It only reads services that already exist, so they
 * must still be alive when it runs. The caller in main prints it after the run and the quit, so
 * the figures describe the end of the run. The two helpers count a missing palette as zero.
 */
#include "main/AppServices.h"
#include "platform/core/ProcessMemory.h"

#include <cstdio>
#include <set>

namespace Tintara::App {
namespace {

using ToolType = Game::Src::ColoringBook::Model::ToolType;

std::size_t PaletteCount(const Game::Src::Palettes::PalettesModel& model, ToolType tool)
{
    const auto set = model.GetPalettesForTool(tool);
    return set ? set->Palettes().size() : 0;
}

// Counts colours, where PaletteCount counts palettes: a tool has one master palette, so its size
// is the number of colours in it.
std::size_t MasterColorCount(const Game::Src::Palettes::PalettesModel& model, ToolType tool)
{
    const auto master = model.GetMasterPalette(tool);
    return master ? master->Colors.size() : 0;
}

} // namespace

// One screen that tells what the run loaded, so a newcomer sees the app's state at a glance.
void AppServices::PrintSummary() const
{
    const auto& p = *_platform;
    std::printf("Tintara %s: %lld frames, %.1f s of frame time\n", TINTARA_VERSION,
        static_cast<long long>(p.Frames.FrameCount()), p.Frames.Time());
    std::printf("  frames drawn    %lld (the others changed nothing on screen)\n", static_cast<long long>(_redraws));
    std::printf("  data folder     %s\n", p.Paths.DataFolder.c_str());
    std::printf("  assets folder   %s\n", p.Paths.AssetsFolder.c_str());
    // The device is null when no GL context could be made, so this line and the texture figures
    // below both test it first.
    if (p.Device) {
        const auto& gl = p.Device->Facts();
        std::printf("  graphics        %s (shader level %d, textures up to %d px)\n", gl.Renderer.c_str(),
            gl.CapabilityLevel, gl.MaxTextureSize);
    } else {
        std::printf("  graphics        none (no GL ES 3 context)\n");
    }
    const auto resident = Platform::Core::ProcessMemory::ReadResident();
    // Integer division rounds down, so 2047 KB prints as 1 MB. The line is left open here because
    // the GPU figures may be added to it; the line break is printed separately afterwards.
    std::printf("  memory          %ld MB resident at the peak", resident.PeakKb / 1024);
    if (p.Device) {
        const auto textures = p.Device->TexturesInUse();
        std::printf("; %d textures hold %lld MB of GPU memory now", textures.Textures,
            static_cast<long long>(textures.Bytes >> 20));
    }
    std::printf("\n");
    std::printf(
        "  device tier     %s\n", Game::Src::Services::DeviceTierDetector::TierName(_tierDetector->GetDeviceTier()));
    std::printf("  variables       %zu variables, %zu persistors\n", _registry->AllVariables().size(),
        _registry->Persistors().size());
    std::printf(
        "  palettes        %zu solid, %zu gradient, %zu outline, %zu pattern; master %zu solids, %zu gradients\n",
        PaletteCount(*_palettesModel, ToolType::Fill), PaletteCount(*_palettesModel, ToolType::GradientRadial),
        PaletteCount(*_palettesModel, ToolType::Outlines), PaletteCount(*_palettesModel, ToolType::TextureBrush),
        MasterColorCount(*_palettesModel, ToolType::Fill), MasterColorCount(*_palettesModel, ToolType::GradientRadial));
    // Sets count each id once, however many categories or sections list it: picture 7 in two
    // categories adds 1, not 2. The section count and the count of new pictures are plain list
    // sizes.
    std::set<std::string> categories;
    std::set<int> pictures;
    for (const auto& section : _contentData.Sections())
        for (const auto& category : section.Categories) {
            categories.insert(category.Id);
            for (const auto& picture : category.Pictures)
                pictures.insert(picture.Id);
        }
    std::printf("  catalogue       %zu sections, %zu categories, %zu pictures unlocked, %zu new\n",
        _contentData.Sections().size(), categories.size(), pictures.size(),
        _contentData.NewContentCategory().Pictures.size());
    std::printf("  user images     %zu works\n", _userImages->UserImages().size());
    // The empty address is tested first, so the fetch state is asked for only when there is an
    // address to fetch from.
    std::printf("  remote settings %s\n",
        p.Settings.RemoteSettingsUrl.empty()         ? "off (no address set)"
            : _remoteSettings->RemoteConfigFetched() ? "fetched"
                                                     : "not fetched yet");
    // The past tense relies on the caller having quit the app before printing, as main does.
    std::printf("  persisted values saved to %s\n", p.Paths.DataFolder.c_str());
}

} // namespace Tintara::App
