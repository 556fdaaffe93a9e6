/*
 * Builds named screen conditions from a JSON document and hands them out by name. Load reads the
 * file and passes its text to Parse, falling back to the built-in text if either step fails. Get
 * then returns shared condition objects, whose answers are cached, so views asking for the same
 * name get the same result.
 */
#include "shell/ui/adaptation/ScreenConditions.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "shell/ui/adaptation/Conditions.h"

#include <nlohmann/json.hpp>

namespace Game::Src::UI::Adaptation {

namespace {

namespace Log = Platform::Core::Log;
using Platform::Core::Fail;

// Used when the designer document cannot be read.
constexpr const char* BuiltInConditions = R"({
  "IsTablet": {"type": "ScreenPhysicalSize", "inchSize": 7, "checkForBigger": true},
  "IsAspectRatioSquared": {"type": "ScreenAspectRatio", "aspectRatio": 0.7, "checkForBigger": true},
  "HasNotch": {"type": "HasNotch"}
})";

// Stands in for names that were not configured, so Get can return a reference in every case.
class NeverHolds final : public UIAdaptorCondition {
protected:
    bool ValidateInternal(const Platform::Ui::View*) override { return false; }
};

Comparison ComparisonOf(const nlohmann::json& entry)
{
    // A missing flag means at most. A flag of the wrong type throws, which Parse catches because
    // it calls this inside its try block.
    return entry.value("checkForBigger", false) ? Comparison::Bigger : Comparison::AtMost;
}

} // namespace

// All or nothing: one bad entry fails the whole document, and the conditions built so far are
// dropped. Each screen condition copies the screen info, so the caller's object need not outlive
// it.
Platform::Core::Expected<ScreenConditions> ScreenConditions::Parse(
    const std::string& text, const Platform::Core::ScreenInfo& screen)
{
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next check.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object())
        return Fail(Platform::Core::Error::Kind::Parse, "the adaptation document is not a JSON object");
    ScreenConditions result;
    for (const auto& [name, entry] : document.items()) {
        // The type is checked by hand because get would throw outside the try block below.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            return Fail(Platform::Core::Error::Kind::Parse, "condition \"" + name + "\" has no type");
        const auto type = entry["type"].get<std::string>();
        // at throws when the number is missing, and get when it has the wrong type, such as a
        // string.
        try {
            if (type == "ScreenAspectRatio")
                result._conditions[name] = std::make_unique<ScreenAspectRatioCondition>(
                    screen, entry.at("aspectRatio").get<float>(), ComparisonOf(entry));
            else if (type == "ScreenPhysicalSize")
                result._conditions[name] = std::make_unique<Conditions::ScreenPhysicalSizeCondition>(
                    screen, entry.at("inchSize").get<float>(), ComparisonOf(entry));
            else if (type == "HasNotch")
                result._conditions[name] = std::make_unique<Conditions::HasNotchCondition>();
            else
                return Fail(Platform::Core::Error::Kind::Parse,
                    "condition \"" + name + "\" has the unknown type \"" + type + "\"");
        } catch (const nlohmann::json::exception&) {
            return Fail(Platform::Core::Error::Kind::Parse, "condition \"" + name + "\" lacks a number it needs");
        }
    }
    return result;
}

ScreenConditions ScreenConditions::Load(const std::filesystem::path& document, const Platform::Core::ScreenInfo& screen)
{
    auto text = Platform::Storage::ReadTextFile(document);
    if (text) {
        if (auto parsed = Parse(*text, screen))
            return std::move(*parsed);
        else
            Log::Error("Screen adaptation - " + document.string() + ": " + parsed.GetError().Message
                + "; using the built-in conditions");
    } else {
        Log::Error("Screen adaptation - cannot read " + document.string() + "; using the built-in conditions");
    }
    // Value is taken unchecked, so an edit to the built-in text must keep it valid for Parse.
    return Parse(BuiltInConditions, screen).Value();
}

UIAdaptorCondition& ScreenConditions::Get(const std::string& name)
{
    // Indexing adds an empty entry for an unknown name. Filling it below means the error is logged
    // once per name, and later calls return the same object.
    auto& condition = _conditions[name];
    if (!condition) {
        Log::Error("Screen adaptation - no condition named \"" + name + "\"");
        condition = std::make_unique<NeverHolds>();
    }
    // The object lives on the heap and is owned by the map, so the reference survives later
    // insertions but not this ScreenConditions' conditions being destroyed.
    return *condition;
}

} // namespace Game::Src::UI::Adaptation
