#pragma once

#include <string>

namespace Game::Src::Services {

class VersionCompare {
public:
    // True when `current` is a strictly greater dotted version than `compareTo`, compared
    // numerically component by component. Empty, mismatched or unparsable versions are logged
    // and count as not greater.
    static bool VersionIsGreaterThan(const std::string& current, const std::string& compareTo);
};

} // namespace Game::Src::Services
