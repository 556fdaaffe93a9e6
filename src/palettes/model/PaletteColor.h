#pragma once

#include "platform/core/Math.h"
#include "platform/rx/ReactiveProperty.h"

#include <cstdint>
#include <memory>

namespace Game::Src::Palettes {

using ReactiveColor = Platform::Rx::ReactiveProperty<Platform::Core::Color>;

// One entry of a colour palette. Copies share the two colour objects, so every copy observes
// and edits the same colours. For a solid colour both are equal; for a gradient they are its ends.
struct PaletteColor {
    PaletteColor(const Platform::Core::Color& main, const Platform::Core::Color& secondary, std::int32_t index)
        : Index(index)
        , MainColor(std::make_shared<ReactiveColor>(main))
        , SecondaryColor(std::make_shared<ReactiveColor>(secondary))
    {
    }

    std::int32_t Index = 0;
    std::shared_ptr<ReactiveColor> MainColor;
    std::shared_ptr<ReactiveColor> SecondaryColor;
};

} // namespace Game::Src::Palettes
