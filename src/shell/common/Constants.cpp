/*
 * Turns the settings text into a Constants value, starting from the defaults and overwriting only
 * the keys that are present; callers get either a complete value or a Parse error, not a half-read
 * one.
 */
#include "shell/common/Constants.h"

#include <nlohmann/json.hpp>

namespace Game::Src::Common {
namespace {

using Platform::Core::Error;
using Platform::Core::Fail;

// Copies json[key] into `out` when present; false when present but not a string.
bool ReadString(const nlohmann::json& json, const char* key, std::string& out)
{
    auto found = json.find(key);
    if (found == json.end())
        return true;
    if (!found->is_string())
        return false;
    out = found->get<std::string>();
    return true;
}

} // namespace

Platform::Core::Expected<Constants> Constants::FromJson(std::string_view text)
{
    // With exceptions turned off, malformed text comes back as a discarded value, which is not an
    // object and so fails the next check.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
        return Fail(Error::Kind::Parse, "settings document is not a JSON object");
    Constants constants;
    bool ok = ReadString(json, "ContentUrl", constants.ContentUrl)
        && ReadString(json, "RemoteSettingsUrl", constants.RemoteSettingsUrl)
        && ReadString(json, "TermsUrl", constants.TermsUrl) && ReadString(json, "PrivacyUrl", constants.PrivacyUrl)
        && ReadString(json, "StoreUrl", constants.StoreUrl);
    if (ok && json.contains("AppInfo")) {
        // The object check is needed because a lookup in a string or number finds nothing, which
        // ReadString would accept as a key left out.
        const auto& info = json["AppInfo"];
        ok = info.is_object() && ReadString(info, "Android", constants.AppInfo.Android)
            && ReadString(info, "Ios", constants.AppInfo.Ios);
    }
    if (!ok)
        return Fail(Error::Kind::Parse, "settings document holds a value that is not a string");
    return constants;
}

} // namespace Game::Src::Common
