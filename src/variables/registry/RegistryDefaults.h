#pragma once

#include "platform/core/Expected.h"
#include "variables/Variable.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// Builds the library's own variable types from a registry entry's type name and default.
namespace Brelk::Variables::RegistryDefaults {

// Types: "Bool", "Int", "Float", "String", "Color", "Vector2", "Vector3", "AnimationCurve".
// A null default gives the type's empty value.
Platform::Core::Expected<std::unique_ptr<Variable<>>> MakeVariable(
    const std::string& type, std::string key, const nlohmann::json& defaultValue);
// The integer default of an enum-typed entry (null gives 0).
Platform::Core::Expected<int> EnumDefault(const nlohmann::json& defaultValue);

} // namespace Brelk::Variables::RegistryDefaults
