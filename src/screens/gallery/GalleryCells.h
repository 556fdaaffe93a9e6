#pragma once

#include "content/model/UserImage.h"
#include "content/textures/ITexturesLoadService.h"
#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecyclingList.h"
#include "shell/common/CellData.h"
#include "shell/common/EventDispatcher.h"
#include "shell/ui/theme/Theme.h"

#include <functional>
#include <vector>

namespace Game::Src::UI::Windows::Menu::Gallery {

using UserImageAction = std::function<void(const Model::UserImagePtr&)>;

namespace CellData {

// One row of the grid: up to the number of columns of works.
struct PictureCellData final : UI::Common::CellData {
    std::vector<Model::UserImagePtr> UserImages;
    int NumberOfColumns = 2;
    bool IsTablet = false;
    UserImageAction OnShare, OnEdit, OnDelete;
    float Size() const override { return IsTablet ? 256.f : 185.f; }
};

// Shown instead of the grid while the user has no works.
struct PlaceholderCellData final : UI::Common::CellData {
    std::function<void()> OnStartColoring;
    float Size() const override { return 344; }
};

} // namespace CellData

namespace CellViews {

struct CellContext {
    const Theme& Look;
    const Platform::Text::Localization& Localization;
    Services::ITexturesLoadService& Textures;
    Src::Common::EventDispatcher& Events;
    // Opens the choice of actions for one work.
    std::function<void(const Model::UserImagePtr&)> ChooseAction;
};

// One work: its saved preview; a tap offers continue, share and delete.
class GalleryPictureCellItem final : public Platform::Ui::Button {
public:
    explicit GalleryPictureCellItem(const CellContext& context);
    ~GalleryPictureCellItem() override;

    void Init(const Model::UserImagePtr& userImage);
    // An empty slot.
    void Init();
    void ReloadPreview();
    // Out of use: the preview goes, so memory follows the visible works.
    void Release();

    const Model::UserImagePtr& UserImage() const { return _userImage; }
    const Platform::Ui::Image& PictureImage() const { return _pictureImage; }
    void Update(double deltaSeconds) override;

protected:
    void Clicked() override;

private:
    const CellContext& _context;
    Platform::Ui::Image& _pictureImage;
    Platform::Ui::Label& _placeholder;
    Model::UserImagePtr _userImage;
    Platform::Rx::Subscription _disposable;
    Platform::Rx::Subscription _previewLoad;
    bool _reloadNextFrame = false;
};

class GalleryPictureCellView final : public Platform::Ui::View, public Platform::Ui::IRecyclingListCell {
public:
    GalleryPictureCellView(const CellContext& context, int columns, float gap);
    void Init(const CellData::PictureCellData& data);
    const std::vector<GalleryPictureCellItem*>& CellItems() const { return _cellItems; }
    void RefreshCellView() override;
    void OnRecycled() override;

private:
    std::vector<GalleryPictureCellItem*> _cellItems;
};

class PlaceholderCellView final : public Platform::Ui::View, public Platform::Ui::IRecyclingListCell {
public:
    explicit PlaceholderCellView(const CellContext& context);
    void Init(const CellData::PlaceholderCellData& data);
    Platform::Ui::Button& StartColoringButton() { return _startColoringButton; }

private:
    Platform::Ui::Button& _startColoringButton;
    Platform::Rx::Subscription _disposable;
};

} // namespace CellViews

} // namespace Game::Src::UI::Windows::Menu::Gallery
