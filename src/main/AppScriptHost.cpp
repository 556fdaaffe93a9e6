/*
 * Carries out a script's lifecycle, screenshot and frame rate requests on the running app, and
 * keeps no state besides its reference to the app.
 */
#include "main/AppScriptHost.h"

#include "content/textures/PngFiles.h"
#include "platform/core/Log.h"

namespace Tintara::App {

void AppScriptHost::SendToBackground()
{
    // As a phone does: the app loses focus, then goes to the background.
    auto& lifecycle = _app.Platform().Lifecycle;
    lifecycle.SetFocus(false);
    lifecycle.SetPaused(true);
}

void AppScriptHost::BringToForeground()
{
    auto& lifecycle = _app.Platform().Lifecycle;
    // Undoes SendToBackground in reverse order: unpaused first, focused last.
    lifecycle.SetPaused(false);
    lifecycle.SetFocus(true);
}

Platform::Core::Expected<void> AppScriptHost::Screenshot(const std::filesystem::path& path)
{
    TINTARA_TRY_ASSIGN(auto image, _app.Capture());
    TINTARA_TRY(Game::Src::Services::WritePng(image, path));
    Platform::Core::Log::Info("Script - screenshot " + path.string());
    return {};
}

double AppScriptHost::FrameRate() const
{
    const int rate = _app.Platform().Frames.TargetFrameRate();
    // A target of 0 or -1 gives the default rate instead.
    return rate > 0 ? rate : Platform::Core::FrameLoop::DefaultFrameRate;
}

} // namespace Tintara::App
