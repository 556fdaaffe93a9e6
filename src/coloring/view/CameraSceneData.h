#pragma once

#include "platform/core/Math.h"

#include <filesystem>

namespace Game::Src::ColoringBook {

// Where the coloring scene puts its camera and picture (assets/coloring/camera.json).
struct CameraSceneData {
    // The camera's boundary corners before any tablet or banner adjustment, in world units.
    Platform::Core::Vector2 BoundaryMin { -10.24f, -18.f };
    Platform::Core::Vector2 BoundaryMax { 10.24f, 18.f };
    Platform::Core::Vector2 CameraPosition { 0, 0 };
    // The most zoomed-in orthographic size.
    float SmallestZoomSize = 3.f;
    // The picture is drawn centred here, its longer side this long: the world square from -10.24
    // to 10.24, which is what a 2048-pixel picture covers at 100 pixels per unit.
    Platform::Core::Vector2 PictureCenter { 0, 0 };
    float PictureSide = 20.48f;

    // Reads the file; a missing or broken file is logged and gives the defaults above.
    static CameraSceneData Load(const std::filesystem::path& file);
};

// The picture's rect in the world: where the view draws it and the box the input handler maps
// touches into. The view sizes it to the displayed segment map.
struct PictureArea {
    Platform::Core::Vector2 Center { 0, 0 };
    Platform::Core::Vector2 Size { 20.48f, 20.48f };
};

} // namespace Game::Src::ColoringBook
