#pragma once

#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/theme/Theme.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace Game::Src::UI::Windows::Modals {

// The photos of the user's pictures folder to turn into a page: one button per photo, newest
// first. The dialog reports the first choice and closes; the corner button and back close it.
class PhotoPickerWindow final : public UI::AnimatedWindow {
public:
    static constexpr int MaxPhotos = 6;

    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
    };

    PhotoPickerWindow(const UI::WindowContext& context, Dependencies dependencies);

    // Builds the list; `folder` is named when it holds no photo.
    void Init(const std::filesystem::path& folder, std::function<void(const std::filesystem::path&)> onChosen);

    void OnBackButton() override { Close(); }
    std::string AnalyticsId() const override { return "photo_picker_window"; }

    // The photos of a folder (PNG and JPEG files), newest first, at most MaxPhotos.
    static std::vector<std::filesystem::path> PhotosIn(const std::filesystem::path& folder);
    const std::vector<Platform::Ui::Button*>& PhotoButtons() const { return _buttons; }

private:
    Dependencies _dependencies;
    std::vector<Platform::Ui::Button*> _buttons;
    bool _chosen = false;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::Modals
