#pragma once

#include <cstdint>
#include <vector>

namespace Tools::Pipeline {

// Whether a computation may spread over every core; callers that already run one job per core
// keep to one.
enum class Cores { All, One };

// Exact Euclidean distance (in pixels) from every pixel to the nearest pixel whose mask value is
// non-zero; pixels of the mask get 0. Without any such pixel every distance is very large.
std::vector<float> DistanceToMask(
    int width, int height, const std::vector<std::uint8_t>& mask, Cores cores = Cores::All);

} // namespace Tools::Pipeline
