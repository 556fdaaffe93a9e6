#pragma once

namespace Game::Src::UI::SnapReusableScrollList {

// Which measure of the viewport counts (width or height); the row always moves along x.
enum class ScrollDirection { Horizontal = 0, Vertical = 1 };

} // namespace Game::Src::UI::SnapReusableScrollList
