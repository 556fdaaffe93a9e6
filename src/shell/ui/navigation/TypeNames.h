#pragma once

#include <string>
#include <typeindex>

namespace Game::Src::UI {

// The class name without its namespaces ("StartOverWindow"), as messages about windows show it.
std::string ShortTypeName(std::type_index type);

} // namespace Game::Src::UI
