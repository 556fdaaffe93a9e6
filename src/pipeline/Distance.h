#pragma once

#include <cstdint>
#include <vector>

namespace Tools::Pipeline {

// Whether a computation may spread over every core; callers that already run one job per core
// keep to one.
enum class Cores { All, One };

// What every distance is when the mask has no pixel: farther than any picture is wide.
inline constexpr float UnreachableDistance = 1e10f;

// Exact Euclidean distance (in pixels) from every pixel to the nearest pixel whose mask value is
// non-zero; pixels of the mask get 0. Linear in the pixels (a pass down the columns, then the lower
// envelope of parabolas along each row).
std::vector<float> DistanceToMask(
    int width, int height, const std::vector<std::uint8_t>& mask, Cores cores = Cores::All);

} // namespace Tools::Pipeline
