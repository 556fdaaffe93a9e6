#pragma once

#include "content/model/Category.h"
#include "content/model/SectionType.h"
#include "content/model/api/APIModel.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace Game::Src::Model {

// One row group of the browser's home screen; a value record.
struct Section {
    SectionType Type = SectionType::Categories;
    std::string Title;
    Platform::Core::Color Color;
    std::vector<Category> Categories;

    // Shown when "color_hex" is missing or no colour: 83, 81, 97 of 255.
    static constexpr Platform::Core::Color DefaultColor { 0.3254902f, 0.31764707f, 0.38039216f, 1.f };

    Section() = default;
    Section(const APIModel::APISection& section, const APIModel::APIResponsePictures& data);

    friend bool operator==(const Section&, const Section&) = default;
};

} // namespace Game::Src::Model
