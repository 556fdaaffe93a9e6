#pragma once

#include <cstdint>

namespace Game::Src::Model {

// How the browser shows a section. The value 4 is not used.
enum class SectionType : std::int32_t {
    Categories = 0,
    NewContent = 1,
    Review = 2,
    Trending = 3,
    Pictures = 5,
};

} // namespace Game::Src::Model
