/*
 * Gives the generic variable concrete value types and decides, per type, which abilities it has.
 * Storing, comparing and publishing stay in Variable<T>; the classes here add a text form, a
 * remote sync, both or neither. What a class does not override falls back to the base: text calls
 * answer an Unsupported error and SyncValue does nothing.
 */
#pragma once

#include "platform/core/Math.h"
#include "variables/AnimationCurve.h"
#include "variables/Variable.h"
#include "variables/utils/ValueText.h"

#include <string>
#include <type_traits>

namespace Brelk::Variables {

class BoolVariable : public Variable<bool> {
public:
    using Variable<bool>::Variable;
    std::string_view TypeName() const override { return "BoolVariable"; }
    Platform::Core::Expected<std::string> GetStringValue() const override;
    Platform::Core::Expected<void> SetStringValue(const std::string& text) override;
    // Load does not consult this; whether it syncs depends on the RemoteSettingsVariable field
    // alone.
    bool SupportsRemoteSettings() const override { return true; }
    // Load calls this once for a remote-driven variable, then the updated handler calls it again
    // on every raise. It must therefore cope with repeated calls and with a service that is not up
    // yet.
    void SyncValue() override;
    // Where the remote value for RemoteSettingsId came from; "default" before the service is up.
    Platform::Services::RemoteConfig::ValueSource GetValueSource() const;
};

// Stored text and remote text take different parsers: SetStringValue goes through
// Utils::IntFromText, SyncValue through the config value's own integer conversion.
class IntVariable : public Variable<int> {
public:
    using Variable<int>::Variable;
    std::string_view TypeName() const override { return "IntVariable"; }
    Platform::Core::Expected<std::string> GetStringValue() const override;
    Platform::Core::Expected<void> SetStringValue(const std::string& text) override;
    bool SupportsRemoteSettings() const override { return true; }
    void SyncValue() override;
};

// Changes are detected by exact comparison, so even a tiny difference in a parsed number is
// published to subscribers.
class FloatVariable : public Variable<float> {
public:
    using Variable<float>::Variable;
    std::string_view TypeName() const override { return "FloatVariable"; }
    Platform::Core::Expected<std::string> GetStringValue() const override;
    Platform::Core::Expected<void> SetStringValue(const std::string& text) override;
    bool SupportsRemoteSettings() const override { return true; }
    void SyncValue() override;
};

class StringVariable : public Variable<std::string> {
public:
    using Variable<std::string>::Variable;
    std::string_view TypeName() const override { return "StringVariable"; }
    // The value is its own text form, so nothing needs converting or escaping and this never
    // answers an error.
    Platform::Core::Expected<std::string> GetStringValue() const override { return CurrentValue(); }
    Platform::Core::Expected<void> SetStringValue(const std::string& text) override;
    bool SupportsRemoteSettings() const override { return true; }
    void SyncValue() override;
};

// Can be persisted but not driven remotely: SyncValue is the base's empty one, so a load with
// RemoteSettingsVariable set leaves the default or restored colour in place.
class ColorVariable : public Variable<Platform::Core::Color> {
public:
    using Variable<Platform::Core::Color>::Variable;
    std::string_view TypeName() const override { return "ColorVariable"; }
    // "#RRGGBB": alpha is not kept, so a restored colour is opaque.
    Platform::Core::Expected<std::string> GetStringValue() const override;
    // A text that does not parse leaves the value unchanged.
    Platform::Core::Expected<void> SetStringValue(const std::string& text) override;
};

class Vector2Variable : public Variable<Platform::Core::Vector2> {
public:
    using Variable<Platform::Core::Vector2>::Variable;
    // This name ends up in the Unsupported error that the inherited text methods answer, which
    // tells which class lacks a text form.
    std::string_view TypeName() const override { return "Vector2Variable"; }
};

class Vector3Variable : public Variable<Platform::Core::Vector3> {
public:
    using Variable<Platform::Core::Vector3>::Variable;
    std::string_view TypeName() const override { return "Vector3Variable"; }
};

// Two curves count as the same only when all their keys match exactly, slopes included. Setting an
// equal curve is therefore not published, even if it is a separate object.
class AnimationCurveVariable : public Variable<AnimationCurve> {
public:
    using Variable<AnimationCurve>::Variable;
    std::string_view TypeName() const override { return "AnimationCurveVariable"; }
};

// A variable over an int-backed enum, stored as the enum's number in decimal.
// ToolTypeVariable is EnumVariable<SelectedColoringToolModel::ToolType>, declared next to ToolType.
template <class E>
requires std::is_enum_v<E>
class EnumVariable : public Variable<E> {
public:
    using Variable<E>::Variable;
    std::string_view TypeName() const override { return "EnumVariable"; }
    Platform::Core::Expected<std::string> GetStringValue() const override
    {
        // Stores the number, not the name: an enumerator with value 2 is written as "2".
        // Renumbering the enum changes what already stored texts mean, while renaming does not.
        return std::to_string(static_cast<long long>(this->CurrentValue()));
    }
    Platform::Core::Expected<void> SetStringValue(const std::string& text) override
    {
        auto number = Utils::IntFromText(text);
        // Returning here keeps the current value, as the persistence interface requires for text
        // that does not parse.
        if (!number)
            return Platform::Core::Unexpected<Platform::Core::Error> { number.GetError() };
        // The number is cast without checking that an enumerator has it, so code switching on the
        // value may meet an unnamed one.
        this->HandleValueChange(static_cast<E>(*number), Variable<E>::Change::Normal);
        return {};
    }
};

} // namespace Brelk::Variables
