#pragma once

#include <string>
#include <string_view>

namespace Game::Src::UI::Windows::Modals {

// Upper case of UTF-8 text for the scripts the app is translated into (Latin letters with their
// Western European accents); every other character, and broken UTF-8, is kept as it is.
std::string ToUpperText(std::string_view utf8);

} // namespace Game::Src::UI::Windows::Modals
