#pragma once

#include <string>

namespace Tintara::Testing {

// Where things are on a 360 x 640 screen (pixels, origin top-left), as the scripts tap them.
namespace Screens {
inline const std::string Size = "screen 360x640\n";
// Frames until the first menu shows its thumbnails; until a picture is loaded and shown.
inline constexpr int MenuFrames = 90;
inline constexpr int LoadFrames = 90;
// The catalogue: the first thumbnail of the "new" row at the top.
inline const std::string FirstThumbnail = "82 160";
inline const std::string ContinueButton = "180 335"; // start-over dialog
inline const std::string StartOverButton = "180 385"; // start-over dialog
// The tab bar at the bottom.
inline const std::string LibraryTab = "60 605";
inline const std::string MyWorkTab = "180 605";
inline const std::string SettingsTab = "300 605";
// The gallery's first work (top left), and the dialogs it opens.
inline const std::string FirstWork = "85 160";
inline const std::string SecondWork = "265 160";
inline const std::string ChoiceContinue = "180 324";
inline const std::string ChoiceDelete = "180 375";
inline const std::string ConfirmDelete = "180 345";
inline const std::string CancelDelete = "180 396";
// The quit question.
inline const std::string QuitButton = "180 375";
inline const std::string KeepColoringButton = "180 324";
inline const std::string HomeButton = "28 26"; // coloring screen, top-left
// Two regions of the first picture, well inside, far from its lines.
inline const std::string RegionA = "180 320";
inline const std::string RegionB = "180 228";
} // namespace Screens

} // namespace Tintara::Testing
