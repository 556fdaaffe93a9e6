/*
 * Turns values into text and back for storage, and pulls remote values into the variables. Both
 * directions in end in HandleValueChange with Change::Normal, so an unchanged value is neither
 * stored nor published again. The remote syncs share one order: check that the service is ready,
 * fetch by RemoteSettingsId, ignore an empty text, then convert and store.
 */
#include "variables/TypedVariables.h"

#include <limits>

namespace Brelk::Variables {

using Platform::Core::Error;
using Platform::Core::Expected;
using Platform::Services::RemoteConfig::ValueSource;

namespace {

// Joins a parser to a setter: on failure the parser's error is passed on and apply never runs, so
// the variable keeps its value and subscribers hear nothing.
template <class T> Expected<void> Apply(const Expected<T>& parsed, std::invocable<const T&> auto&& apply)
{
    if (!parsed)
        return Platform::Core::Unexpected<Error> { parsed.GetError() };
    apply(*parsed);
    return {};
}

} // namespace

Expected<std::string> BoolVariable::GetStringValue() const
{
    return Utils::BoolToText(CurrentValue());
}

Expected<void> BoolVariable::SetStringValue(const std::string& text)
{
    return Apply(Utils::BoolFromText(text), [this](bool v) { HandleValueChange(v, Change::Normal); });
}

void BoolVariable::SyncValue()
{
    if (!RemoteSettingsReady())
        return;
    const auto value = _remoteSettings->GetValue(RemoteSettingsId);
    // An empty text counts as no remote value. Without this check it would go to BooleanValue and
    // could replace the current value.
    if (value.Text.empty())
        return;
    HandleValueChange(value.BooleanValue(), Change::Normal);
}

ValueSource BoolVariable::GetValueSource() const
{
    // Tests the service directly instead of through RemoteSettingsReady, so asking for the source
    // early logs no warning.
    if (!_remoteSettings || !_remoteSettings->IsInitialized())
        return ValueSource::DefaultValue;
    return _remoteSettings->GetValue(RemoteSettingsId).Source;
}

Expected<std::string> IntVariable::GetStringValue() const
{
    return Utils::IntToText(CurrentValue());
}

Expected<void> IntVariable::SetStringValue(const std::string& text)
{
    return Apply(Utils::IntFromText(text), [this](int v) { HandleValueChange(v, Change::Normal); });
}

void IntVariable::SyncValue()
{
    if (!RemoteSettingsReady())
        return;
    const auto value = _remoteSettings->GetValue(RemoteSettingsId);
    if (value.Text.empty())
        return;
    // Text that is no integer is refused, but size is not checked here: a parsed 4294967297 keeps
    // only its low 32 bits below and becomes 1.
    const auto number = value.TryLongValue();
    if (!number) {
        Platform::Core::Log::Error("<color=#ffa500ff>Remote Config</color> - \"" + value.Text
            + "\" is not an integer, \"" + RemoteSettingsId + "\" keeps its value");
        return;
    }
    // Narrowed to 32 bits the way a two's-complement cast does.
    HandleValueChange(static_cast<int>(static_cast<std::uint32_t>(*number)), Change::Normal);
}

Expected<std::string> FloatVariable::GetStringValue() const
{
    return Utils::FloatToText(CurrentValue());
}

Expected<void> FloatVariable::SetStringValue(const std::string& text)
{
    return Apply(Utils::FloatFromText(text), [this](float v) { HandleValueChange(v, Change::Normal); });
}

void FloatVariable::SyncValue()
{
    if (!RemoteSettingsReady())
        return;
    const auto value = _remoteSettings->GetValue(RemoteSettingsId);
    if (value.Text.empty())
        return;
    // Uses the same parser as SetStringValue, so stored and remote texts follow one number format.
    // A failure is logged here because SyncValue has no result to return it in.
    const auto parsed = Utils::FloatFromText(value.Text);
    if (!parsed) {
        Platform::Core::Log::Error("<color=#ffa500ff>Remote Config</color> - " + parsed.GetError().Message + ", \""
            + RemoteSettingsId + "\" keeps its value");
        return;
    }
    HandleValueChange(*parsed, Change::Normal);
}

Expected<void> StringVariable::SetStringValue(const std::string& text)
{
    // Any text is a valid value, so this cannot fail to parse. An empty text is stored too, unlike
    // in SyncValue, where it means there is nothing to apply.
    HandleValueChange(text, Change::Normal);
    return {};
}

void StringVariable::SyncValue()
{
    if (!RemoteSettingsReady())
        return;
    const auto value = _remoteSettings->GetValue(RemoteSettingsId);
    if (value.Text.empty())
        return;
    HandleValueChange(value.Text, Change::Normal);
}

Expected<std::string> ColorVariable::GetStringValue() const
{
    return Utils::ColorToHtmlRgb(CurrentValue());
}

Expected<void> ColorVariable::SetStringValue(const std::string& text)
{
    // Only a parsed colour reaches HandleValueChange; otherwise no change is published.
    if (auto color = Utils::ColorFromHtml(text))
        HandleValueChange(*color, Change::Normal);
    return {};
}

} // namespace Brelk::Variables
