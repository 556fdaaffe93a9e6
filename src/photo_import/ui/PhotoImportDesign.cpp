/*
 * Reads the photo import window's sizes and mode list from a JSON document. Parse is strict: any
 * error throws inside it and comes back as one failure, with no half-read design. Load is
 * forgiving: it logs an unreadable or broken document and returns the built-in layout, so its
 * caller always gets a usable design. Entry looks a mode up in the result and falls back on the
 * built-in list.
 */
#include "photo_import/ui/PhotoImportDesign.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

namespace {

using Json = nlohmann::json;

// A missing name keeps the value already in into; a name with a non-numeric value throws and fails
// the whole Parse.
void Read(const Json& d, const char* name, float& into)
{
    if (d.contains(name))
        into = d.at(name).get<float>();
}

const std::vector<PhotoImportDesign::ModeEntry>& BuiltInModes()
{
    // Built once and kept until the program ends, so Entry can return references into it.
    static const std::vector<PhotoImportDesign::ModeEntry> modes {
        { PhotoMode::Lines, "Photo_mode_lines", "gesture", "Photo_amount_lines", "Photo_hint_lines" },
        { PhotoMode::Grayscale, "Photo_mode_grayscale", "tonality", "Photo_amount_grayscale", "Photo_hint_grayscale" },
        { PhotoMode::BlackAndWhite, "Photo_mode_black_and_white", "filter_b_and_w", "Photo_amount_black_and_white",
            "Photo_hint_black_and_white" },
    };
    return modes;
}

// The match is exact, capitals included: "lines" is an error, not Lines.
PhotoMode ModeNamed(const std::string& name)
{
    if (name == "Lines")
        return PhotoMode::Lines;
    if (name == "Grayscale")
        return PhotoMode::Grayscale;
    if (name == "BlackAndWhite")
        return PhotoMode::BlackAndWhite;
    throw std::runtime_error("unknown mode \"" + name + "\"");
}

} // namespace

Platform::Core::Expected<PhotoImportDesign> PhotoImportDesign::Parse(const std::string& text)
{
    try {
        const Json d = Json::parse(text);
        PhotoImportDesign design;
        if (d.contains("PreviewMaxSide"))
            design.PreviewMaxSide = d.at("PreviewMaxSide").get<int>();
        // Runs on the default as well as on a value read; 16 and 2048 themselves are allowed.
        if (design.PreviewMaxSide < 16 || design.PreviewMaxSide > 2048)
            throw std::runtime_error("PreviewMaxSide must lie in 16..2048");
        Read(d, "MaxContentWidth", design.MaxContentWidth);
        Read(d, "ModeButtonHeight", design.ModeButtonHeight);
        Read(d, "SliderHeight", design.SliderHeight);
        Read(d, "SliderCaptionHeight", design.SliderCaptionHeight);
        Read(d, "HintHeight", design.HintHeight);
        Read(d, "TrackThickness", design.TrackThickness);
        Read(d, "KnobDiameter", design.KnobDiameter);
        // A missing list counts as an empty one. A document that is not a JSON object throws here
        // at the latest.
        for (const auto& entry : d.value("Modes", Json::array())) {
            // All five fields are required, as at() throws on a missing one.
            ModeEntry mode { ModeNamed(entry.at("Mode").get<std::string>()), entry.at("Term").get<std::string>(),
                entry.at("Icon").get<std::string>(), entry.at("AmountTerm").get<std::string>(),
                entry.at("HintTerm").get<std::string>() };
            // Entry returns the first match, so a second entry for a mode could never be found.
            if (std::ranges::any_of(design.Modes, [&](const ModeEntry& m) { return m.Mode == mode.Mode; }))
                throw std::runtime_error("a mode is listed twice");
            design.Modes.push_back(std::move(mode));
        }
        // The built-in list replaces only an empty one; a document naming a single mode keeps just
        // that one.
        if (design.Modes.empty())
            design.Modes = BuiltInModes();
        return design;
    } catch (const std::exception& error) {
        return Platform::Core::Fail(Platform::Core::Error::Kind::Parse, error.what());
    }
}

PhotoImportDesign PhotoImportDesign::Load(const std::filesystem::path& document)
{
    // Prepared before reading, so both failure paths return the same defaults.
    PhotoImportDesign builtIn;
    builtIn.Modes = BuiltInModes();
    auto text = Platform::Storage::ReadTextFile(document);
    if (!text) {
        Platform::Core::Log::Error("Photo import - cannot read " + document.string() + ": " + text.GetError().Message
            + "; the built-in layout is used");
        return builtIn;
    }
    auto design = Parse(*text);
    if (!design) {
        Platform::Core::Log::Error("Photo import - " + document.string() + " is broken (" + design.GetError().Message
            + "); the built-in layout is used");
        return builtIn;
    }
    return *design;
}

// A document may leave modes out, hence the second search. A reference from the first loop points
// into this design and lasts only as long as its Modes stay unchanged.
const PhotoImportDesign::ModeEntry& PhotoImportDesign::Entry(PhotoMode mode) const
{
    for (const auto& entry : Modes)
        if (entry.Mode == mode)
            return entry;
    for (const auto& entry : BuiltInModes())
        if (entry.Mode == mode)
            return entry;
    // Only a value outside the enum gets this far, and it receives the Lines entry.
    return BuiltInModes().front();
}

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
