#pragma once

#include "content/model/Picture.h"
#include "content/model/TextureType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Game::Src::Model {

// One piece of the user's work on one catalogue picture. A reference object: one instance per
// user image, shared (std::shared_ptr) by everyone who holds it. The fields are the persisted
// record, in file order. Paths take the persistent data folder.
class UserImage {
public:
    std::int32_t id = 0; // the catalogue picture's Id
    std::string colorsFileName; // every other file name derives from it
    std::int64_t timestamp = 0; // creation, whole seconds since 1970-01-01 UTC
    std::int64_t lastOpenTimestamp = 0; // last open or finish, same unit
    std::string filterId; // empty until finished and shared
    bool isFinished = false;

    UserImage() = default;
    // A new work on `picture` created at `nowSeconds`, named "image_{id}_{now}_colors.png".
    UserImage(const Picture& picture, std::int64_t nowSeconds);

    // "image_{id}_{seconds}_colors.png", or with a "_{suffix}" before "_colors.png" when
    // suffix > 0 (used when the plain name is taken).
    static std::string ColorsFileNameFor(std::int32_t pictureId, std::int64_t seconds, int suffix = 0);
    // True for names of the generated form only: safe to join to the data folder.
    static bool IsGeneratedColorsFileName(const std::string& name);

    std::string ColorsTextureName() const { return colorsFileName; }
    std::string ColorsSecondaryTextureName() const { return "colorsSecondary_" + colorsFileName; }
    std::string PreviewTextureName() const { return "preview_" + colorsFileName; }
    std::string PaintMapTextureName() const { return "paintMap_" + colorsFileName; }
    std::string EffectsTextureName() const { return "effects" + colorsFileName; }

    std::string ColorsTexturePath(const std::string& dataFolder) const;
    std::string ColorsSecondaryTexturePath(const std::string& dataFolder) const;
    std::string PreviewTexturePath(const std::string& dataFolder) const;
    std::string PaintMapTexturePath(const std::string& dataFolder) const;
    std::string EffectsTexturePath(const std::string& dataFolder) const;

    // The user's files by type (Colors, ColorsSecondary, Preview, PaintMap, Effects); none for
    // catalogue types.
    std::optional<std::string> TextureName(TextureType type) const;
    std::optional<std::string> TexturePath(TextureType type, const std::string& dataFolder) const;
};

using UserImagePtr = std::shared_ptr<UserImage>;

} // namespace Game::Src::Model
