#pragma once

#include "platform/core/Expected.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Brelk::Variables::Utils {

// JSON helpers over plain records (types with nlohmann to_json/from_json). Arrays travel as the
// member "Items" of an object, the form the stored documents use.
namespace JsonHelper {

// An array as the one member "Items" of an object.
template <class T> struct Wrapper {
    std::vector<T> Items;
};
template <class T> void to_json(nlohmann::json& json, const Wrapper<T>& wrapper)
{
    json = nlohmann::json { { "Items", wrapper.Items } };
}
template <class T> void from_json(const nlohmann::json& json, Wrapper<T>& wrapper)
{
    json.at("Items").get_to(wrapper.Items);
}

// One entry of a dictionary document.
struct DictionaryWrapper {
    std::string Key;
    std::string Value;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DictionaryWrapper, Key, Value)

using Dictionary = std::vector<std::pair<std::string, std::string>>;

// Sets `key` to `value`, replacing an earlier entry's value in that entry's place.
void SetEntry(Dictionary& map, const std::string& key, std::string value);
// {"Items":[{"Key":…,"Value":…},…]}, compact, entries in order.
std::string DictionaryToJson(const Dictionary& map);
// Entries in document order, later duplicates replacing earlier values; an error when the text is
// not such a document. Elements without string Key and Value are skipped.
Platform::Core::Expected<Dictionary> DictionaryFromJson(const std::string& text);

// Compact; text that is not valid UTF-8 is written with replacement characters rather than failing.
template <class T> std::string ObjectToJson(const T& object)
{
    return nlohmann::json(object).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
template <class T> Platform::Core::Expected<T> ObjectFromJson(const std::string& text)
{
    try {
        return nlohmann::json::parse(text).get<T>();
    } catch (const nlohmann::json::exception& e) {
        return Platform::Core::Fail(Platform::Core::Error::Kind::Parse, e.what());
    }
}
template <class T> std::string ArrayToJson(const std::vector<T>& items)
{
    return nlohmann::json { { "Items", items } }.dump();
}
template <class T> Platform::Core::Expected<std::vector<T>> ArrayFromJson(const std::string& text)
{
    try {
        return nlohmann::json::parse(text).get<Wrapper<T>>().Items;
    } catch (const nlohmann::json::exception& e) {
        return Platform::Core::Fail(Platform::Core::Error::Kind::Parse, e.what());
    }
}

} // namespace JsonHelper
} // namespace Brelk::Variables::Utils
