/*
 * Counts frames from its construction and then triggers the model's default load from a per-frame
 * callback.
 */
#include "palettes/model/PalettesService.h"

#include "platform/core/Log.h"

namespace Game::Src::Palettes {

PalettesService::PalettesService(PalettesModel& palettesModel, Platform::Rx::IFrameScheduler& scheduler)
    : _palettesModel(palettesModel)
{
    // Created at frame 100, the load runs on the first update at frame 115 or later.
    const auto due = scheduler.FrameCount() + LoadDelayFrames;
    _loadTimer = scheduler.EveryUpdate([this, &scheduler, due] {
        if (scheduler.FrameCount() < due)
            return;
        _loadTimer.Dispose();
        Platform::Core::Log::Info("Palettes Service - Load default");
        _palettesModel.LoadDefaultPalettes();
    });
}

} // namespace Game::Src::Palettes
