#pragma once

#include <string>
#include <string_view>

namespace Game::Src::UI::Common {

// Upper case of UTF-8 text for the scripts the app is translated into: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic. Other characters (and "ß") are kept as they are.
std::string ToUpperText(std::string_view text);

} // namespace Game::Src::UI::Common
