/*
 * Maps key presses and script names to the same set of commands. Both lookups are stateless and
 * return an empty optional when nothing matches.
 */
#include "platform/input/KeyCommand.h"

#include <SDL.h>
#include <array>
#include <utility>

namespace Platform::Input {

std::optional<KeyCommand> KeyCommandFor(int keyCode, unsigned modifiers)
{
    // KMOD_GUI is the Command key on a Mac, so Cmd+Z works like Ctrl+Z. Each mask covers the left
    // and right key.
    const bool control = (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    if (control) {
        if (keyCode == SDLK_z)
            return shift ? KeyCommand::Redo : KeyCommand::Undo;
        if (keyCode == SDLK_y)
            return KeyCommand::Redo;
        // Leaving here keeps control combinations away from the plain keys below: Ctrl+0 doesn't
        // fit the picture. Shift has no such effect, so Shift+Left still pans.
        return std::nullopt;
    }
    switch (keyCode) {
    case SDLK_PLUS:
    case SDLK_EQUALS: // the + key without shift on most layouts
    case SDLK_KP_PLUS:
        return KeyCommand::ZoomIn;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return KeyCommand::ZoomOut;
    case SDLK_LEFT:
        return KeyCommand::PanLeft;
    case SDLK_RIGHT:
        return KeyCommand::PanRight;
    case SDLK_UP:
        return KeyCommand::PanUp;
    case SDLK_DOWN:
        return KeyCommand::PanDown;
    case SDLK_0:
    case SDLK_KP_0:
        return KeyCommand::FitPicture;
    case SDLK_F11:
        return KeyCommand::ToggleFullScreen;
    default:
        return std::nullopt;
    }
}

std::optional<KeyCommand> KeyCommandNamed(std::string_view name)
{
    // The size is written by hand: too small fails to compile, too large adds entries with an
    // empty name that map to the first command, Undo.
    static constexpr std::array<std::pair<std::string_view, KeyCommand>, 10> Names { {
        { "undo", KeyCommand::Undo },
        { "redo", KeyCommand::Redo },
        { "zoom-in", KeyCommand::ZoomIn },
        { "zoom-out", KeyCommand::ZoomOut },
        { "left", KeyCommand::PanLeft },
        { "right", KeyCommand::PanRight },
        { "up", KeyCommand::PanUp },
        { "down", KeyCommand::PanDown },
        { "fit", KeyCommand::FitPicture },
        { "fullscreen", KeyCommand::ToggleFullScreen },
    } };
    // Names must match exactly, including case, so "Undo" finds nothing.
    for (const auto& [text, command] : Names) {
        if (text == name)
            return command;
    }
    return std::nullopt;
}

} // namespace Platform::Input
