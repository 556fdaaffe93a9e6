/*
 * Reads palette documents from JSON into plain records and writes palette sets back. Small readers
 * each handle one member type and report a wrong type by returning false; ReadTexture and
 * ReadPalette chain them, and the two Parse functions turn a false into a Parse error. Records are
 * filled as reading goes along, so after a failure they may be half filled and are dropped. Colour
 * texts are only checked to be strings here; their meaning is left to later parsing.
 */
#include "palettes/model/PaletteData.h"

#include <nlohmann/json.hpp>

namespace Game::Src::Palettes {

namespace {

using Json = nlohmann::json;
using Platform::Core::Error;
using Platform::Core::Fail;

// Reads member `key` of `object` into `out` when present; false when it has the wrong type.
bool ReadInt(const Json& object, const char* key, std::int32_t& out)
{
    const auto it = object.find(key);
    // A missing member and an explicit null both count as success and leave the caller's default
    // in place. The other readers follow the same rule.
    if (it == object.end() || it->is_null())
        return true;
    // The test is on how the number is written: 2 is accepted, 2.0 is stored as a floating-point
    // number and refused.
    if (!it->is_number_integer())
        return false;
    out = it->get<std::int32_t>();
    return true;
}

bool ReadString(const Json& object, const char* key, std::string& out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const Json& object, const char* key, bool& out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_boolean())
        return false;
    out = it->get<bool>();
    return true;
}

bool ReadStrings(const Json& object, const char* key, std::vector<std::string>& out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_array())
        return false;
    for (const Json& element : *it) {
        if (!element.is_string())
            return false;
        // Elements are appended, so the list should be empty on entry; a wrong element later on
        // leaves the earlier ones in it.
        out.push_back(element.get<std::string>());
    }
    return true;
}

bool ReadTexture(const Json& object, TexturePaletteData& out)
{
    // The object test comes first because find on a non-object just reports "not found", and an
    // element such as 5 would then pass as a texture with all defaults.
    return object.is_object() && ReadString(object, "Id", out.Id) && ReadInt(object, "Tiling", out.Tiling)
        && ReadString(object, "Color", out.Color) && ReadBool(object, "Scalable", out.Scalable);
}

bool ReadPalette(const Json& object, PaletteData& out)
{
    if (!object.is_object() || !ReadInt(object, "Id", out.Id) || !ReadString(object, "Name", out.Name)
        || !ReadString(object, "Color", out.Color) || !ReadString(object, "ColorSecondary", out.ColorSecondary)
        || !ReadStrings(object, "Colors", out.Colors))
        return false;
    const auto textures = object.find("Textures");
    // Colour palettes need no "Textures" member, so its absence is not an error.
    if (textures == object.end() || textures->is_null())
        return true;
    if (!textures->is_array())
        return false;
    for (const Json& element : *textures) {
        TexturePaletteData texture;
        if (!ReadTexture(element, texture))
            return false;
        out.Textures.push_back(std::move(texture));
    }
    return true;
}

Platform::Core::Expected<Json> ParseObject(std::string_view json)
{
    // With exceptions turned off, bad text comes back as a discarded value instead of a throw, and
    // must be tested before any other use.
    Json document = Json::parse(json, nullptr, false);
    if (document.is_discarded())
        return Fail(Error::Kind::Parse, "not valid JSON");
    if (!document.is_object())
        return Fail(Error::Kind::Parse, "the document is not a JSON object");
    return document;
}

} // namespace

Platform::Core::Expected<PaletteSetData> ParsePaletteSetData(std::string_view json)
{
    TINTARA_TRY_ASSIGN(auto document, ParseObject(json));
    PaletteSetData data;
    // A missing version stays 0, which parses here but which the Palette constructor reports as
    // unsupported.
    if (!ReadInt(document, "Version", data.Version))
        return Fail(Error::Kind::Parse, "\"Version\" is not an integer");
    const auto items = document.find("Items");
    if (items == document.end() || items->is_null())
        return data;
    if (!items->is_array())
        return Fail(Error::Kind::Parse, "\"Items\" is not an array");
    for (const Json& element : *items) {
        PaletteData palette;
        // One bad item fails the whole document, so a caller never gets a set with items silently
        // left out.
        if (!ReadPalette(element, palette))
            return Fail(Error::Kind::Parse, "an item of \"Items\" has members of the wrong type");
        data.Items.push_back(std::move(palette));
    }
    return data;
}

Platform::Core::Expected<MasterPaletteData> ParseMasterPaletteData(std::string_view json)
{
    TINTARA_TRY_ASSIGN(auto document, ParseObject(json));
    MasterPaletteData data;
    if (!ReadStrings(document, "Colors", data.Colors))
        return Fail(Error::Kind::Parse, "\"Colors\" is not an array of colour texts");
    return data;
}

std::string WritePaletteSetData(const PaletteSetData& data)
{
    // ordered_json keeps the members in the order they are added.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const PaletteData& palette : data.Items) {
        nlohmann::ordered_json textures = nlohmann::ordered_json::array();
        // Lists made up only of pairs that start with a string become JSON objects in nlohmann,
        // not arrays. An element that breaks this pattern would change the shape of the output.
        for (const TexturePaletteData& texture : palette.Textures)
            textures.push_back({ { "Id", texture.Id }, { "Tiling", texture.Tiling }, { "Color", texture.Color },
                { "Scalable", texture.Scalable } });
        items.push_back({ { "Id", palette.Id }, { "Name", palette.Name }, { "Color", palette.Color },
            { "ColorSecondary", palette.ColorSecondary }, { "Colors", palette.Colors }, { "Textures", textures } });
    }
    // Members are written in the order of these assignments, so an empty set of version 2 gives
    // {"Version":2,"Items":[]}.
    nlohmann::ordered_json document;
    document["Version"] = data.Version;
    document["Items"] = std::move(items);
    return document.dump();
}

} // namespace Game::Src::Palettes
