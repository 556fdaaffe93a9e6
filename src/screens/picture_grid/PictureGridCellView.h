#pragma once

#include "content/model/Picture.h"
#include "content/textures/ITexturesLoadService.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/ui/theme/Theme.h"

#include <functional>
#include <optional>

namespace Game::Src::UI::Windows {

// One card of the picture grid: the preview of the user's latest work on the picture, or the
// picture's small outline image when there is none. A tap hands the picture on.
class PictureGridCellView : public Platform::Ui::Button {
public:
    using OnSelected = std::function<void(const Model::Picture&)>;
    // Visible cards renew their preview's place in the texture cache this often.
    static constexpr int CacheRenewalFrames = 25;

    PictureGridCellView(Services::ITexturesLoadService& textures, const Theme& look);

    // Shows the picture and loads its thumbnail.
    void Init(const Model::Picture& picture, OnSelected onSelected);
    // An empty slot of a row: shows nothing and takes no taps.
    void Init();
    // Loads the thumbnail again (the saved work changed).
    void ReloadPreview();
    // Reloads on the next frame, once the preview just saved is in place.
    void ReloadPreviewNextFrame() { _reloadPending = true; }
    // The card is out of use: drops its load and its preview from the texture cache.
    void Release();

    const std::optional<Model::Picture>& Picture() const { return _picture; }
    const Platform::Ui::Image& Thumbnail() const { return _thumbnail; }

    void Update(double deltaSeconds) override;

protected:
    void Clicked() override;

private:
    void ShowTexture(const Services::TexturePtr& texture);

    Services::ITexturesLoadService& _textures;
    Platform::Ui::Image& _thumbnail;
    std::optional<Model::Picture> _picture;
    OnSelected _onSelected;
    Platform::Rx::Subscription _previewLoad;
    bool _reloadPending = false;
    int _framesSinceCacheRenewal = 0;
};

} // namespace Game::Src::UI::Windows
