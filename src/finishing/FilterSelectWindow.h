#pragma once

#include "content/model/UserImage.h"
#include "finishing/FiltersListView.h"
#include "finishing/FinalPicture.h"
#include "finishing/FinalPictureLoader.h"
#include "finishing/FinishingServices.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/views/ActivityIndicator.h"
#include "shell/ui/views/DoubleTapGuard.h"

#include <functional>
#include <limits>

namespace Game::Src::ColoringBook::Filters {

// The finished picture, large, through the chosen filter, with the filters below it. "Continue"
// pushes the share screen. While the work's textures load, a spinner runs and continue waits.
class FilterSelectWindow final : public UI::AnimatedWindow {
public:
    static constexpr int FullSizeResolution = 2048;
    static constexpr int PreviewResolution = 512;
    static constexpr double RequestDelaySeconds = 0.3;
    static constexpr double CleanupDelaySeconds = 0.3;
    static constexpr const char* FailedToLoadTerm = "Failed to load picture";

    FilterSelectWindow(const UI::WindowContext& context, FinishingServices& services);
    ~FilterSelectWindow() override;

    // onFinished goes on to the share screen, which calls it when the user is done.
    void Init(Src::Model::UserImagePtr userImage, bool clearTexturesAfterClosing, std::function<void()> onFinished);
    void RenderFullSizeImage(const ImageFilterPtr& filter);
    Platform::Gfx::TexturePtr RenderPreviewImage(const ImageFilterPtr& filter);
    void HandleClose();

    void OnBackButton() override { HandleClose(); }
    std::string AnalyticsId() const override { return "FilterSelectWindow"; }
    void Update(double deltaSeconds) override;

    // Set when the window is the root of a flow of its own: closing it ends that flow.
    std::function<void()> CloseRoot;

    bool IsReady() const { return _isReady.CurrentValue(); }
    const ImageFilterPtr& LastUsedFilter() const { return _lastUsedFilter; }
    const Platform::Gfx::TexturePtr& FullSizeTexture() const { return _lastFullSizeTexture; }
    int FullSizeRenderCount() const { return _fullSizeRenders; }
    Platform::Ui::Button& CloseButton() const { return _closeButton; }
    Platform::Ui::Button& ContinueButton() const { return _continueButton; }
    FiltersListView& FiltersList() const { return _filtersList; }

private:
    void RequestSharingPreviewData(const ImageFilterPtr& initialFilter);
    void CleanupOldTextures();
    void ReloadContinueButtonState(const ImageFilterPtr& filter, std::function<void()> onFinished);
    void OpenShareWindow(const std::function<void()>& onFinished);
    bool PassesDoubleTapGuard();
    void LayOut();

    FinishingServices& _services;
    Platform::Ui::Button& _closeButton;
    Platform::Ui::RawImage& _previewImage;
    FiltersListView& _filtersList;
    Platform::Ui::Button& _continueButton;
    UI::Common::ActivityIndicator& _activityIndicator;
    FinalPictureLoader _loader;
    Platform::Rx::ReactiveProperty<bool> _isReady { false };
    FinalPictureSources _sources;
    Platform::Gfx::TexturePtr _lastFullSizeTexture;
    // Where every full-size render draws while the screen is open: a filter switch makes no new target.
    Platform::Gfx::RenderTargetPtr _fullSizeTarget;
    Platform::Gfx::TexturePtr _lastPreviewTexture;
    Src::Model::UserImagePtr _userImage;
    bool _clearTexturesAfterClosing = false;
    ImageFilterPtr _lastUsedFilter;
    int _fullSizeRenders = 0;
    double _time = 0;
    UI::Common::DoubleTapGuard _doubleTapGuard;
    Platform::Core::Vector2 _laidOutSize { -1, -1 };
    Platform::Rx::DisposableBag _disposables;
    Platform::Rx::Subscription _closeClick;
    Platform::Rx::Subscription _request;
    Platform::Rx::DisposableBag _continueButtonDisposable;
};

} // namespace Game::Src::ColoringBook::Filters
