#pragma once

#include "content/model/ContentData.h"
#include "content/model/Picture.h"
#include "content/textures/ITexturesLoadService.h"
#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecyclingList.h"
#include "shell/common/EventDispatcher.h"
#include "shell/ui/theme/Theme.h"
#include "shell/ui/views/ActivityIndicator.h"

#include <functional>
#include <optional>
#include <random>

namespace Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews {

// The thumbnail of one catalogue picture: the preview of the user's latest work on it, or its
// small outline image when there is none, with a badge on new pictures. Reloads when the user's
// work on the picture gets a new preview; a recycled thumbnail can drop its preview from the cache.
class PictureCellItem final : public Platform::Ui::Button, public Platform::Ui::IRecyclingListCell {
public:
    using OnSelected = std::function<void()>;
    enum class DelayImageLoad { No, Yes };
    enum class ReleaseOnRecycle { No, Yes };
    enum class NewBadge { Never, WhenNew };

    struct Dependencies {
        const Theme& Look;
        const Platform::Text::Localization& Localization;
        Platform::Tween::TweenManager& Tweens;
        Services::ITexturesLoadService& Textures;
        const Model::ContentData& Content;
        Src::Common::EventDispatcher& Events;
    };

    // Visible thumbnails renew their preview's place in the texture cache this often.
    static constexpr int CacheRenewalFrames = 25;
    // A delayed load waits a random number of frames up to this, spreading a new screen's loads.
    static constexpr int MaxDelayFrames = 6;

    explicit PictureCellItem(const Dependencies& dependencies);
    ~PictureCellItem() override;

    void Init(const Model::Picture& picture, DelayImageLoad delay, OnSelected onSelected,
        Platform::Core::Color outlineColor, ReleaseOnRecycle release, NewBadge badge);
    // An empty slot: shows nothing and takes no taps.
    void Init();
    void ReloadPreview(DelayImageLoad delay);
    void RefreshCellView() override { ReloadPreview(DelayImageLoad::Yes); }
    // The list recycled the thumbnail (or the row holding it).
    void OnRecycled() override;

    const std::optional<Model::Picture>& LoadedPicture() const { return _picture; }
    bool IsNewBadgeShown() const { return _newBadge.IsActiveSelf(); }
    const Platform::Ui::Image& PictureImage() const { return _pictureImage; }
    const UI::Common::ActivityIndicator& Activity() const { return _activityIndicator; }

    void Update(double deltaSeconds) override;

protected:
    void Clicked() override;

private:
    void StartLoad();
    void ShowTexture(const Services::TexturePtr& texture);
    void ShowFailure();

    const Dependencies& _dependencies;
    Platform::Ui::Image& _pictureImage;
    Platform::Ui::Label& _placeholder;
    Platform::Ui::Image& _newBadge;
    UI::Common::ActivityIndicator& _activityIndicator;
    std::optional<Model::Picture> _picture;
    OnSelected _onSelected;
    ReleaseOnRecycle _releasePictureOnDisable = ReleaseOnRecycle::No;
    Platform::Rx::DisposableBag _disposable;
    Platform::Rx::Subscription _previewLoad;
    int _framesUntilLoad = -1; // -1: no load waiting
    int _framesUntilReload = -1; // after a preview change, one frame
    int _framesSinceCacheRenewal = 0;
    std::minstd_rand _random;
};

} // namespace Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews
