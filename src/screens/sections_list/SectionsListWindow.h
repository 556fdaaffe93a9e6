#pragma once

#include "content/model/ContentData.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecyclingList.h"
#include "screens/sections_list/SectionsListCells.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/review/IReviewPrompt.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/views/DoubleTapGuard.h"

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace Game::Src::UI {
class MenuManager;
}

namespace Game::Src::UI::Windows::Menu::Browser::SectionsList {

// The catalogue's home screen: one vertical list of the sections, each a header with rows of
// category tiles, a horizontal row of a category's thumbnails, or the review banner. A tile opens
// the category's pictures list, a thumbnail the picture. Back asks whether to quit.
class SectionsListWindow final : public Window, private Platform::Ui::IRecyclingListDataSource {
public:
    struct Dependencies {
        PicturesList::CellViews::PictureCellItem::Dependencies Cells;
        const UI::Common::IconsList& Icons;
        UI::MenuManager& Menu;
        Review::IReviewPrompt& ReviewManager;
        // Category tiles per row; more than 2 is the wide layout.
        int NumberOfColumns = 2;
        Analytics::AnalyticsEvent& CategorySelectedAnalyticsEvent;
        Analytics::AnalyticsEvent& BannerClickedAnalyticsEvent;
        Analytics::AnalyticsEvent& PictureSelectedAnalyticsEvent;
        // Continue or start over the picture (the game starter).
        std::function<void(const Model::Picture&)> StartLatest;
    };

    explicit SectionsListWindow(Dependencies dependencies);
    ~SectionsListWindow() override;

    void ReloadData(const Model::ContentData::SectionList& sections, bool showReviewBanner);
    void OpenCategory(const Model::Category& category);
    void OpenPicture(const Model::Picture& picture);
    void OnBackButton() override;
    std::string AnalyticsId() const override { return "sections_list"; }
    void Update(double deltaSeconds) override;

    Platform::Ui::RecyclingList& List() { return _scroller; }
    const std::vector<std::unique_ptr<UI::Common::CellData>>& Cells() const { return _cells; }

private:
    int GetNumberOfCells(Platform::Ui::RecyclingList& list) override;
    float GetCellSize(Platform::Ui::RecyclingList& list, int index) override;
    Platform::Ui::View& GetCellView(Platform::Ui::RecyclingList& list, int index) override;

    void AddSection(const Model::Section& section, bool showReviewBanner);
    void Review();
    bool PassesGuard();
    bool IsWide() const { return _dependencies.NumberOfColumns > 2; }

    Dependencies _dependencies;
    std::map<std::string, float> _categoryToOffsetMap;
    CellViews::CellContext _context;
    Platform::Ui::RecyclingList& _scroller;
    std::vector<std::unique_ptr<UI::Common::CellData>> _cells;
    float _lastScrollPosition = 0;
    int _framesUntilScrollRestore = -1;
    double _time = 0;
    UI::Common::DoubleTapGuard _doubleTapGuard;
    Platform::Rx::DisposableBag _disposable;
};

} // namespace Game::Src::UI::Windows::Menu::Browser::SectionsList
