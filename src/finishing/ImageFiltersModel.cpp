/*
 * Builds the list of picture filters from a JSON document and answers lookups in it. Load reads
 * the document and the shader sources the filters share, then LoadFilter turns one entry at a time
 * into a material. An entry that fails is logged and skipped, while a failure in the shared
 * sources ends the load. The constructor takes what is left and gives an id to filters without
 * one. After that the list and the default stay fixed, so an index or a reference from a lookup
 * holds for the life of the model.
 */
#include "finishing/ImageFiltersModel.h"

#include "coloring/model/DesignerImages.h"
#include "platform/core/Log.h"
#include "platform/gfx/ShaderProgram.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

namespace Game::Src::ColoringBook::Filters {

namespace Log = Platform::Core::Log;
using Platform::Core::Error;
using Platform::Core::Fail;

namespace {

constexpr const char* LogPrefix = "<color=#F0E68C>Image Filters</color> - ";

// A file name of the filters folder: plain names only, nothing that climbs out of it.
bool IsPlainRelativeName(const std::string& name)
{
    // The test goes part by part, so "soft/glow.frag" and "a..b.frag" pass while "../glow.frag"
    // and "soft/../glow.frag" do not.
    const std::filesystem::path path(name);
    if (name.empty() || path.is_absolute())
        return false;
    return std::none_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

// Null means "leave this entry out": Load goes on with the next one. Only the shader is required;
// a filter without a usable preview is still offered, with PreviewImage left null.
ImageFilterPtr LoadFilter(const nlohmann::json& entry, const std::string& vertex, const std::string& body,
    const std::filesystem::path& shaders, const std::filesystem::path& filters)
{
    auto filter = std::make_shared<ImageFilter>();
    filter->Id = entry.value("id", "");
    filter->NameLocalizableTerm = entry.value("name", "");
    const std::string shaderName = entry.value("shader", "");
    if (!IsPlainRelativeName(shaderName)) {
        Log::Error(std::string(LogPrefix) + "filter \"" + filter->Id + "\" names no usable shader");
        return nullptr;
    }
    auto look = Platform::Storage::ReadTextFile(shaders / shaderName);
    if (!look) {
        Log::Error(std::string(LogPrefix) + "filter \"" + filter->Id + "\": " + look.GetError().Message);
        return nullptr;
    }
    // The shared body comes first so that the filter's own source can use what it declares. The
    // line break keeps the body's last line from running into the filter's first one.
    auto program = Platform::Gfx::ShaderProgram::FromSource("filters/" + shaderName, vertex, body + "\n" + *look);
    filter->RenderingMagerial = std::make_shared<Platform::Gfx::Material>(std::move(program));
    filter->RenderingMagerial->Name = "Filter " + filter->Id;
    const std::string preview = entry.value("preview", "");
    if (IsPlainRelativeName(preview))
        filter->PreviewImage = Model::DesignerImages::LoadPng(filters / preview);
    return filter;
}

} // namespace

// New ids are written into the filter objects themselves, which the caller may also hold. They
// differ from run to run, so such an id stored with a work would not be found after a restart.
ImageFiltersModel::ImageFiltersModel(std::vector<ImageFilterPtr> filters, ImageFilterPtr defaultFilter)
    : _filters(std::move(filters))
    , _defaultFilter(std::move(defaultFilter))
{
    for (auto& filter : _filters)
        if (filter->Id.empty())
            filter->Id = NewUniqueId();
}

Platform::Core::Expected<std::unique_ptr<ImageFiltersModel>> ImageFiltersModel::Load(
    const std::filesystem::path& assets)
{
    const auto filtersFolder = assets / "filters";
    const auto shaders = assets / "shaders" / "filters";
    auto text = Platform::Storage::ReadTextFile(filtersFolder / "filters.json");
    if (!text)
        return Platform::Core::Unexpected<Error> { text.GetError() };
    // With exceptions off, malformed JSON gives a discarded value. That is not an object, so the
    // next test reports it as a parse error.
    const auto document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object() || !document.contains("filters") || !document["filters"].is_array())
        return Fail(Error::Kind::Parse, "filters.json is not a filters document");
    const std::string bodyName = document.value("shaderBody", "");
    if (!IsPlainRelativeName(bodyName))
        return Fail(Error::Kind::Invalid, "filters.json names no shader body");
    auto body = Platform::Storage::ReadTextFile(shaders / bodyName);
    auto vertex = Platform::Storage::ReadTextFile(assets / "shaders" / "coloring" / "combine.vert");
    if (!body || !vertex)
        return Platform::Core::Unexpected<Error> { !body ? body.GetError() : vertex.GetError() };

    std::vector<ImageFilterPtr> filters;
    for (const auto& entry : document["filters"])
        if (entry.is_object())
            if (auto filter = LoadFilter(entry, *vertex, *body, shaders, filtersFolder))
                filters.push_back(std::move(filter));
    if (filters.empty())
        return Fail(Error::Kind::Invalid, "filters.json offers no usable filter");
    const std::string defaultId = document.value("default", "");
    // When two filters share the default id, the first in the list wins, as it does in
    // GetFilterWithId.
    auto found = std::find_if(filters.begin(), filters.end(), [&](const auto& f) { return f->Id == defaultId; });
    if (found == filters.end())
        Log::Warning(std::string(LogPrefix) + "default filter \"" + defaultId + "\" not found; the first one is used");
    // Taken before the vector is moved into the model; front() needs the list to be still here and
    // non-empty, which the check above ensures.
    ImageFilterPtr defaultFilter = found == filters.end() ? filters.front() : *found;
    Log::Info(std::string(LogPrefix) + std::to_string(filters.size()) + " filters");
    return std::make_unique<ImageFiltersModel>(std::move(filters), std::move(defaultFilter));
}

const ImageFilterPtr& ImageFiltersModel::GetFilterWithId(const std::string& filterId) const
{
    for (const auto& filter : _filters)
        if (filter->Id == filterId)
            return filter;
    return _defaultFilter;
}

// Compares pointers, not ids: a separate filter object with the same id gives -1.
int ImageFiltersModel::IndexOf(const ImageFilterPtr& filter) const
{
    const auto found = std::find(_filters.begin(), _filters.end(), filter);
    return found == _filters.end() ? -1 : static_cast<int>(found - _filters.begin());
}

std::string ImageFiltersModel::NewUniqueId()
{
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uint64_t high = random(), low = random();
    // Clearing and setting these four bits makes the third group start with 4. The next line fixes
    // the top two bits of low at 10, so the fourth group starts with 8, 9, a or b.
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull; // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull; // variant 1
    // 32 hex digits, 4 hyphens and the closing zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
        static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
        static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace Game::Src::ColoringBook::Filters
