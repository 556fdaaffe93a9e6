#pragma once

#include <string>

namespace Tintara::Testing {

// Where things are on a 360 x 640 screen (pixels, origin top-left), as the scripts tap them.
namespace Screens {
inline const std::string Size = "screen 360x640\n";
// Frames until the first menu shows its thumbnails; until a picture is loaded and shown.
inline constexpr int MenuFrames = 90;
inline constexpr int LoadFrames = 90;
inline const std::string FirstThumbnail = "90 250";
inline const std::string ContinueButton = "180 360";   // start-over dialog
inline const std::string HomeButton = "30 30";         // coloring screen, top-left
// Two regions of the first picture, well inside, far from its lines.
inline const std::string RegionA = "180 320";
inline const std::string RegionB = "120 260";
} // namespace Screens

} // namespace Tintara::Testing
