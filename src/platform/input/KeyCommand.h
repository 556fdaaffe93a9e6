#pragma once

#include <optional>
#include <string_view>

namespace Platform::Input {

// What desktop users expect the keyboard to do: undo and redo, zoom, pan, fit, full screen.
enum class KeyCommand { Undo, Redo, ZoomIn, ZoomOut, PanLeft, PanRight, PanUp, PanDown, FitPicture, ToggleFullScreen };

// Ctrl+Z undo; Ctrl+Y and Ctrl+Shift+Z redo; + and - zoom; arrows pan; 0 fits; F11 full screen.
// Takes SDL key codes and modifier bits; anything else is no command.
std::optional<KeyCommand> KeyCommandFor(int keyCode, unsigned modifiers);

// The names scripts use ("undo", "zoom-in", "left", "fit", "fullscreen", ...).
std::optional<KeyCommand> KeyCommandNamed(std::string_view name);

} // namespace Platform::Input
