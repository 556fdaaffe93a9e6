#pragma once

#include "content/model/TextureType.h"
#include "content/model/api/APIModel.h"

#include <cstdint>
#include <string>

namespace Game::Src::Model {

// One catalogue picture; a value record. The empty picture has Id 0.
// Local paths take the asset folder (its platform path, no trailing separator): they name where
// a packaged copy may lie and key the in-memory texture cache.
struct Picture {
    std::int32_t Id = 0;
    std::string Url; // segments texture (PNG)
    std::string UrlOutlines; // outlines texture (PNG)
    std::string UrlOutlinesSmall; // small outline preview (JPEG); may be empty
    std::int32_t UnlockTime = 0; // whole hours after installation
    // A picture of the user's own (an imported photo): its three files lie in this folder of the
    // data folder and it has no URLs. Empty for catalogue pictures.
    std::string OwnFolder;

    Picture() = default;
    explicit Picture(const APIModel::APIPicture& picture);

    bool IsEmpty() const { return Id == 0; }

    std::string SegmentsTextureFilename() const;
    std::string SegmentsTextureLocalPath(const std::string& assetFolder) const;
    std::string OutlinesTextureFilename() const;
    std::string OutlinesTextureLocalPath(const std::string& assetFolder) const;
    std::string OutlinesSmallTextureFilename() const;
    std::string OutlinesSmallTextureLocalPath(const std::string& assetFolder) const;

    // The catalogue textures by type (Segments, Outlines, OutlinesSmall); empty for other types.
    std::string TextureUrl(TextureType type) const;
    std::string TextureLocalPath(TextureType type, const std::string& assetFolder) const;

    friend bool operator==(const Picture&, const Picture&) = default;
};

} // namespace Game::Src::Model
