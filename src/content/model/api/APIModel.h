#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Records of the two catalogue documents, as read. Keys not listed are ignored; a missing key
// reads as the empty value of its type.
namespace Game::Src::Model::APIModel {

struct APISection {
    std::int32_t type = 0;
    std::string title;
    std::string color_hex;
    std::vector<std::string> categories;
};

struct APIResponseCategories {
    std::vector<APISection> sections;
    std::string trending_id;
};

struct APIPicture {
    std::int32_t id = 0;
    std::vector<std::string> categories;
    std::string url;
    std::string url_outlines;
    std::string url_outlines_small;
    std::int32_t unlock_time = 0;
};

struct APIResponsePictures {
    std::vector<APIPicture> pictures;
};

} // namespace Game::Src::Model::APIModel
