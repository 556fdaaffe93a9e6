/*
 * Builds a theme by starting from the built-in defaults and overwriting just the entries that a
 * JSON document supplies. Load reads the file and hands its text to Parse, which runs one Reader
 * over the colors, radii, type and spacing sections. The Reader carries on past a bad value and
 * remembers the problem, so Parse checks for it once, after the last section. One bad value
 * therefore rejects the whole document, and Load falls back to the defaults rather than to a
 * half-applied theme.
 */
#include "shell/ui/theme/Theme.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "variables/utils/ValueText.h"

#include <nlohmann/json.hpp>

namespace Game::Src::UI {

namespace {

namespace Log = Platform::Core::Log;
using Platform::Core::Error;
using Platform::Core::Fail;

// Reads "section": {"Name": value} entries that are present; absent ones keep their default.
class Reader {
public:
    explicit Reader(const nlohmann::json& document)
        : _document(document)
    {
    }

    void ColorField(const char* section, const char* name, Platform::Core::Color& target)
    {
        const auto* value = Find(section, name);
        if (!value)
            return;
        // A value that is not a string becomes nullopt, so it ends in Bad just like text that
        // gives no colour.
        auto color
            = value->is_string() ? Brelk::Variables::Utils::ColorFromHtml(value->get<std::string>()) : std::nullopt;
        if (color)
            target = *color;
        else
            Bad(section, name);
    }

    // Whole and fractional numbers both pass, so 16 and 16.5 are accepted, while a quoted "16" is
    // a bad value.
    void Number(const char* section, const char* name, float& target)
    {
        const auto* value = Find(section, name);
        if (!value)
            return;
        if (value->is_number())
            target = value->get<float>();
        else
            Bad(section, name);
    }

    const std::string& Problem() const { return _problem; }

private:
    // A missing section, a section that is not an object and a missing name all give nullptr,
    // which callers treat as "keep the default". The checks must come before the lookup, because
    // operator[] on a const json needs the key to exist.
    const nlohmann::json* Find(const char* section, const char* name) const
    {
        if (!_document.contains(section) || !_document[section].is_object() || !_document[section].contains(name))
            return nullptr;
        return &_document[section][name];
    }
    void Bad(const char* section, const char* name)
    {
        // The first problem wins, for example "radii.Card has a bad value"; later ones are
        // dropped.
        if (_problem.empty())
            _problem = std::string(section) + "." + name + " has a bad value";
    }

    // Held by reference, so the document must outlive the reader.
    const nlohmann::json& _document;
    std::string _problem;
};

} // namespace

Platform::Core::Expected<Theme> Theme::Parse(const std::string& text)
{
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and fails the next check.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object())
        return Fail(Error::Kind::Parse, "the theme is not a JSON object");
    Theme theme;
    Reader read(document);
    auto& c = theme.Color;
    // Each pair ties a case-sensitive JSON name to the field it fills; a new field is read only
    // once it is listed here.
    for (auto [name, field] : { std::pair { "Background", &c.Background }, { "Surface", &c.Surface },
             { "Primary", &c.Primary }, { "OnPrimary", &c.OnPrimary }, { "Accent", &c.Accent }, { "Text", &c.Text },
             { "MutedText", &c.MutedText }, { "Divider", &c.Divider }, { "Scrim", &c.Scrim }, { "Toast", &c.Toast },
             { "PressWaveOnSurface", &c.PressWaveOnSurface } })
        read.ColorField("colors", name, *field);
    auto& r = theme.Radius;
    for (auto [name, field] :
        { std::pair { "Card", &r.Card }, { "Button", &r.Button }, { "Dialog", &r.Dialog }, { "Pill", &r.Pill } })
        read.Number("radii", name, *field);
    auto& t = theme.Type;
    for (auto [name, field] : { std::pair { "Title", &t.Title }, { "Heading", &t.Heading }, { "Body", &t.Body },
             { "Caption", &t.Caption }, { "Button", &t.Button }, { "Icon", &t.Icon } })
        read.Number("type", name, *field);
    auto& s = theme.Space;
    for (auto [name, field] : { std::pair { "Small", &s.Small }, { "Medium", &s.Medium }, { "Large", &s.Large },
             { "BarHeight", &s.BarHeight }, { "ButtonHeight", &s.ButtonHeight } })
        read.Number("spacing", name, *field);
    if (!read.Problem().empty())
        return Fail(Error::Kind::Parse, read.Problem());
    return theme;
}

Theme Theme::Load(const std::filesystem::path& document)
{
    auto text = Platform::Storage::ReadTextFile(document);
    if (!text) {
        Log::Error("Theme - cannot read " + document.string() + "; using the built-in look");
        return {};
    }
    auto theme = Parse(*text);
    if (!theme) {
        Log::Error("Theme - " + document.string() + ": " + theme.GetError().Message + "; using the built-in look");
        return {};
    }
    return std::move(*theme);
}

} // namespace Game::Src::UI
