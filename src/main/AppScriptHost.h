#pragma once

#include "main/AppServices.h"
#include "main/script/IScriptHost.h"

namespace Tintara::App {

// Plays scripted input into the running app: the same input path, frames and quit path as a
// person at the window.
class AppScriptHost final : public Script::IScriptHost {
public:
    explicit AppScriptHost(AppServices& app)
        : _app(app)
    {
    }

    void RunFrame() override { _app.RunFrame(); }
    void InjectPointer(const Platform::Input::PointerEvent& event) override { _app.Platform().Input.Inject(event); }
    void InjectWheel(const Platform::Input::WheelEvent& event) override { _app.Platform().Input.Inject(event); }
    void InjectKey(Platform::Input::KeyCommand command) override { _app.Platform().Input.Inject(command); }
    void PressBack() override { _app.Platform().Input.InjectBack(); }
    void SendToBackground() override;
    void BringToForeground() override;
    Platform::Core::Expected<void> Screenshot(const std::filesystem::path& path) override;
    void Quit() override { _app.Quit(); }
    bool IsRunning() const override { return !_app.Platform().Lifecycle.IsQuitting(); }
    double FrameRate() const override;

private:
    AppServices& _app;
};

} // namespace Tintara::App
