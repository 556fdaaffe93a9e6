#pragma once

#include "content/model/UserImage.h"

#include <nlohmann/json.hpp>

namespace Game::Src::Model {

// The persisted record: "id", "colorsFileName", "timestamp", "lastOpenTimestamp", "filterId",
// "isFinished", in that order. A missing key reads as its empty value; a wrong type fails with a
// type error, a number beyond its field's range (or not whole) with an out-of-range error.
void to_json(nlohmann::ordered_json& json, const UserImage& image);
void from_json(const nlohmann::ordered_json& json, UserImage& image);

} // namespace Game::Src::Model
