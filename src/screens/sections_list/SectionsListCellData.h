#pragma once

#include "content/model/Category.h"
#include "platform/core/Math.h"
#include "shell/common/CellData.h"

#include <functional>
#include <string>
#include <vector>

namespace Game::Src::UI::Windows::Menu::Browser::SectionsList::CellData {

// A section's localised title.
struct HeaderCellData final : UI::Common::CellData {
    std::string LocalisationKey;
    float Size() const override { return 48; }
};

// One row of category tiles, at most the number of columns.
struct CategoriesCellData final : UI::Common::CellData {
    float SizeOverride = 0;
    std::vector<Model::Category> Categories;
    std::function<void(const Model::Category&)> OnCategorySelected;
    float Size() const override { return SizeOverride; }
};

// A horizontally scrolling row of the thumbnails of one category.
struct PicturesCellData final : UI::Common::CellData {
    float SizeOverride = 0;
    float CellSize = 0; // width of one thumbnail
    Platform::Core::Color TitleColor;
    Model::Category Category;
    std::function<void(const Model::Picture&)> OnPictureSelected;
    float Size() const override { return SizeOverride; }
};

// The banner asking for a store review.
struct BannerCellData final : UI::Common::CellData {
    float Height = 200;
    std::function<void()> OnSelected;
    float Size() const override { return Height; }
};

} // namespace Game::Src::UI::Windows::Menu::Browser::SectionsList::CellData
