#pragma once

#include "content/model/Picture.h"
#include "content/model/api/APIModel.h"

#include <string>
#include <vector>

namespace Game::Src::Model {

// A category and its pictures in catalogue order; a value record. The empty category has no id.
struct Category {
    std::string Id;
    std::vector<Picture> Pictures;

    Category() = default;
    // Every picture of `data` whose "categories" holds `id` (exact, case-sensitive), in order.
    Category(std::string id, const APIModel::APIResponsePictures& data);
    // All given pictures in the given order.
    Category(std::string id, const std::vector<APIModel::APIPicture>& pictures);

    bool IsEmpty() const { return Id.empty() && Pictures.empty(); }
    std::string HeaderPath(const std::string& assetFolder) const;

    friend bool operator==(const Category&, const Category&) = default;
};

} // namespace Game::Src::Model
