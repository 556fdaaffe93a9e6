#pragma once

namespace Platform::Core {

// The app's drawable as screen adaptation sees it: pixels and density.
struct ScreenInfo {
    int Width = 1080;
    int Height = 1920;
    float Dpi = 440;
};

} // namespace Platform::Core
