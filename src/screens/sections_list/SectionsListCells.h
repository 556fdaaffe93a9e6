/*
 * Declares the views of the sections list, which differ in how much they keep after being filled.
 * The title and the banner take over only text or a callback, a category row hands its data on to
 * a fixed set of tiles, and a picture row stores its data because it feeds an inner list with it.
 * They are built from one shared context, which carries the scroll positions from one use of a
 * picture row to the next.
 */
#pragma once

#include "platform/rx/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecyclingList.h"
#include "screens/picture_cell/CoverImage.h"
#include "screens/picture_cell/PictureCellItem.h"
#include "screens/sections_list/SectionsListCellData.h"
#include "shell/ui/views/IconsList.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Src::UI::Windows::Menu::Browser::SectionsList::CellViews {

using PicturesList::CellViews::PictureCellItem;

// What the cell views of the sections list share.
struct CellContext {
    // The context holds only references, so the objects behind it must outlive the cells that use
    // it.
    const PictureCellItem::Dependencies& Cells;
    const UI::Common::IconsList& Icons;
    // The horizontal position of each pictures row by category id, kept while the app runs.
    std::map<std::string, float>& CategoryToOffsetMap;
};

class HeaderCell final : public Platform::Ui::View, public Platform::Ui::IRecyclingListCell {
public:
    explicit HeaderCell(const CellContext& context);
    void Init(const CellData::HeaderCellData& data);
    const Platform::Ui::Label& TitleText() const { return _titleText; }

private:
    Platform::Ui::Label& _titleText;
};

class CategoriesCellItem final : public Platform::Ui::Button {
public:
    explicit CategoriesCellItem(const CellContext& context);
    ~CategoriesCellItem() override;
    void Init(const Model::Category& category, std::function<void()> onSelected);
    // Empties and hides the tile, for a row with fewer categories than columns.
    void Init();
    void ReloadTexture();
    const Platform::Ui::Image& HeaderImage() const { return _image; }
    const Platform::Ui::Label& Text() const { return _text; }

protected:
    void Clicked() override;

private:
    // Kept by reference and read on each Init and texture load, so the context itself must live as
    // long as the tile, not just during construction.
    const CellContext& _context;
    Menu::CoverImage& _image;
    Platform::Ui::Label& _icon;
    Platform::Ui::Label& _text;
    // Empty while the tile is hidden; ReloadTexture takes that as having nothing to load.
    std::optional<Model::Category> _category;
    std::function<void()> _onSelected;
    // The load in progress, if any. Disposing it keeps an outdated result away from the tile.
    Platform::Rx::Subscription _textureLoadDisposable;
};

class CategoriesCell final : public Platform::Ui::View, public Platform::Ui::IRecyclingListCell {
public:
    CategoriesCell(const CellContext& context, int columns, float gap);
    void Init(const CellData::CategoriesCellData& data);
    void RefreshCellView() override;
    const std::vector<CategoriesCellItem*>& Items() const { return _items; }

private:
    // One pointer per column, fixed at construction; the tiles are children of the row's inner
    // view, which this vector does not own.
    std::vector<CategoriesCellItem*> _items;
};

class BannerCell final : public Platform::Ui::Button, public Platform::Ui::IRecyclingListCell {
public:
    explicit BannerCell(const CellContext& context);
    void Init(const CellData::BannerCellData& data);

protected:
    void Clicked() override;

private:
    std::function<void()> _onSelected;
};

// A title (or, for the new pictures, the time until the next one) over a horizontal list of the
// category's thumbnails.
class PicturesCellView final : public Platform::Ui::View,
                               public Platform::Ui::IRecyclingListCell,
                               private Platform::Ui::IRecyclingListDataSource {
public:
    // The category with this id gets a countdown in place of its title, and its thumbnails carry
    // no badge for new pictures.
    static constexpr const char* NewCategoryId = "basic";

    explicit PicturesCellView(const CellContext& context);
    ~PicturesCellView() override;

    void Init(const CellData::PicturesCellData& data, float cellSize);
    void RefreshCellView() override;
    void OnRecycled() override;
    void Update(double deltaSeconds) override;

    Platform::Ui::RecyclingList& List() { return _scroller; }
    const Platform::Ui::Label& TitleText() const { return _titleText; }
    const std::string& CategoryId() const { return _data.Category.Id; }
    // "New picture in 30:00:01": whole hours (not wrapped at a day), minutes and seconds.
    static std::string CountdownText(const std::string& prefix, std::chrono::seconds left);

private:
    int GetNumberOfCells(Platform::Ui::RecyclingList& list) override;
    float GetCellSize(Platform::Ui::RecyclingList& list, int index) override;
    Platform::Ui::View& GetCellView(Platform::Ui::RecyclingList& list, int index) override;
    void ReloadTimer();
    // Saves the scroll position under the category's id, unless the row was never filled or its
    // restore is still pending.
    void KeepOffset();

    const CellContext& _context;
    Platform::Ui::Label& _categoryIcon;
    Platform::Ui::Label& _titleText;
    Platform::Ui::RecyclingList& _scroller;
    // The source for the inner list's count and thumbnails; Init replaces it before it reloads
    // that list.
    CellData::PicturesCellData _data;
    float _cellSize = 0;
    // Updates left before the saved scroll position is applied; -1 means that none is pending and
    // the current position may be saved.
    int _framesUntilOffset = -1;
    // Seconds since the countdown text was last renewed; it grows only while _countdown is set.
    double _sinceTimerReload = 0;
    bool _countdown = false;
};

} // namespace Game::Src::UI::Windows::Menu::Browser::SectionsList::CellViews
