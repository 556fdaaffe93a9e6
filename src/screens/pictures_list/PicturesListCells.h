/*
 * Declares the data and the views for the cells of a vertical picture list. A data object carries
 * its own height, so the list can be laid out before a view exists for it; a view is built once
 * from the shared dependencies and then filled through Init, again for other data when it is
 * reused. The row view also takes part in the list's refresh and recycle calls.
 */
#pragma once

#include "content/model/Category.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecyclingList.h"
#include "screens/picture_cell/CoverImage.h"
#include "screens/picture_cell/PictureCellItem.h"
#include "shell/common/CellData.h"

#include <functional>
#include <span>
#include <vector>

namespace Game::Src::UI::Windows::Menu::Browser::PicturesList {

namespace CellData {

// The category's header picture and name.
struct HeaderCellData final : UI::Common::CellData {
    // Has to be filled in by whoever builds the cell: left at 0, Size reports a cell of no height.
    float SizeOverride = 0;
    Model::Category Category;
    float Size() const override { return SizeOverride; }
};

// One row of the grid: up to the number of columns of pictures.
struct PicturesCellData final : UI::Common::CellData {
    float SizeOverride = 0;
    std::vector<Model::Picture> Pictures;
    std::function<void(const Model::Picture&)> OnPictureSelected;
    float Size() const override { return SizeOverride; }
};

} // namespace CellData

namespace CellViews {

class HeaderCellView final : public Platform::Ui::Image, public Platform::Ui::IRecyclingListCell {
public:
    explicit HeaderCellView(const PictureCellItem::Dependencies& dependencies);
    void Init(const CellData::HeaderCellData& data);
    const Platform::Ui::Image& HeaderImage() const { return _headerImage; }
    const Platform::Ui::Label& CategoryNameText() const { return _categoryNameText; }

private:
    // Held by reference, so the dependencies must outlive the view.
    const PictureCellItem::Dependencies& _dependencies;
    Menu::CoverImage& _headerImage;
    Platform::Ui::Label& _categoryNameText;
    Platform::Rx::Subscription _disposable;
};

class PicturesCellView final : public Platform::Ui::View, public Platform::Ui::IRecyclingListCell {
public:
    PicturesCellView(const PictureCellItem::Dependencies& dependencies, int columns, float gap);
    // The delay is passed per call instead of being stored in the data, so the same row can load
    // staggered at one time and directly at another.
    void Init(const CellData::PicturesCellData& data, PictureCellItem::DelayImageLoad delay);
    const std::vector<PictureCellItem*>& CellItems() const { return _cellItems; }

    void RefreshCellView() override;
    void OnRecycled() override;

private:
    std::vector<PictureCellItem*> _cellItems;
};

} // namespace CellViews

} // namespace Game::Src::UI::Windows::Menu::Browser::PicturesList
