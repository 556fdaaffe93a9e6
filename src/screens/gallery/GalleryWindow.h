#pragma once

#include "content/model/ContentData.h"
#include "content/services/UserImagesService.h"
#include "platform/rx/Subscription.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RecyclingList.h"
#include "screens/gallery/GalleryCells.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/views/DoubleTapGuard.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace Game::Src::UI {
class MenuManager;
}

namespace Game::Src::UI::Windows::Menu::Gallery {

// The user's works, most recently opened first, as a grid of previews. A tap offers continue
// and delete; with no works a placeholder sends the user to the catalogue tab.
class GalleryWindow final : public Window, private Platform::Ui::IRecyclingListDataSource {
public:
    struct Dependencies {
        const Theme& Look;
        const Platform::Text::Localization& Localization;
        Platform::Tween::TweenManager& Tweens;
        Services::ITexturesLoadService& Textures;
        Src::Common::EventDispatcher& Events;
        UI::MenuManager& Menu;
        Services::UserImagesService& UserImages;
        const Model::ContentData& Content;
        int NumberOfColumns = 2;
        bool IsTablet = false;
        // Opens that very work in the coloring scene (the game starter).
        std::function<void(const Model::Picture&, Model::UserImagePtr)> StartUserImage;
        // A short message for the user (a translated term).
        std::function<void(const std::string&)> ShowToast;
        // Opens the finishing flow (filters, share) for the work on top of `controller`; without it the
        // choice dialog has no share entry.
        std::function<void(UI::NavigationController& controller, Model::UserImagePtr)> ShareUserImage;
        // Offers a photo to turn into a page of the user's own; without it the title bar has no photo button.
        std::function<void()> ImportPhoto;
    };

    explicit GalleryWindow(Dependencies dependencies);
    ~GalleryWindow() override;

    void ReloadData();
    bool TryInteractWithButton();
    void OnBackButton() override;
    std::string AnalyticsId() const override { return "gallery"; }
    void Update(double deltaSeconds) override;

    Platform::Ui::RecyclingList& List() { return _scroller; }
    const std::vector<std::unique_ptr<UI::Common::CellData>>& Cells() const { return _cells; }

private:
    int GetNumberOfCells(Platform::Ui::RecyclingList& list) override;
    float GetCellSize(Platform::Ui::RecyclingList& list, int index) override;
    Platform::Ui::View& GetCellView(Platform::Ui::RecyclingList& list, int index) override;

    void ChooseAction(const Model::UserImagePtr& userImage);
    void OnEdit(const Model::UserImagePtr& userImage);
    void OnShare(const Model::UserImagePtr& userImage);
    // The work's catalogue picture, or nothing (with a toast) when the catalogue no longer has it.
    std::optional<Model::Picture> PictureOf(const Model::UserImagePtr& userImage);
    void OnDelete(const Model::UserImagePtr& userImage);

    Dependencies _dependencies;
    CellViews::CellContext _context;
    Platform::Ui::RecyclingList& _scroller;
    std::vector<std::unique_ptr<UI::Common::CellData>> _cells;
    float _lastScrollPosition = 0;
    int _framesUntilScrollRestore = -1;
    float _laidOutHeight = -1;
    double _time = 0;
    UI::Common::DoubleTapGuard _doubleTapGuard;
    Platform::Rx::DisposableBag _disposable;
};

} // namespace Game::Src::UI::Windows::Menu::Gallery
