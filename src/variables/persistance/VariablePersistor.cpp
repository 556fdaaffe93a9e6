/*
 * Bundles the texts of several items into one JSON document and restores them from it. Save and
 * Load pass the persistor itself to the serializer, which calls back GetStringValue to obtain the
 * document or SetStringValue to apply one. Items and serializer are raw pointers that must stay
 * valid as long as the persistor is used. An item that reports an error is logged and skipped, so
 * it does not stop the rest.
 */
#include "variables/persistance/VariablePersistor.h"

#include "platform/core/Log.h"
#include "variables/utils/JsonHelper.h"

#include <algorithm>

namespace Brelk::Variables::Persistance {

namespace Log = Platform::Core::Log;
namespace JsonHelper = Utils::JsonHelper;
using Platform::Core::Expected;

namespace {
constexpr const char* Prefix = "<color=#4169E1>Persistor</color> - ";
}

VariablePersistor::VariablePersistor(
    std::string filename, std::vector<PersistableAsset*> serializedItems, ValueSerializer* serializer)
    : _filename(std::move(filename))
    , _serializedItems(std::move(serializedItems))
    , _serializer(serializer)
{
}

Expected<std::string> VariablePersistor::GetStringValue() const
{
    JsonHelper::Dictionary map;
    for (const auto* item : _serializedItems) {
        auto value = item->GetStringValue();
        // A failing item is left out of the document, so the save as a whole can still succeed
        // without its entry.
        if (!value) {
            Log::Error(std::string(Prefix)
                + "Problem getting data to be saved for key, exception: " + value.GetError().Message);
            continue;
        }
        JsonHelper::SetEntry(map, item->GetKey(), std::move(*value));
    }
    return JsonHelper::DictionaryToJson(map);
}

Expected<void> VariablePersistor::SetStringValue(const std::string& text)
{
    auto parsed = JsonHelper::DictionaryFromJson(text);
    // Text that does not parse becomes an empty map, so the loop still runs and logs a
    // missing-entry warning for each item before the parse error is returned.
    const JsonHelper::Dictionary map = parsed ? std::move(*parsed) : JsonHelper::Dictionary {};
    for (auto* item : _serializedItems) {
        const std::string key = item->GetKey();
        auto found = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == key; });
        if (found == map.end()) {
            Log::Warning(std::string(Prefix) + "Item \"" + key + "\" not found in persistent storage");
            continue;
        }
        // The flag is set only for text the item accepted; missing or refused items keep the flag
        // they had.
        auto restored = item->SetStringValue(found->second);
        if (restored)
            item->SkipDefaultValueReset = true;
        else
            Log::Error(std::string(Prefix) + "Problem loading variable \"" + key
                + "\", exception: " + restored.GetError().Message);
    }
    if (!parsed)
        return Platform::Core::Unexpected<Platform::Core::Error> { parsed.GetError() };
    return {};
}

void VariablePersistor::Save()
{
    Log::Info(std::string(Prefix) + "Saving data to persistent storage");
    // The constructor accepts a null serializer, so the problem is reported here, at first use.
    if (!_serializer) {
        Log::Error(std::string(Prefix) + "Serializer is missing, please assing one");
        return;
    }
    if (!_serializer->Save(*this))
        Log::Error(std::string(Prefix) + "Save was unsuccesfull!");
}

void VariablePersistor::Load()
{
    Log::Info(std::string(Prefix) + "Loading data from persistent storage");
    if (!_serializer) {
        Log::Error(std::string(Prefix) + "Serializer is missing, please assing one");
        return;
    }
    if (!_serializer->Load(*this))
        Log::Warning(
            std::string(Prefix) + "Load was unsuccesfull, this might be because no save file was created previously");
}

} // namespace Brelk::Variables::Persistance
