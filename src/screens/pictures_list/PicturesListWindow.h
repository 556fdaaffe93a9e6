#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/RecyclingList.h"
#include "screens/pictures_list/PicturesListCells.h"
#include "services/analytics/AnalyticsEvent.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/views/DoubleTapGuard.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace Game::Src::UI::Windows::Menu::Browser::PicturesList {

// Every picture of one category as a grid under the category's header picture. Pushed by the
// sections list; a tap opens the picture, the back button pops the screen.
class PicturesListWindow final : public Window, private Platform::Ui::IRecyclingListDataSource {
public:
    // Rows made within this time of a reload load their thumbnails staggered.
    static constexpr double DelayTextureLoadSeconds = 0.3;

    struct Dependencies {
        CellViews::PictureCellItem::Dependencies Cells;
        // Thumbnails per row; more than 2 is the wide layout.
        int NumberOfColumns = 2;
        Analytics::AnalyticsEvent& BackButtonClickedAnalyticsEvent;
        Analytics::AnalyticsEvent& PictureSelectedAnalyticsEvent;
        // Continue or start over the picture (the game starter).
        std::function<void(const Model::Picture&)> StartLatest;
    };

    explicit PicturesListWindow(Dependencies dependencies);
    ~PicturesListWindow() override;

    void SetCategory(const Model::Category& category);
    void GoBack();
    void OnBackButton() override { GoBack(); }
    std::string AnalyticsId() const override { return "pictures_list"; }
    void Update(double deltaSeconds) override;

    Platform::Ui::RecyclingList& List() { return _scroller; }
    Platform::Ui::Button& BackButton() { return _backButton; }
    const std::vector<std::unique_ptr<UI::Common::CellData>>& Cells() const { return _cells; }

private:
    int GetNumberOfCells(Platform::Ui::RecyclingList& list) override;
    float GetCellSize(Platform::Ui::RecyclingList& list, int index) override;
    Platform::Ui::View& GetCellView(Platform::Ui::RecyclingList& list, int index) override;

    void ReloaData(const Model::Category& category);
    void OpenPicture(const Model::Picture& picture);
    bool PassesGuard();
    bool IsWide() const { return _dependencies.NumberOfColumns > 2; }

    Dependencies _dependencies;
    Platform::Ui::Button& _backButton;
    Platform::Ui::Label& _title;
    Platform::Ui::RecyclingList& _scroller;
    std::optional<Model::Category> _category;
    std::vector<std::unique_ptr<UI::Common::CellData>> _cells;
    bool _delayTextureLoad = true;
    double _delayEndsAt = 0;
    bool _wentBack = false;
    double _time = 0;
    UI::Common::DoubleTapGuard _doubleTapGuard;
    Platform::Rx::DisposableBag _disposable;
};

} // namespace Game::Src::UI::Windows::Menu::Browser::PicturesList
