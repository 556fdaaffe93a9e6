/*
 * Keeps a document as one string in a borrowed preferences store that must outlive the serializer;
 * Load hands the entry to the target, and Save sets the entry and then writes the store out.
 */
#include "variables/persistance/PreferencesSerializer.h"

#include "platform/core/Log.h"

namespace Brelk::Variables::Persistance {

namespace Log = Platform::Core::Log;

namespace {
constexpr const char* Prefix = "<color=#4169E1>Persistor</color> - ";
}

bool PreferencesSerializer::Load(ISerializable& target)
{
    const std::string key = target.GetKey();
    // A missing entry is not an error, so it answers false without logging.
    if (!_store.HasKey(key))
        return false;
    auto restored = target.SetStringValue(_store.GetString(key));
    if (!restored) {
        Log::Warning(std::string(Prefix) + "Preferences entry \"" + key + "\" could not be read ("
            + restored.GetError().Message + "), using defaults");
        return false;
    }
    return true;
}

bool PreferencesSerializer::Save(const ISerializable& value)
{
    auto text = value.GetStringValue();
    if (!text) {
        Log::Error(std::string(Prefix) + text.GetError().Message);
        return false;
    }
    _store.SetString(value.GetKey(), *text);
    // If this fails, the new text has already been set in the store, although false is returned.
    auto saved = _store.Save();
    if (!saved) {
        Log::Error(std::string(Prefix) + saved.GetError().Message);
        return false;
    }
    return true;
}

} // namespace Brelk::Variables::Persistance
