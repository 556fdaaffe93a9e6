#pragma once

#include "platform/image/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::Stamps {

// One generated image and the file it goes to, relative to the asset folder.
struct GeneratedImage {
    std::string RelativePath;
    Platform::Image::Image Image;
};

// White stamps whose alpha is the shape.
Platform::Image::Image HardDisc(int side, float edgeSoftness);
Platform::Image::Image SoftDisc(int side);
Platform::Image::Image SprayDots(int side, int dots, std::uint32_t seed);
Platform::Image::Image GrainDisc(int side, std::uint32_t seed);
Platform::Image::Image MarkerTip(int side);

// The lookups of an uncoloured picture: every colour the blank white, every effect tool 0,
// and the outline colour at lookup pixel (255, 255).
Platform::Image::Image ColorsDefault();
Platform::Image::Image EffectsDefault(std::uint8_t outlineGray);

std::vector<GeneratedImage> AllImages();

} // namespace Tools::Stamps
