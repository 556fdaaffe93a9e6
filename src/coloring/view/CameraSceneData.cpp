/*
 * Reads the camera set-up from a JSON file laid over the built-in values. A key that is absent
 * keeps its default, but one malformed value or a pair of corners in the wrong order rejects the
 * whole file. Callers therefore get a usable set-up in every case, and failures show only in the
 * log.
 */
#include "coloring/view/CameraSceneData.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Game::Src::ColoringBook {

using Json = nlohmann::json;
using Platform::Core::Vector2;

namespace {

constexpr const char* Prefix = "Camera Controls - ";

// Returns false only for a key that is present and malformed. The target may already be
// overwritten by then, which is why Load falls back to a separate untouched copy.
bool ReadPoint(const Json& document, const char* key, Vector2& into)
{
    if (!document.contains(key))
        return true;
    const Json& value = document[key];
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    into = { value[0].get<float>(), value[1].get<float>() };
    return std::isfinite(into.x) && std::isfinite(into.y);
}

bool ReadPositive(const Json& document, const char* key, float& into)
{
    if (!document.contains(key))
        return true;
    if (!document[key].is_number())
        return false;
    into = document[key].get<float>();
    return std::isfinite(into) && into > 0.f;
}

} // namespace

CameraSceneData CameraSceneData::Load(const std::filesystem::path& file)
{
    const CameraSceneData defaults;
    const auto text = Platform::Storage::ReadTextFile(file);
    if (!text) {
        Platform::Core::Log::Error(std::string(Prefix) + "Cannot read " + file.string() + ": " + text.GetError().Message
            + "; using the built-in camera set-up");
        return defaults;
    }
    // With exceptions turned off, unparsable text gives a discarded value, which then fails the
    // is_object test below.
    const Json document = Json::parse(*text, nullptr, false);
    CameraSceneData data;
    // The corners are compared after merging with the defaults, so a file that gives only a
    // BoundaryMin x of 12 fails against the default maximum of 10.24.
    const bool valid = document.is_object() && ReadPoint(document, "BoundaryMin", data.BoundaryMin)
        && ReadPoint(document, "BoundaryMax", data.BoundaryMax)
        && ReadPoint(document, "CameraPosition", data.CameraPosition)
        && ReadPositive(document, "SmallestZoomSize", data.SmallestZoomSize)
        && ReadPoint(document, "PictureCenter", data.PictureCenter)
        && ReadPositive(document, "PictureSide", data.PictureSide) && data.BoundaryMin.x < data.BoundaryMax.x
        && data.BoundaryMin.y < data.BoundaryMax.y;
    if (!valid) {
        Platform::Core::Log::Error(
            std::string(Prefix) + "Broken camera set-up in " + file.string() + "; using the built-in camera set-up");
        return defaults;
    }
    return data;
}

} // namespace Game::Src::ColoringBook
