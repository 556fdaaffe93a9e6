#pragma once

#include "platform/core/Expected.h"
#include "platform/input/KeyCommand.h"
#include "platform/input/PointerEvent.h"

#include <filesystem>

namespace Tintara::App::Script {

// What a script drives: the app, one frame at a time. The composition root implements it.
class IScriptHost {
public:
    virtual ~IScriptHost() = default;

    // One whole frame: input polled (injected events delivered), update, render, present.
    virtual void RunFrame() = 0;
    // Delivered in the next frame, through the same path as the window's input.
    virtual void InjectPointer(const Platform::Input::PointerEvent& event) = 0;
    virtual void InjectWheel(const Platform::Input::WheelEvent& event) = 0;
    virtual void InjectKey(Platform::Input::KeyCommand command) = 0;
    virtual void PressBack() = 0;
    virtual void SendToBackground() = 0;
    virtual void BringToForeground() = 0;
    // Writes the last presented frame as a PNG.
    virtual Platform::Core::Expected<void> Screenshot(const std::filesystem::path& path) = 0;
    // The normal quit path (persisted values saved, pending writes finished).
    virtual void Quit() = 0;
    // False once the app has quit on its own (e.g. the quit gesture on the menu).
    virtual bool IsRunning() const = 0;
    // Frames per second the app runs at; waits in seconds become frames at this rate.
    virtual double FrameRate() const = 0;
};

} // namespace Tintara::App::Script
