#pragma once

#include <string>
#include <string_view>

namespace Platform::Core::Log {

// Log prefixes carry rich-text colour markup ("<color=#4169E1>Persistor</color>"), kept as it is in the
// log file. A terminal shows it as 24-bit ANSI colour instead; malformed markup stays as written.
std::string MarkupToAnsi(std::string_view line);

} // namespace Platform::Core::Log
