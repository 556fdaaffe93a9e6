/*
 * Loads one JSON document per language and looks terms up in them. The constructor gathers the
 * files and Read turns each into an entry of _languages, which Find serves to the other methods.
 * SetCurrentLanguage picks the entry that TryTranslate searches before English, and Translate adds
 * the last resort of returning the term. The static functions turn locale codes into English names
 * from a fixed table, without regard to which documents were loaded, so their result may name a
 * language that SetCurrentLanguage then replaces with English.
 */
#include "platform/text/Localization.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

namespace Platform::Text {

namespace {
constexpr const char* Prefix = "Localization - ";
constexpr const char* English = "English";

// Keys are lower-case language codes without a region. Both "nb" and "no" give Norwegian, so the
// names are not unique.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> LanguageNames { {
    { "ar", "Arabic" },
    { "bg", "Bulgarian" },
    { "ca", "Catalan" },
    { "cs", "Czech" },
    { "da", "Danish" },
    { "de", "German" },
    { "el", "Greek" },
    { "en", "English" },
    { "es", "Spanish" },
    { "et", "Estonian" },
    { "fi", "Finnish" },
    { "fr", "French" },
    { "he", "Hebrew" },
    { "hi", "Hindi" },
    { "hr", "Croatian" },
    { "hu", "Hungarian" },
    { "id", "Indonesian" },
    { "is", "Icelandic" },
    { "it", "Italian" },
    { "ja", "Japanese" },
    { "ko", "Korean" },
    { "lt", "Lithuanian" },
    { "lv", "Latvian" },
    { "ms", "Malay" },
    { "nb", "Norwegian" },
    { "nl", "Dutch" },
    { "no", "Norwegian" },
    { "pl", "Polish" },
    { "pt", "Portuguese" },
    { "ro", "Romanian" },
    { "ru", "Russian" },
    { "sk", "Slovak" },
    { "sl", "Slovenian" },
    { "sr", "Serbian" },
    { "sv", "Swedish" },
    { "th", "Thai" },
    { "tr", "Turkish" },
    { "uk", "Ukrainian" },
    { "vi", "Vietnamese" },
    { "zh", "Chinese" },
} };
} // namespace

Localization::Localization(const std::filesystem::path& folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code overloads report a missing or unreadable folder without throwing. If
    // iteration fails midway, the files found so far are still read.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".json")
            files.push_back(it->path());
    if (error)
        Core::Log::Error(std::string(Prefix) + "cannot read the folder " + folder.string() + ": " + error.message());
    // Directory order is unspecified; sorting makes the order of reading and of log messages
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        Read(file);
    if (!_languages.contains(English))
        Core::Log::Error(
            std::string(Prefix) + "no English terms in " + folder.string() + "; untranslated terms show as they are");
}

void Localization::Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, bad JSON yields a discarded value. A file that cannot be opened
    // reads as empty input and ends up in the same branch.
    auto document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("terms")
        || !document["terms"].is_object()) {
        Core::Log::Error(std::string(Prefix) + "skipping " + file.string()
            + ": not a language document ({\"code\": ..., \"terms\": {...}})");
        return;
    }
    Language language;
    // The code is optional: without a string here it stays empty and the terms are still loaded.
    if (auto code = document.find("code"); code != document.end() && code->is_string())
        language.Code = code->get<std::string>();
    // A value that is not a string costs only its own term, not the whole document.
    for (const auto& [term, text] : document["terms"].items()) {
        if (text.is_string())
            language.Terms.emplace(term, text.get<std::string>());
        else
            Core::Log::Warning(std::string(Prefix) + "term \"" + term + "\" in " + file.string() + " is not text");
    }
    // The language is named by its file, not by its content: German.json becomes "German".
    _languages[file.stem().string()] = std::move(language);
}

const Localization::Language* Localization::Find(const std::string& englishName) const
{
    auto found = _languages.find(englishName);
    return found == _languages.end() ? nullptr : &found->second;
}

// The "en" fallback applies only when English is current and has no document, since
// SetCurrentLanguage accepts no other language without one.
std::string Localization::CurrentLanguageCode() const
{
    const Language* language = Find(_current);
    return language ? language->Code : "en";
}

bool Localization::HasLanguage(const std::string& englishName) const
{
    return Find(englishName) != nullptr;
}

void Localization::SetCurrentLanguage(const std::string& englishName)
{
    std::string next = englishName;
    if (!HasLanguage(next)) {
        Core::Log::Warning(std::string(Prefix) + "no terms for the language \"" + englishName + "\"; using English");
        // English is taken even if it has no document itself; lookups then find nothing and
        // Translate returns the terms.
        next = English;
    }
    // Compared after the fallback, so asking for an unknown language while English is current
    // leaves the revision unchanged and causes no refresh.
    if (next == _current)
        return;
    _current = std::move(next);
    ++_revision;
}

std::optional<std::string> Localization::TryTranslate(const std::string& term) const
{
    // Find may return null for either language, which is skipped. An empty text in the current
    // language counts as found and does not fall through to English.
    for (const Language* language : { Find(_current), Find(English) }) {
        if (!language)
            continue;
        if (auto found = language->Terms.find(term); found != language->Terms.end())
            return found->second;
    }
    return std::nullopt;
}

std::string Localization::Translate(const std::string& term) const
{
    if (auto text = TryTranslate(term))
        return std::move(*text);
    // The insert succeeds only the first time a term is missing. The set is kept across language
    // changes, so a later switch does not log the term again.
    if (_missingLogged.insert(term).second)
        Core::Log::Warning(std::string(Prefix) + "missing term \"" + term + "\"");
    return term;
}

// The match is exact, so "DE" or "de_DE" gives an empty name; LanguageForLocales reduces a locale
// to its bare lower-case code first.
std::string Localization::LanguageName(std::string_view code)
{
    for (const auto& [iso, name] : LanguageNames)
        if (iso == code)
            return std::string(name);
    return {};
}

std::string Localization::LanguageForLocales(std::span<const std::string> locales)
{
    // Order is preference: for "xx" then "pt-BR", "xx" is not in the table, "pt" is, and the
    // result is "Portuguese". A locale without a separator is used whole.
    for (const auto& locale : locales) {
        // "de", "de_DE", "de-DE", "DE" -> "de"
        std::string code = locale.substr(0, locale.find_first_of("_-.@"));
        // The parameter is unsigned char because tolower is undefined for negative char values.
        std::transform(
            code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::string name = LanguageName(code); !name.empty())
            return name;
    }
    return English;
}

std::string Localization::SystemLanguage()
{
    std::vector<std::string> locales;
    // SDL returns null when it has no locales to report; the list then stays empty and
    // LanguageForLocales answers "English". Otherwise the array ends at an entry with a null
    // language and is released with a single SDL_free, after the strings are copied.
    if (SDL_Locale* preferred = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* locale = preferred; locale->language; ++locale)
            locales.emplace_back(locale->language);
        SDL_free(preferred);
    }
    return LanguageForLocales(locales);
}

std::vector<std::string> Localization::Languages() const
{
    std::vector<std::string> names;
    for (const auto& [name, language] : _languages)
        names.push_back(name);
    return names;
}

// An empty result means either no document or a document without a code; HasLanguage tells the two
// apart.
std::string Localization::CodeOf(const std::string& englishName) const
{
    const auto* language = Find(englishName);
    return language ? language->Code : std::string();
}

} // namespace Platform::Text
