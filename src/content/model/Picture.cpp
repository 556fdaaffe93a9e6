/*
 * Copies a catalogue record and derives the names and paths of the picture's three texture files.
 * A file name depends on Id alone, while the folder is OwnFolder when set and otherwise a
 * subfolder of the asset folder for that kind of texture. The look-ups by type dispatch to the
 * same path methods, so both routes give the same path.
 */
#include "content/model/Picture.h"

namespace Game::Src::Model {

Picture::Picture(const APIModel::APIPicture& picture)
    : Id(picture.id)
    , Url(picture.url)
    , UrlOutlines(picture.url_outlines)
    , UrlOutlinesSmall(picture.url_outlines_small)
    , UnlockTime(picture.unlock_time)
{
}

std::string Picture::SegmentsTextureFilename() const
{
    return "image_" + std::to_string(Id) + ".png";
}

std::string Picture::SegmentsTextureLocalPath(const std::string& assetFolder) const
{
    // The user's own files lie side by side without subfolders, so only the name endings keep them
    // apart: for Id 7, "image_7.png", "image_7_outlines.png" and "image_7_outlines_small.jpg".
    if (!OwnFolder.empty())
        return OwnFolder + "/" + SegmentsTextureFilename();
    return assetFolder + "/PictureImages/Segments/" + SegmentsTextureFilename();
}

std::string Picture::OutlinesTextureFilename() const
{
    return "image_" + std::to_string(Id) + "_outlines.png";
}

std::string Picture::OutlinesTextureLocalPath(const std::string& assetFolder) const
{
    if (!OwnFolder.empty())
        return OwnFolder + "/" + OutlinesTextureFilename();
    return assetFolder + "/PictureImages/Outlines/" + OutlinesTextureFilename();
}

std::string Picture::OutlinesSmallTextureFilename() const
{
    return "image_" + std::to_string(Id) + "_outlines_small.jpg";
}

std::string Picture::OutlinesSmallTextureLocalPath(const std::string& assetFolder) const
{
    if (!OwnFolder.empty())
        return OwnFolder + "/" + OutlinesSmallTextureFilename();
    return assetFolder + "/PictureImages/Previews/" + OutlinesSmallTextureFilename();
}

std::string Picture::TextureUrl(TextureType type) const
{
    switch (type) {
    case TextureType::Segments:
        return Url;
    case TextureType::Outlines:
        return UrlOutlines;
    case TextureType::OutlinesSmall:
        return UrlOutlinesSmall;
    // The types for the user's work end here with an empty string instead of an error, so a caller
    // has to test for it.
    default:
        return {};
    }
}

std::string Picture::TextureLocalPath(TextureType type, const std::string& assetFolder) const
{
    switch (type) {
    case TextureType::Segments:
        return SegmentsTextureLocalPath(assetFolder);
    case TextureType::Outlines:
        return OutlinesTextureLocalPath(assetFolder);
    case TextureType::OutlinesSmall:
        return OutlinesSmallTextureLocalPath(assetFolder);
    default:
        return {};
    }
}

} // namespace Game::Src::Model
