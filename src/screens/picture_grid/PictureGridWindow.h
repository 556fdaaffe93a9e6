#pragma once

#include "content/model/ContentData.h"
#include "content/model/events/PicturePreviewChangedEvent.h"
#include "content/textures/ITexturesLoadService.h"
#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecyclingList.h"
#include "screens/picture_grid/PictureGridRowView.h"
#include "shell/common/EventDispatcher.h"
#include "shell/ui/adaptation/UIAdaptorCondition.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/theme/Theme.h"

#include <functional>
#include <vector>

namespace Game::Src::UI::Windows {

// The first menu screen: a title bar and a scrolling grid of every picture of the catalogue
// (3 columns on phones, 4 on tablets). A tap starts the picture; a saved work's new preview
// refreshes its card.
class PictureGridWindow : public Window, private Platform::Ui::IRecyclingListDataSource {
public:
    struct Dependencies {
        Platform::Tween::TweenManager& Tweens; // the WindowContext's
        const Theme& Look;
        const Platform::Text::Localization& Localization;
        const Model::ContentData& Content;
        // Its GetPicturePreview gives the latest work's preview, else the small outline image.
        Services::ITexturesLoadService& Textures;
        Src::Common::EventDispatcher& Events;
        Adaptation::UIAdaptorCondition& IsTablet;
        // GameStarter::StartLatest in the app: continue or start over the picture.
        std::function<void(const Model::Picture&)> StartLatest;
        // What the hardware back button does on this root screen (the quit question).
        std::function<void()> BackButton;
    };

    static constexpr const char* RowIdentifier = "PictureGridRow";
    // Canvas units; a wider window gets more columns rather than larger cards.
    static constexpr float MaxCardSize = 180;
    static constexpr const char* TitleTerm = "Pictures";
    // A second tap within this many seconds of the last one is ignored.
    static constexpr double DoubleTapGuardSeconds = 0.3;

    explicit PictureGridWindow(Dependencies dependencies);

    std::string AnalyticsId() const override { return "picture_grid"; }
    void OnBackButton() override;
    void Update(double deltaSeconds) override;

    int NumberOfColumns() const { return _numberOfColumns; }
    const std::vector<Model::Picture>& Pictures() const { return _pictures; }
    Platform::Ui::RecyclingList& List() { return _scroller; }
    const Platform::Ui::Label& Title() const { return _title; }

private:
    int GetNumberOfCells(Platform::Ui::RecyclingList& list) override;
    float GetCellSize(Platform::Ui::RecyclingList& list, int index) override;
    Platform::Ui::View& GetCellView(Platform::Ui::RecyclingList& list, int index) override;

    void ReloadData(const Model::ContentData::SectionList& sections);
    float CardSize() const;
    void OpenPicture(const Model::Picture& picture);
    void OnPreviewChanged(const Model::Events::PicturePreviewChangedEvent& event);

    Dependencies _dependencies;
    int _leastColumns;
    int _numberOfColumns;
    // Rows of one column count are reused only as rows of that count.
    std::string _rowIdentifier = RowIdentifier;
    float _gap;
    Platform::Ui::Label& _title;
    Platform::Ui::RecyclingList& _scroller;
    std::vector<Model::Picture> _pictures;
    float _laidOutWidth = -1;
    double _time = 0;
    double _lastButtonActionTime = std::numeric_limits<double>::lowest();
    Platform::Rx::DisposableBag _disposable;
};

} // namespace Game::Src::UI::Windows
