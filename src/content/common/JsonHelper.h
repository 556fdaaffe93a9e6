#pragma once

#include "platform/core/Expected.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Common {

// Wraps a list as {"Items":[...]}, written compactly with keys in record order. Records provide
// to_json/from_json for nlohmann::ordered_json.
class JsonHelper {
public:
    template <class T> struct Wrapper {
        std::vector<T> Items;
    };

    template <class T> static std::string ToJson(const std::vector<T>& array)
    {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const auto& item : array)
            items.push_back(item);
        nlohmann::ordered_json wrapper;
        wrapper["Items"] = std::move(items);
        return wrapper.dump();
    }

    // Called with the index and reason of an item refused for an out-of-range value.
    using RefusedItem = std::function<void(std::size_t, const std::string&)>;

    // Fails on text that is no JSON object or whose "Items" is neither missing nor an array. An
    // item whose reading throws out_of_range is left out and reported to `refused` when one is
    // given; without one the whole text fails.
    template <class T>
    static Platform::Core::Expected<std::vector<T>> FromJson(std::string_view text, const RefusedItem& refused = {})
    {
        using Platform::Core::Error;
        try {
            const auto document = nlohmann::ordered_json::parse(text.begin(), text.end());
            if (!document.is_object())
                return Platform::Core::Fail(Error::Kind::Parse, "the document is not an object");
            Wrapper<T> wrapper;
            auto items = document.find("Items");
            if (items == document.end() || items->is_null())
                return wrapper.Items;
            if (!items->is_array())
                return Platform::Core::Fail(Error::Kind::Parse, "\"Items\" is not an array");
            for (std::size_t i = 0; i < items->size(); ++i) {
                try {
                    wrapper.Items.push_back((*items)[i].template get<T>());
                } catch (const nlohmann::json::out_of_range& e) {
                    if (!refused)
                        throw;
                    refused(i, e.what());
                }
            }
            return wrapper.Items;
        } catch (const nlohmann::json::exception& e) {
            return Platform::Core::Fail(Error::Kind::Parse, e.what());
        }
    }
};

} // namespace Common
