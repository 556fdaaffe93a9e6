#pragma once

#include "content/model/Picture.h"
#include "content/model/UserImage.h"

#include <optional>

namespace Game::Src::ColoringBook::Model {

// The picture being coloured and the user's work on it; filled by the game starter.
struct ColoringBookParameters {
    Game::Src::Model::Picture Picture;
    Game::Src::Model::UserImagePtr UserImage;
};

} // namespace Game::Src::ColoringBook::Model
