#pragma once

#include <string>

namespace Tintara::Testing {

// Where things are on a 360 x 640 screen (pixels, origin top-left), as the scripts tap them.
namespace Screens {
inline const std::string Size = "screen 360x640\n";
// Frames until the first menu shows its thumbnails; until a picture is loaded and shown.
inline constexpr int MenuFrames = 90;
inline constexpr int LoadFrames = 90;
inline const std::string FirstThumbnail = "65 110";
inline const std::string ContinueButton = "180 335"; // start-over dialog
inline const std::string HomeButton = "28 26"; // coloring screen, top-left
// Two regions of the first picture, well inside, far from its lines.
inline const std::string RegionA = "180 295";
inline const std::string RegionB = "180 203";
} // namespace Screens

} // namespace Tintara::Testing
