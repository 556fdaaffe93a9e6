#pragma once

#include "platform/ui/RecyclingList.h"
#include "platform/ui/View.h"
#include "screens/picture_grid/PictureGridCellView.h"

#include <span>
#include <vector>

namespace Game::Src::UI::Windows {

// One row of the picture grid: `columns` cards of equal width with `gap` between them; slots past
// the last picture stay empty.
class PictureGridRowView : public Platform::Ui::View, public Platform::Ui::IRecyclingListCell {
public:
    PictureGridRowView(int columns, float gap, Services::ITexturesLoadService& textures, const Theme& look);

    void Init(std::span<const Model::Picture> pictures, const PictureGridCellView::OnSelected& onSelected);
    // Cards showing the picture reload its preview on the next frame.
    void ReloadPicture(int pictureId);

    const std::vector<PictureGridCellView*>& Cells() const { return _cells; }

    void RefreshCellView() override;
    void OnRecycled() override;

private:
    std::vector<PictureGridCellView*> _cells;
};

} // namespace Game::Src::UI::Windows
