/*
 * Parses the two catalogue documents into plain records. Both parsers hand their text and a lambda
 * to ReadDocument, which parses it, requires an object at the root and lets the lambda build the
 * result with the Read helpers. The helpers treat a missing or null key as empty but throw on a
 * wrong type, and ReadDocument turns that into a Parse error. One bad field therefore rejects the
 * whole document; no partial result is returned.
 */
#include "content/model/api/CatalogueDocuments.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Game::Src::Model::APIModel {
namespace {

using nlohmann::json;
using Platform::Core::Error;
using Platform::Core::Fail;

// Thrown only inside this file and turned into an error value at its edge.
struct DocumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives nullptr for both a missing key and a JSON null, so the readers handle the two alike. The
// pointer refers into the parsed document and lives no longer than it.
const json* Member(const json& object, const char* key)
{
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::int32_t ReadInt32(const json& object, const char* key)
{
    const json* value = Member(object, key);
    if (!value)
        return 0;
    // A number written with a fraction or exponent is stored as a float, so even 5.0 is refused
    // here.
    if (!value->is_number_integer())
        throw DocumentError(std::string("\"") + key + "\" is not an integer");
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64 would become -1
    // and pass the range test.
    const bool inRange = value->is_number_unsigned()
        ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
        : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min()
            && value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!inRange)
        throw DocumentError(std::string("\"") + key + "\" is out of the 32-bit range");
    const auto wide = value->get<std::int64_t>();
    return static_cast<std::int32_t>(wide);
}

std::string ReadString(const json& object, const char* key)
{
    const json* value = Member(object, key);
    if (!value)
        return {};
    if (!value->is_string())
        throw DocumentError(std::string("\"") + key + "\" is not a string");
    return value->get<std::string>();
}

const json& ReadArray(const json& object, const char* key)
{
    // Static because the function returns a reference, which must stay valid after the call.
    // Callers can then loop over a missing array zero times without a special case.
    static const json empty = json::array();
    const json* value = Member(object, key);
    if (!value)
        return empty;
    if (!value->is_array())
        throw DocumentError(std::string("\"") + key + "\" is not an array");
    return *value;
}

std::vector<std::string> ReadStrings(const json& object, const char* key)
{
    std::vector<std::string> result;
    for (const auto& item : ReadArray(object, key)) {
        // A null inside the array is an error, unlike a null in place of the whole array.
        if (!item.is_string())
            throw DocumentError(std::string("\"") + key + "\" holds a value that is not a string");
        result.push_back(item.get<std::string>());
    }
    return result;
}

// find on a value that is not an object just reports nothing found, so without this check a number
// in a list of pictures would read as a picture with empty fields.
const json& RequireObject(const json& value, const char* what)
{
    if (!value.is_object())
        throw DocumentError(std::string(what) + " is not an object");
    return value;
}

template <class T, class Read> Platform::Core::Expected<T> ReadDocument(std::string_view text, Read read)
{
    try {
        // The helpers return references into this document, so the result built by read has to own
        // copies of what it keeps.
        const json document = json::parse(text.begin(), text.end());
        return read(RequireObject(document, "the document"));
    } catch (const json::exception& e) {
        return Fail(Error::Kind::Parse, e.what());
    } catch (const DocumentError& e) {
        return Fail(Error::Kind::Parse, e.what());
    }
}

} // namespace

Platform::Core::Expected<APIResponseCategories> ParseCategoriesDocument(std::string_view text)
{
    return ReadDocument<APIResponseCategories>(text, [](const json& document) {
        APIResponseCategories result;
        result.trending_id = ReadString(document, "trending_id");
        for (const auto& item : ReadArray(document, "sections")) {
            const json& section = RequireObject(item, "a section");
            // The values fill APISection by position, so their order must follow the order of its
            // fields.
            result.sections.push_back(APISection { ReadInt32(section, "type"), ReadString(section, "title"),
                ReadString(section, "color_hex"), ReadStrings(section, "categories") });
        }
        return result;
    });
}

Platform::Core::Expected<APIResponsePictures> ParsePicturesDocument(std::string_view text)
{
    return ReadDocument<APIResponsePictures>(text, [](const json& document) {
        APIResponsePictures result;
        for (const auto& item : ReadArray(document, "pictures")) {
            const json& picture = RequireObject(item, "a picture");
            // Also filled by position: the three URLs are all strings, so swapping two of them, or
            // reordering the fields of APIPicture, would still compile and mix up the textures.
            result.pictures.push_back(APIPicture { ReadInt32(picture, "id"), ReadStrings(picture, "categories"),
                ReadString(picture, "url"), ReadString(picture, "url_outlines"),
                ReadString(picture, "url_outlines_small"), ReadInt32(picture, "unlock_time") });
        }
        return result;
    });
}

} // namespace Game::Src::Model::APIModel
