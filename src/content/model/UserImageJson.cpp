#include "content/model/UserImageJson.h"

namespace Game::Src::Model {
namespace {

template <class T> void ReadKey(const nlohmann::ordered_json& json, const char* key, T& target)
{
    auto it = json.find(key);
    if (it != json.end() && !it->is_null())
        target = it->template get<T>();
}

} // namespace

void to_json(nlohmann::ordered_json& json, const UserImage& image)
{
    json = nlohmann::ordered_json::object();
    json["id"] = image.id;
    json["colorsFileName"] = image.colorsFileName;
    json["timestamp"] = image.timestamp;
    json["lastOpenTimestamp"] = image.lastOpenTimestamp;
    json["filterId"] = image.filterId;
    json["isFinished"] = image.isFinished;
}

void from_json(const nlohmann::ordered_json& json, UserImage& image)
{
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "a user image is not an object", &json);
    ReadKey(json, "id", image.id);
    ReadKey(json, "colorsFileName", image.colorsFileName);
    ReadKey(json, "timestamp", image.timestamp);
    ReadKey(json, "lastOpenTimestamp", image.lastOpenTimestamp);
    ReadKey(json, "filterId", image.filterId);
    ReadKey(json, "isFinished", image.isFinished);
}

} // namespace Game::Src::Model
