#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Text {

// Terms and their translations, one document per language: <folder>/<English name>.json holding
// {"code": "en", "terms": {term: text}}. English is the fallback of every other language.
class Localization {
public:
    // Reads every language document of the folder; broken ones are logged and skipped.
    explicit Localization(const std::filesystem::path& folder);

    std::string CurrentLanguage() const { return _current; } // "English"
    std::string CurrentLanguageCode() const; // "en"
    // A language without a document is logged and English is used instead.
    void SetCurrentLanguage(const std::string& englishName);
    bool HasLanguage(const std::string& englishName) const;
    // Every language with a document, by English name, in name order.
    std::vector<std::string> Languages() const;
    // The ISO 639-1 code of a language with a document ("de" for "German"); "" when it has none.
    std::string CodeOf(const std::string& englishName) const;

    // The current language's text, else the English one, else the term itself (logged once per term).
    std::string Translate(const std::string& term) const;
    // The current language's text, else the English one; none (and nothing logged) when neither has it.
    std::optional<std::string> TryTranslate(const std::string& term) const;
    bool HasTerm(const std::string& term) const { return TryTranslate(term).has_value(); }
    // Increases whenever the language changes, so views showing translations know to refresh.
    std::uint64_t Revision() const { return _revision; }

    // The device's preferred language by English name; "English" when it cannot be named.
    static std::string SystemLanguage();
    // The first locale ("de", "de_DE", "pt-BR") whose language can be named; "English" when none can.
    static std::string LanguageForLocales(std::span<const std::string> locales);
    // English name of an ISO 639-1 code, "" when unknown.
    static std::string LanguageName(std::string_view code);

private:
    struct Language {
        std::string Code;
        std::map<std::string, std::string, std::less<>> Terms;
    };
    const Language* Find(const std::string& englishName) const;
    void Read(const std::filesystem::path& file);

    std::map<std::string, Language, std::less<>> _languages;
    std::string _current = "English";
    std::uint64_t _revision = 0;
    mutable std::set<std::string, std::less<>> _missingLogged;
};

} // namespace Platform::Text
