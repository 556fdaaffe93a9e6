#pragma once

#include "variables/commands/Command.h"

namespace Game::Src::Variables {

struct HomeCommandParameters {
    HomeCommandParameters() = default;
    explicit HomeCommandParameters(bool showAd)
        : ShowAd(showAd)
    {
    }
    // Whether an advertisement may be shown on the way back to the menu.
    bool ShowAd = false;
    friend bool operator==(const HomeCommandParameters&, const HomeCommandParameters&) = default;
};

// Returns from the coloring scene to the menu.
class HomeCommand : public ::Variables::Source::Commands::Command<HomeCommandParameters> {
public:
    using Parameters = HomeCommandParameters;
};

} // namespace Game::Src::Variables
