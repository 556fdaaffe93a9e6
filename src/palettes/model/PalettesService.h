#pragma once

#include "palettes/model/PalettesModel.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"

namespace Game::Src::Palettes {

// Loads the palettes a fixed number of frames after it is created, off the start-up frames.
class PalettesService {
public:
    static constexpr int LoadDelayFrames = 15;

    PalettesService(PalettesModel& palettesModel, Platform::Rx::IFrameScheduler& scheduler);
    PalettesService(const PalettesService&) = delete;
    PalettesService& operator=(const PalettesService&) = delete;

private:
    PalettesModel& _palettesModel;
    Platform::Rx::Subscription _loadTimer; // ends with the service
};

} // namespace Game::Src::Palettes
