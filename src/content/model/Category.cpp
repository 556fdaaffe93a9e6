/*
 * Builds a category's pictures from catalogue records, either by filtering the whole catalogue on
 * the category id or by converting a ready-made list.
 */
#include "content/model/Category.h"

#include <algorithm>

namespace Game::Src::Model {

Category::Category(std::string id, const APIModel::APIResponsePictures& data)
    : Id(std::move(id))
{
    // Compares with the member Id because the parameter id has already been moved from.
    for (const auto& picture : data.pictures)
        if (std::ranges::find(picture.categories, Id) != picture.categories.end())
            Pictures.emplace_back(picture);
}

Category::Category(std::string id, const std::vector<APIModel::APIPicture>& pictures)
    : Id(std::move(id))
{
    Pictures.reserve(pictures.size());
    for (const auto& picture : pictures)
        Pictures.emplace_back(picture);
}

std::string Category::HeaderPath(const std::string& assetFolder) const
{
    return assetFolder + "/CategoriesImages/Headers/category_" + Id + "_header.png";
}

} // namespace Game::Src::Model
