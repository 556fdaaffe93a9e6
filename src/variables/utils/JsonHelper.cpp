/*
 * Writes an ordered list of string pairs as a JSON document and reads it back. Reading passes each
 * valid element through SetEntry, whose linear search keeps keys unique, while writing emits the
 * pairs as they stand, duplicates included.
 */
#include "variables/utils/JsonHelper.h"

#include <algorithm>

namespace Brelk::Variables::Utils::JsonHelper {

using Platform::Core::Error;

std::string DictionaryToJson(const Dictionary& map)
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& [key, value] : map)
        items.push_back(nlohmann::ordered_json { { "Key", key }, { "Value", value } });
    nlohmann::ordered_json wrapper { { "Items", std::move(items) } };
    // Text that is not valid UTF-8 is written with replacement characters rather than failing.
    return wrapper.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Platform::Core::Expected<Dictionary> DictionaryFromJson(const std::string& text)
{
    // With exceptions turned off, bad text gives a discarded value, which must be tested before
    // members are read.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded())
        return Platform::Core::Fail(Error::Kind::Parse, "the text is not JSON");
    // The contains test comes first because operator[] on a non-const object would insert a null
    // member for a missing name.
    if (!document.is_object() || !document.contains("Items") || !document["Items"].is_array())
        return Platform::Core::Fail(Error::Kind::Parse, "the document has no \"Items\" array");
    Dictionary map;
    for (const auto& element : document["Items"]) {
        if (!element.is_object())
            continue;
        auto key = element.find("Key");
        auto value = element.find("Value");
        if (key == element.end() || value == element.end() || !key->is_string() || !value->is_string())
            continue;
        // Items a=1, b=2, a=3 give a=3, b=2.
        SetEntry(map, key->get<std::string>(), value->get<std::string>());
    }
    return map;
}

void SetEntry(Dictionary& map, const std::string& key, std::string value)
{
    auto found = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != map.end())
        found->second = std::move(value);
    else
        map.emplace_back(key, std::move(value));
}

} // namespace Brelk::Variables::Utils::JsonHelper
