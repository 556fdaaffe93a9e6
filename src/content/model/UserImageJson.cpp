/*
 * Converts a user image to and from its JSON record. Reading goes through overloads of ReadKey,
 * chosen by the field's type: text is converted by the JSON library, whole numbers pass the range
 * checks of ReadWholeNumber, and booleans have their own overload. Failures leave as the library's
 * exceptions.
 */
#include "content/model/UserImageJson.h"

#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace Game::Src::Model {
namespace {

// A missing or null key leaves the target as it was, so the documented empty values depend on
// reading into a freshly constructed image.
template <class T> void ReadKey(const nlohmann::ordered_json& json, const char* key, T& target)
{
    auto it = json.find(key);
    if (it != json.end() && !it->is_null())
        target = it->template get<T>();
}

// Whole numbers of any JSON spelling, held to the field's range; anything else would convert with
// undefined behaviour.
template <std::integral T> T ReadWholeNumber(const nlohmann::ordered_json& value, const char* key)
{
    auto outOfRange = [&] {
        return nlohmann::json::out_of_range::create(
            406, std::string("\"") + key + "\" is out of range: " + value.dump(), &value);
    };
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values, and one above the int64 maximum would wrap when read as signed.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw outOfRange();
        return static_cast<T>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (!std::in_range<T>(number))
            throw outOfRange();
        return static_cast<T>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 as a double is one past the largest int64; the bounds are exact for smaller types.
        const double upper = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        const double lower = static_cast<double>(std::numeric_limits<T>::min());
        // The range test is negated as a whole so that NaN, which fails both comparisons, is
        // refused too. 5.0 passes and 5.5 fails the floor test.
        if (!(number >= lower && number < upper) || number != std::floor(number))
            throw outOfRange();
        return static_cast<T>(number);
    }
    throw nlohmann::json::type_error::create(302, std::string("\"") + key + "\" is not a number", &value);
}

template <std::integral T> void ReadKey(const nlohmann::ordered_json& json, const char* key, T& target)
{
    auto it = json.find(key);
    if (it != json.end() && !it->is_null())
        target = ReadWholeNumber<T>(*it, key);
}

// bool also satisfies std::integral. As a non-template, this overload wins over the one above,
// which would reject true and false as not being numbers.
void ReadKey(const nlohmann::ordered_json& json, const char* key, bool& target)
{
    auto it = json.find(key);
    if (it != json.end() && !it->is_null())
        target = it->get<bool>();
}

} // namespace

void to_json(nlohmann::ordered_json& json, const UserImage& image)
{
    // An ordered_json object keeps insertion order, so the order of the assignments below is the
    // order in the saved record.
    json = nlohmann::ordered_json::object();
    json["id"] = image.id;
    json["colorsFileName"] = image.colorsFileName;
    json["timestamp"] = image.timestamp;
    json["lastOpenTimestamp"] = image.lastOpenTimestamp;
    json["filterId"] = image.filterId;
    json["isFinished"] = image.isFinished;
}

// Fields are assigned one after another, so when a later key throws, the earlier ones have already
// changed in the image.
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
