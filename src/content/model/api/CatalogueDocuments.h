#pragma once

#include "content/model/api/APIModel.h"
#include "platform/core/Expected.h"

#include <string_view>

namespace Game::Src::Model::APIModel {

// Readers of the two catalogue documents. Unknown keys are ignored and a missing key reads as
// its empty value; text that is no JSON, or a key of the wrong type, fails with the reason.
Platform::Core::Expected<APIResponseCategories> ParseCategoriesDocument(std::string_view text);
Platform::Core::Expected<APIResponsePictures> ParsePicturesDocument(std::string_view text);

} // namespace Game::Src::Model::APIModel
