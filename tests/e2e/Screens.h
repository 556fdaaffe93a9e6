#pragma once

#include <string>

namespace Tintara::Testing {

// Where things are on a 360 x 640 screen (pixels, origin top-left), as the scripts tap them.
namespace Screens {
// Script lines.
inline std::string Wait(int frames)
{
    return "wait " + std::to_string(frames) + "\n";
}
inline std::string Tap(const std::string& at)
{
    return "tap " + at + "\n";
}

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
inline const std::string ChoiceContinue = "180 300";
inline const std::string ChoiceShare = "180 350";
inline const std::string ChoiceDelete = "180 400";
inline const std::string ConfirmDelete = "180 345";
inline const std::string CancelDelete = "180 396";
// The quit question.
inline const std::string QuitButton = "180 375";
inline const std::string KeepColoringButton = "180 324";
inline const std::string HomeButton = "28 26"; // coloring screen, top-left
// Two regions of the first picture, well inside, far from its lines.
inline const std::string RegionA = "180 295";
inline const std::string RegionB = "180 203";
// The coloring screen's controls (phone layout).
inline const std::string ToolButton = "40 611";
inline const std::string ModeButton = "102 611";
inline const std::string MasterButton = "320 611";
inline const std::string PreviousPalette = "21 531";
inline const std::string NextPalette = "339 531";
inline const std::string UndoButton = "281 27";
inline const std::string RedoButton = "331 27";
// A swatch of the palette page: columns 0-4, rows 0-1.
inline std::string Swatch(int column, int row)
{
    return std::to_string(80 + 50 * column) + " " + std::to_string(row == 0 ? 507 : 555);
}
// Tools of the tool sheet (Fill, Radial, Linear, Shimmer / Flow, Pen, Marker, Airbrush / ...).
inline std::string ToolCell(int index)
{
    return std::to_string(59 + 81 * (index % 4)) + " " + std::to_string(412 + 81 * (index / 4));
}
// The photo import window: the bar's close and gallery buttons, the mode buttons, the slider's row
// (its track runs from x 29 to 331) and Continue.
inline const std::string PhotoClose = "31 26";
inline const std::string PhotoGallery = "329 26";
inline const std::string PhotoLines = "68 453";
inline const std::string PhotoGrey = "180 453";
inline const std::string PhotoBlackAndWhite = "292 453";
inline constexpr int PhotoSliderY = 544;
inline constexpr float PhotoSliderStart = 28.8f, PhotoSliderEnd = 331.2f;
inline const std::string PhotoContinue = "180 603";
// The first swatch of the master palette's grid.
inline const std::string FirstMasterSwatch = "42 83";
} // namespace Screens

} // namespace Tintara::Testing
