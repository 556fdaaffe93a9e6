/*
 * Reads a JSON map of icon names and answers lookups by id. Parse checks the shape and reports
 * errors to its caller, while Load logs them and returns an empty list, so a broken document shows
 * up again as an error on each GetIcon call.
 */
#include "shell/ui/views/IconsList.h"

#include "platform/core/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Game::Src::UI::Common {

using Platform::Core::Error;
using Platform::Core::Log::Warning;

IconsList IconsList::Load(const std::filesystem::path& document)
{
    std::ifstream file(document);
    if (!file) {
        Warning("Icons list - cannot read " + document.string());
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = Parse(text.str());
    if (!parsed) {
        Warning("Icons list - " + document.string() + ": " + parsed.GetError().Message);
        return {};
    }
    return std::move(*parsed);
}

Platform::Core::Expected<IconsList> IconsList::Parse(const std::string& text)
{
    // Exceptions are off, so malformed text comes back as a discarded value and is told apart from
    // valid JSON of the wrong shape.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return Platform::Core::Fail(Error::Kind::Parse, "not a JSON document");
    if (!json.is_object() || !json.contains("icons") || !json["icons"].is_object())
        return Platform::Core::Fail(Error::Kind::Invalid, "expected {\"icons\": {id: icon name}}");
    IconsList list;
    for (const auto& [id, name] : json["icons"].items()) {
        // One entry that is not a string rejects the whole document, so no partly filled list is
        // returned.
        if (!name.is_string())
            return Platform::Core::Fail(Error::Kind::Invalid, "the icon of \"" + id + "\" is not a name");
        list._icons[id] = name.get<std::string>();
    }
    return list;
}

std::string IconsList::GetIcon(const std::string& id) const
{
    auto found = _icons.find(id);
    if (found != _icons.end())
        return found->second;
    Platform::Core::Log::Error("Icons list - no icon for id \"" + id + "\"");
    return {};
}

} // namespace Game::Src::UI::Common
