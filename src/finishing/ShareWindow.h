#pragma once

#include "content/model/UserImage.h"
#include "finishing/FinishingServices.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/views/DoubleTapGuard.h"

#include <filesystem>
#include <functional>
#include <limits>

namespace Game::Src::UI::Windows::Sharing {

// The last step of finishing: the filtered picture with Share (the system's share sheet), Print (a
// one-page PDF) and Done, which records the filter with the work and ends the flow.
class ShareWindow final : public UI::AnimatedWindow {
public:
    using FinishingServices = ColoringBook::Filters::FinishingServices;
    static constexpr const char* ShareSubject = "Tintara";
    static constexpr const char* ShareFileName = "image_to_share.png";
    static constexpr const char* PrintFileName = "picture_to_print.pdf";

    ShareWindow(const UI::WindowContext& context, FinishingServices& services);

    void Init(Platform::Gfx::TexturePtr fullSizeTexture, Platform::Gfx::TexturePtr previewTexture,
        Src::Model::UserImagePtr userImage, ColoringBook::Filters::ImageFilterPtr filterUsed,
        std::function<void()> onFinished);
    // Writes the picture as image_to_share.png and hands it to the share sheet over the next frames.
    void ShareImage();
    // Writes the picture as a one-page PDF and hands it over like a share.
    void PrintImage();

    static std::filesystem::path ImageToSharePath(const std::string& dataFolder);

    void OnBackButton() override { Close(); }
    std::string AnalyticsId() const override { return "share"; }
    void Update(double deltaSeconds) override;

    bool IsSharing() const { return _isSharing.CurrentValue(); }
    Platform::Ui::Button& CloseButton() const { return _closeButton; }
    Platform::Ui::Button& ShareButton() const { return _buttonShare; }
    Platform::Ui::Button& PrintButton() const { return _buttonPrint; }
    Platform::Ui::Button& DoneButton() const { return _buttonDone; }

private:
    enum class Step { Idle, Write, Hand };
    bool PassesDoubleTapGuard();
    void OnDone();
    bool SavePreview();
    void CreateImageToShare(const std::filesystem::path& path);
    void PerformShare(const std::filesystem::path& path);
    void Toast(const std::string& term, const std::string& detail = {});
    void LayOut();

    FinishingServices& _services;
    Platform::Ui::Button& _closeButton;
    Platform::Ui::RawImage& _sharingPreviewImage;
    Platform::Ui::Button& _buttonShare;
    Platform::Ui::Button& _buttonPrint;
    Platform::Ui::Button& _buttonDone;
    Platform::Rx::ReactiveProperty<bool> _isSharing { false };
    Platform::Gfx::TexturePtr _finalTextureToShare;
    Platform::Gfx::TexturePtr _previewTexture;
    Src::Model::UserImagePtr _userImage;
    ColoringBook::Filters::ImageFilterPtr _filterUsed;
    std::function<void()> _onFinished;
    Step _step = Step::Idle;
    bool _written = false;
    double _time = 0;
    UI::Common::DoubleTapGuard _doubleTapGuard;
    Platform::Core::Vector2 _laidOutSize { -1, -1 };
    Platform::Rx::DisposableBag _disposables;
    Platform::Rx::Subscription _closeClick;
};

} // namespace Game::Src::UI::Windows::Sharing
