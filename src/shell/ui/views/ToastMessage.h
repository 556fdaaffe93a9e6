#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/navigation/WindowContext.h"
#include "shell/ui/theme/Theme.h"

#include <string>

namespace Game::Src::UI::Common {

// A short message in a pill near the bottom of the screen that fades in, stays three seconds and
// fades out. Opened with MenuManager::OpenWindow<ToastMessage>() and then Init; since the menu keeps
// one window per class, a second message while one is shown reuses it and starts the time again.
class ToastMessage final : public Window {
public:
    static constexpr double ShowSeconds = 3.0;
    static constexpr double FadeSeconds = 0.1;

    ToastMessage(const WindowContext& context, const Theme& theme);
    ~ToastMessage() override;

    void Init(const std::string& text);
    // Hides the toast at once (fade out, then close).
    void OnBackButton() override;
    std::string AnalyticsId() const override { return "toast_message"; }

    const std::string& Text() const { return _message.Text; }

private:
    void DropPendingHide();
    void Hide();

    WindowContext _context;
    Platform::Ui::Image& _pill;
    Platform::Ui::Label& _message;
    Platform::Tween::Tween _fade;
    Platform::Tween::Tween _pendingHide;
};

} // namespace Game::Src::UI::Common
