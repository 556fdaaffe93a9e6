/*
 * Lays out a fixed set of cards in equal columns and passes the list's calls on to each of them;
 * _cells points to children that the row creates once in its constructor and refills in Init.
 */
#include "screens/picture_grid/PictureGridRowView.h"

namespace Game::Src::UI::Windows {

PictureGridRowView::PictureGridRowView(
    int columns, float gap, Services::ITexturesLoadService& textures, const Theme& look)
    : View("PictureGridRow")
{
    const float n = static_cast<float>(columns);
    for (int i = 0; i < columns; ++i) {
        auto& cell = AddChild<PictureGridCellView>(textures, look);
        // Equal shares of the row, each giving up the same part of the gaps.
        auto& t = cell.Transform;
        t.AnchorMin = { i / n, 0 };
        t.AnchorMax = { (i + 1) / n, 1 };
        // With 3 columns and a gap of 12 the left offsets are 0, 4, 8 and the right ones -8, -4,
        // 0: each card gives up 8, and neighbours stand 8 + 4 = 12 apart.
        t.SetOffsetMin({ gap * i / n, 0 });
        t.SetOffsetMax({ -gap * (columns - 1 - i) / n, 0 });
        _cells.push_back(&cell);
    }
}

void PictureGridRowView::Init(
    std::span<const Model::Picture> pictures, const PictureGridCellView::OnSelected& onSelected)
{
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        if (i < pictures.size())
            _cells[i]->Init(pictures[i], onSelected);
        else
            _cells[i]->Init();
    }
}

void PictureGridRowView::ReloadPicture(int pictureId)
{
    for (PictureGridCellView* cell : _cells)
        if (cell->Picture() && cell->Picture()->Id == pictureId)
            cell->ReloadPreviewNextFrame();
}

void PictureGridRowView::RefreshCellView()
{
    for (PictureGridCellView* cell : _cells)
        cell->ReloadPreview();
}

void PictureGridRowView::OnRecycled()
{
    for (PictureGridCellView* cell : _cells)
        cell->Release();
}

} // namespace Game::Src::UI::Windows
