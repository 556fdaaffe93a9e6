#include "shell/ui/navigation/TypeNames.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Game::Src::UI {

std::string ShortTypeName(std::type_index type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments may hold "::" too; only the part before them names the class.
    const auto end = name.find('<');
    const auto cut = name.rfind("::", end);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

} // namespace Game::Src::UI
