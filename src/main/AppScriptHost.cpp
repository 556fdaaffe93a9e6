#include "main/AppScriptHost.h"

#include "platform/core/Log.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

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
    lifecycle.SetPaused(false);
    lifecycle.SetFocus(true);
}

Platform::Core::Expected<void> AppScriptHost::Screenshot(const std::filesystem::path& path)
{
    TINTARA_TRY_ASSIGN(auto image, _app.Capture());
    TINTARA_TRY_ASSIGN(auto png, Platform::Image::EncodePng(image));
    if (auto written = Platform::Storage::WriteFileAtomic(path, png); !written)
        return written;
    Platform::Core::Log::Info("Script - screenshot " + path.string());
    return {};
}

double AppScriptHost::FrameRate() const
{
    const int rate = _app.Platform().Frames.TargetFrameRate();
    return rate > 0 ? rate : Platform::Core::FrameLoop::DefaultFrameRate;
}

} // namespace Tintara::App
