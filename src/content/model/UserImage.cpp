/*
 * Names the files that belong to one piece of the user's work and recognises such names again. The
 * name of the colours file is built from picture id, creation time and an optional suffix, and the
 * other files put a prefix before it. IsGeneratedColorsFileName reads that form back from left to
 * right, so a change to ColorsFileNameFor must be matched there.
 */
#include "content/model/UserImage.h"

#include <cctype>
#include <filesystem>
#include <string_view>

namespace Game::Src::Model {
namespace {

// Consumes one or more decimal digits (with an optional leading '-' when allowed).
bool EatNumber(std::string_view& rest, bool allowSign)
{
    std::size_t i = 0;
    if (allowSign && i < rest.size() && rest[i] == '-')
        ++i;
    const std::size_t start = i;
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])))
        ++i;
    // Counts digits without the sign. On failure nothing has been removed from rest yet.
    if (i == start || i - start > 20)
        return false;
    rest.remove_prefix(i);
    return true;
}

// Leaves rest untouched when the literal does not match, which lets a caller try another form from
// the same place.
bool EatLiteral(std::string_view& rest, std::string_view literal)
{
    if (!rest.starts_with(literal))
        return false;
    rest.remove_prefix(literal.size());
    return true;
}

// The name must be relative: joining an absolute path with operator/ discards the folder.
std::string Join(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

} // namespace

UserImage::UserImage(const Picture& picture, std::int64_t nowSeconds)
    : id(picture.Id)
    , colorsFileName(ColorsFileNameFor(picture.Id, nowSeconds))
    , timestamp(nowSeconds)
    , lastOpenTimestamp(nowSeconds)
{
}

std::string UserImage::ColorsFileNameFor(std::int32_t pictureId, std::int64_t seconds, int suffix)
{
    std::string name = "image_" + std::to_string(pictureId) + "_" + std::to_string(seconds);
    if (suffix > 0)
        name += "_" + std::to_string(suffix);
    return name + "_colors.png";
}

bool UserImage::IsGeneratedColorsFileName(const std::string& name)
{
    std::string_view rest = name;
    // Both numbers may be negative, as the id and the seconds are signed.
    if (!EatLiteral(rest, "image_") || !EatNumber(rest, true) || !EatLiteral(rest, "_") || !EatNumber(rest, true))
        return false;
    if (EatLiteral(rest, "_colors.png"))
        return rest.empty();
    // For "image_12_1700000000_2_colors.png", "_2_colors.png" is left here: "_", 2 and the ending
    // are consumed in turn. The suffix takes no sign because it is written only when above zero.
    // The final empty check refuses names with text after the ending.
    return EatLiteral(rest, "_") && EatNumber(rest, false) && EatLiteral(rest, "_colors.png") && rest.empty();
}

std::string UserImage::ColorsTexturePath(const std::string& dataFolder) const
{
    return Join(dataFolder, ColorsTextureName());
}
std::string UserImage::ColorsSecondaryTexturePath(const std::string& dataFolder) const
{
    return Join(dataFolder, ColorsSecondaryTextureName());
}
std::string UserImage::PreviewTexturePath(const std::string& dataFolder) const
{
    return Join(dataFolder, PreviewTextureName());
}
std::string UserImage::PaintMapTexturePath(const std::string& dataFolder) const
{
    return Join(dataFolder, PaintMapTextureName());
}
std::string UserImage::EffectsTexturePath(const std::string& dataFolder) const
{
    return Join(dataFolder, EffectsTextureName());
}

std::optional<std::string> UserImage::TextureName(TextureType type) const
{
    switch (type) {
    case TextureType::Colors:
        return ColorsTextureName();
    case TextureType::ColorsSecondary:
        return ColorsSecondaryTextureName();
    case TextureType::Preview:
        return PreviewTextureName();
    case TextureType::PaintMap:
        return PaintMapTextureName();
    case TextureType::Effects:
        return EffectsTextureName();
    default:
        return std::nullopt;
    }
}

std::optional<std::string> UserImage::TexturePath(TextureType type, const std::string& dataFolder) const
{
    auto name = TextureName(type);
    // Without a name there is no path; catalogue types leave here.
    if (!name)
        return std::nullopt;
    return Join(dataFolder, *name);
}

} // namespace Game::Src::Model
