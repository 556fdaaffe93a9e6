/*
 * Turns a type name and a JSON default into a heap-allocated variable. MakeVariable picks the
 * branch by exact type name; numbers and vectors go to their own builders, colors and curves to
 * parsers that answer nullopt for a bad shape. A default of the wrong shape becomes an Invalid
 * error instead of being converted. EnumDefault does the integer checks for both Int and enum
 * entries.
 */
#include "variables/registry/RegistryDefaults.h"

#include "variables/TypedVariables.h"
#include "variables/utils/ValueText.h"

#include <limits>

namespace Brelk::Variables::RegistryDefaults {

using nlohmann::json;
using Platform::Core::Error;
using Platform::Core::Expected;
using Platform::Core::Fail;

namespace {

using Made = Expected<std::unique_ptr<Variable<>>>;

// V must derive from the untyped Variable and be constructible from a key and a value; the pointer
// is converted to the base so that all branches share one return type.
template <class V, class T> Made Make(std::string key, T value)
{
    return std::unique_ptr<Variable<>>(std::make_unique<V>(std::move(key), std::move(value)));
}

Made BadDefault(const std::string& type, const json& value)
{
    return Fail(Error::Kind::Invalid, "default " + value.dump() + " is not a valid " + type);
}

// Bounds are inclusive: 3 and 4 accept three or four numbers, while equal bounds demand an exact
// length.
bool IsNumberArray(const json& value, std::size_t minSize, std::size_t maxSize)
{
    if (!value.is_array() || value.size() < minSize || value.size() > maxSize)
        return false;
    for (const auto& v : value)
        if (!v.is_number())
            return false;
    return true;
}

std::optional<Platform::Core::Color> ColorDefault(const json& value)
{
    if (value.is_null())
        return Platform::Core::Color {};
    if (value.is_string())
        return Utils::ColorFromHtml(value.get<std::string>());
    if (!IsNumberArray(value, 3, 4))
        return std::nullopt;
    // Three numbers leave the last component at 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    return Platform::Core::Color { value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
        value.size() == 4 ? value[3].get<float>() : 1.f };
}

// {"keys":[{"time":…,"value":…,"inTangent":…,"outTangent":…}, …]}; missing tangents are flat.
std::optional<AnimationCurve> CurveDefault(const json& value)
{
    if (value.is_null())
        return AnimationCurve {};
    // Order matters: indexing a const object by a key it lacks is undefined, so contains is tested
    // first.
    if (!value.is_object() || !value.contains("keys") || !value["keys"].is_array())
        return std::nullopt;
    std::vector<Keyframe> keys;
    // Nullopt means the curve is refused. A missing optional field gives 0, but one that is
    // present and not a number is refused too.
    auto number = [](const json& key, const char* field, bool required) -> std::optional<float> {
        auto found = key.find(field);
        if (found == key.end())
            return required ? std::nullopt : std::optional<float>(0.f);
        return found->is_number() ? std::optional<float>(found->get<float>()) : std::nullopt;
    };
    // One bad key rejects the whole curve; {"time":0,"value":1} gives the key (0, 1, 0, 0).
    for (const auto& key : value["keys"]) {
        if (!key.is_object())
            return std::nullopt;
        auto time = number(key, "time", true), v = number(key, "value", true);
        auto in = number(key, "inTangent", false), out = number(key, "outTangent", false);
        if (!time || !v || !in || !out)
            return std::nullopt;
        keys.push_back(Keyframe { *time, *v, *in, *out });
    }
    return AnimationCurve(std::move(keys));
}

Made MakeNumberVariable(const std::string& type, std::string key, const json& value)
{
    if (type == "Int") {
        if (value.is_null())
            return Make<IntVariable>(std::move(key), 0);
        // Int shares the integer check, so 2.0 is refused here, while a Float accepts both 2 and
        // 2.0.
        TINTARA_TRY_ASSIGN(auto number, EnumDefault(value));
        return Make<IntVariable>(std::move(key), number);
    }
    if (value.is_null())
        return Make<FloatVariable>(std::move(key), 0.f);
    if (!value.is_number())
        return BadDefault(type, value);
    return Make<FloatVariable>(std::move(key), value.get<float>());
}

Made MakeVectorVariable(const std::string& type, std::string key, const json& value)
{
    const std::size_t size = type == "Vector2" ? 2 : 3;
    if (!value.is_null() && !IsNumberArray(value, size, size))
        return BadDefault(type, value);
    // Relies on the size check above, since indexing past the end of a const array is undefined;
    // null gives zeros.
    auto at = [&](std::size_t i) { return value.is_null() ? 0.f : value[i].get<float>(); };
    if (size == 2)
        return Make<Vector2Variable>(std::move(key), Platform::Core::Vector2 { at(0), at(1) });
    return Make<Vector3Variable>(std::move(key), Platform::Core::Vector3 { at(0), at(1), at(2) });
}

} // namespace

Expected<int> EnumDefault(const json& value)
{
    if (value.is_null())
        return 0;
    if (!value.is_number_integer())
        return Fail(Error::Kind::Invalid, "default " + value.dump() + " is not an integer");
    // Must come before the signed read: 18446744073709551615 would turn into -1 as a signed 64-bit
    // number and pass the range test below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
        return Fail(Error::Kind::Invalid, "default " + value.dump() + " does not fit 32 bits");
    const auto number = value.get<std::int64_t>();
    // Both ends are allowed: -2147483648 passes and -2147483649 is refused.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return Fail(Error::Kind::Invalid, "default " + value.dump() + " does not fit 32 bits");
    return static_cast<int>(number);
}

Made MakeVariable(const std::string& type, std::string key, const json& value)
{
    if (type == "Bool") {
        if (!value.is_null() && !value.is_boolean())
            return BadDefault(type, value);
        // The type test guards the read, because reading a null as bool throws; null therefore
        // gives false.
        return Make<BoolVariable>(std::move(key), value.is_boolean() && value.get<bool>());
    }
    if (type == "Int" || type == "Float")
        return MakeNumberVariable(type, std::move(key), value);
    if (type == "String") {
        if (!value.is_null() && !value.is_string())
            return BadDefault(type, value);
        return Make<StringVariable>(std::move(key), value.is_string() ? value.get<std::string>() : std::string {});
    }
    if (type == "Color") {
        auto color = ColorDefault(value);
        return color ? Make<ColorVariable>(std::move(key), *color) : BadDefault(type, value);
    }
    if (type == "Vector2" || type == "Vector3")
        return MakeVectorVariable(type, std::move(key), value);
    if (type == "AnimationCurve") {
        auto curve = CurveDefault(value);
        return curve ? Make<AnimationCurveVariable>(std::move(key), std::move(*curve)) : BadDefault(type, value);
    }
    return Fail(Error::Kind::Invalid, "unknown type \"" + type + "\"");
}

} // namespace Brelk::Variables::RegistryDefaults
