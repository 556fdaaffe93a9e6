#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tools::Patterns {

// Coverage 0..1 of a pattern at (u, v) in the unit tile. Every pattern repeats with period 1
// in both directions, so images made from it tile without seams.
using Coverage = std::function<float(double u, double v)>;

struct Pattern {
    std::string Id;
    Coverage Shape;
};

// The brush patterns, by texture id.
const std::vector<Pattern>& AllPatterns();

} // namespace Tools::Patterns
