/*
 * Turns the brush document into ColoringBrush objects. Load reads the file and hands its text to
 * Parse, which builds each brush through ReadBrush and its curves through ReadCurve. The helpers
 * let JSON exceptions escape, and Parse turns them into an error result, so one malformed brush
 * rejects the whole document. An image that fails to load does not: that brush is kept without a
 * texture.
 */
#include "coloring/model/BrushLibrary.h"

#include "coloring/model/DesignerImages.h"
#include "platform/storage/Files.h"

#include <nlohmann/json.hpp>

namespace Game::Src::ColoringBook::Model {

using Platform::Core::Error;
using Platform::Core::Fail;
using Json = nlohmann::json;

namespace {

// Each key is an array of two to four numbers, and the last two default to 0, so [0.5, 1] becomes
// { 0.5, 1, 0, 0 }. Entries that are no array or too short are skipped, while a value that is not
// a number throws.
Brelk::Variables::AnimationCurve ReadCurve(const Json& keys)
{
    std::vector<Brelk::Variables::Keyframe> frames;
    for (const auto& key : keys) {
        if (!key.is_array() || key.size() < 2)
            continue;
        frames.push_back({ key[0].get<float>(), key[1].get<float>(), key.size() > 2 ? key[2].get<float>() : 0.f,
            key.size() > 3 ? key[3].get<float>() : 0.f });
    }
    return Brelk::Variables::AnimationCurve(std::move(frames));
}

// An absent field takes the default given here, but a present field of the wrong type throws and
// fails the whole parse.
ColoringBrushPtr ReadBrush(const Json& entry, const std::filesystem::path& folder)
{
    auto brush = std::make_shared<ColoringBrush>();
    brush->Id = entry.value("Id", 0);
    brush->BrushSize = entry.value("BrushSize", 0.f);
    // Only the exact text "Time" selects time sampling; any other string means Distance.
    brush->SamplingType = entry.value("SamplingType", std::string("Distance")) == "Time"
        ? ColoringBrush::BrushSamplingType::Time
        : ColoringBrush::BrushSamplingType::Distance;
    brush->BrushMinDistance = entry.value("BrushMinDistance", 0.02f);
    brush->SamplesPerSecond = entry.value("SamplesPerSecond", 10.f);
    brush->AdvancedBrush = entry.value("AdvancedBrush", false);
    brush->MinMaxScale = ReadCurve(entry.value("MinMaxScale", Json::array()));
    brush->MinMaxAlpha = ReadCurve(entry.value("MinMaxAlpha", Json::array()));
    brush->MinMaxOffset = ReadCurve(entry.value("MinMaxOffset", Json::array()));
    brush->ScaleByOffsetEnabled = entry.value("ScaleByOffsetEnabled", false);
    brush->ScaleByOffset = ReadCurve(entry.value("ScaleByOffset", Json::array()));
    brush->TextureBrush = entry.value("TextureBrush", false);
    brush->TextureBrushTiling = entry.value("TextureBrushTiling", 1.f);
    brush->TextureBrushScalable = entry.value("TextureBrushScalable", false);
    const std::string texture = entry.value("Texture", std::string());
    if (!texture.empty()) {
        brush->BrushTexture = DesignerImages::LoadPng(folder / texture);
        // LoadPng has already logged a failure and returned null, so the filter is set only on a
        // loaded texture.
        if (brush->BrushTexture)
            brush->BrushTexture->SetFilter(Platform::Gfx::FilterMode::Bilinear);
    }
    return brush;
}

} // namespace

Platform::Core::Expected<BrushLibrary> BrushLibrary::Load(const std::filesystem::path& assetsFolder)
{
    const auto folder = assetsFolder / "brushes";
    auto text = Platform::Storage::ReadTextFile(folder / "brushes.json");
    // The storage error's kind is passed on, so callers can still tell why the read failed.
    if (!text)
        return Fail(text.GetError().ErrorKind, "Cannot read brushes: " + text.GetError().Message);
    return Parse(*text, folder);
}

Platform::Core::Expected<BrushLibrary> BrushLibrary::Parse(std::string_view json, const std::filesystem::path& folder)
{
    try {
        const Json document = Json::parse(json);
        BrushLibrary library;
        // at() throws when "Brushes" is absent, which ends as a Parse error below; a present but
        // empty list is reported as Invalid instead.
        for (const auto& entry : document.at("Brushes"))
            library._brushes.push_back(ReadBrush(entry, folder));
        if (library._brushes.empty())
            return Fail(Error::Kind::Invalid, "The brush document names no brushes");
        return library;
    } catch (const std::exception& error) {
        return Fail(Error::Kind::Parse, std::string("Bad brush document: ") + error.what());
    }
}

// With duplicate ids the first brush in document order wins; an unknown id gives nullptr.
ColoringBrushPtr BrushLibrary::Find(int id) const
{
    for (const auto& brush : _brushes)
        if (brush->Id == id)
            return brush;
    return nullptr;
}

// Returns the first brush flagged TextureBrush, or nullptr when none is, so callers must check the
// result.
ColoringBrushPtr BrushLibrary::TextureBrush() const
{
    for (const auto& brush : _brushes)
        if (brush->TextureBrush)
            return brush;
    return nullptr;
}

} // namespace Game::Src::ColoringBook::Model
