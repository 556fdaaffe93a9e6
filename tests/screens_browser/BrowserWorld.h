/*
 * Supplies the shared world for the browser and gallery tests: fake textures, a fake review
 * prompt, small builders for model data and a menu with its dialogs registered. A test sets the
 * public fields of the fakes first, drives the screens through taps and frames, then reads back
 * what the fakes and counters recorded. Screens get references or callbacks into BrowserWorld, so
 * the world has to outlive them. OpenAsRoot starts a screen inside a navigation controller, and
 * Open finds a dialog that a tap has brought up.
 */
#pragma once

#include "../screens_modals/MenuWorld.h"
#include "content/textures/NullTexturesLoadService.h"
#include "platform/gfx/Texture.h"
#include "screens/modals/ConfirmDeleteWindow.h"
#include "screens/modals/GalleryChoiseWindow.h"
#include "screens/modals/QuitAppWindow.h"
#include "screens/picture_cell/PictureCellItem.h"
#include "services/review/IReviewPrompt.h"
#include "shell/ui/navigation/RootNavigationController.h"

#include <map>
#include <set>

namespace BrowserTests {

using Game::Src::Services::TexturePtr;
using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;

// Previews and outlines by picture id, failures on demand, and a record of the cache calls.
class FakeTextures : public Game::Src::Services::NullTexturesLoadService {
public:
    std::map<int, TexturePtr> Previews; // the latest work's preview, where there is work
    std::map<int, TexturePtr> Outlines;
    std::set<std::string> MissingHeaders;
    // Compared with a picture's Id in GetPicturePreview and with a work's id in GetPreviewTexture,
    // so one entry can make both calls fail.
    std::set<int> Failing;
    std::vector<int> Requests;
    std::vector<int> Removed;
    std::vector<std::string> WorkPreviews; // colour file names asked for
    int Renewals = 0;

    // Checks in order: a listed failure wins over a preview, and a preview wins over the outline.
    // The request is recorded before any of these, so failed loads count in Requests too.
    Game::Src::Services::TextureStream GetPicturePreview(const Game::Src::Model::Picture& picture) override
    {
        Requests.push_back(picture.Id);
        if (Failing.contains(picture.Id))
            return Fail("broken file");
        if (auto found = Previews.find(picture.Id); found != Previews.end())
            return Platform::Rx::Return(found->second);
        // The outline is made on the first request and kept in the map, so later requests return
        // the same texture and a test can compare a cell's Sprite with Outlines[id] by pointer.
        auto& outline = Outlines[picture.Id];
        if (!outline)
            outline = Texture::Create(4, 4, TextureFormat::RGB8);
        return Platform::Rx::Return(outline);
    }
    // Returns a new texture on each successful call, so tests recognise a work by the file name in
    // WorkPreviews and not by its texture.
    Game::Src::Services::TextureStream GetPreviewTexture(const Game::Src::Model::UserImage& image) override
    {
        WorkPreviews.push_back(image.colorsFileName);
        if (Failing.contains(image.id))
            return Fail("no such file");
        return Platform::Rx::Return(Texture::Create(4, 4, TextureFormat::RGBA8));
    }
    Game::Src::Services::TextureStream GetCategoryHeader(const Game::Src::Model::Category& category) override
    {
        if (MissingHeaders.contains(category.Id))
            return Fail("no header");
        return Platform::Rx::Return(Texture::Create(4, 4, TextureFormat::RGB8));
    }
    void RemovePreviewTextureFromCache(const Game::Src::Model::Picture& picture) override
    {
        Removed.push_back(picture.Id);
    }
    void UpdatePicturePreviewCacheEntry(const Game::Src::Model::Picture&) override { ++Renewals; }

private:
    // The failure travels through the stream as an error for the subscriber, not as a C++
    // exception from the call. The text given here ends up in the log messages that tests look
    // for.
    static Game::Src::Services::TextureStream Fail(const char* why)
    {
        return Platform::Rx::Throw<TexturePtr>(
            Game::Src::Services::TextureLoadError({ Platform::Core::Error::Kind::Io, why }));
    }
};

// A review prompt whose banner flag the test sets.
class FakeReviewPrompt final : public Game::Src::Review::IReviewPrompt {
public:
    // Starts as false, so no banner is wanted until a test calls OnNext(true).
    Platform::Rx::ReplaySubject<bool> Banner { false };
    bool Rated = false;
    int Rates = 0, RateNows = 0;
    std::function<void()> PendingAnswer;

    Platform::Rx::Observable<bool> ShouldShowReviewBanner() const override { return Banner.AsObservable(); }
    bool UserHasRatedTheApp() const override { return Rated; }
    void Rate() override { ++Rates; }
    // Keeps the callback instead of running it, which leaves the moment of the answer to the test.
    // A second call replaces the callback kept from the first.
    void RateNow(std::function<void()> onAnswered) override
    {
        ++RateNows;
        PendingAnswer = std::move(onAnswered);
    }
};

// The Id is what the fakes and tests go by; the Url differs for each id, so two pictures don't
// share one.
inline Game::Src::Model::Picture MakePicture(int id)
{
    Game::Src::Model::Picture picture;
    picture.Id = id;
    picture.Url = "https://content.example/" + std::to_string(id) + ".png";
    return picture;
}

// Keeps the order of the ids, and an empty list gives a category without pictures.
inline Game::Src::Model::Category MakeCategory(const std::string& id, std::vector<int> pictures)
{
    Game::Src::Model::Category category;
    category.Id = id;
    for (int picture : pictures)
        category.Pictures.push_back(MakePicture(picture));
    return category;
}

inline Game::Src::Model::Section MakeSection(
    Game::Src::Model::SectionType type, std::string title, std::vector<Game::Src::Model::Category> categories)
{
    Game::Src::Model::Section section;
    section.Type = type;
    section.Title = std::move(title);
    section.Categories = std::move(categories);
    return section;
}

// The menu world of the dialogs, with a phone-sized canvas, fake textures and every dialog of
// the menu registered.
struct BrowserWorld : ModalsTests::MenuWorld {
    FakeTextures textures;
    FakeReviewPrompt review;
    Game::Src::Model::ContentData content;
    // These events take the tracker and userImages of the base class, which is constructed before
    // any member here. The names are the strings that tests pass to EventCount.
    Game::Src::Analytics::AnalyticsEvent deleteConfirmed { "delete_confirmed", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent deleteCancelled { "delete_cancelled", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent quitConfirmed { "quit_confirmed", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent quitCancelled { "quit_cancelled", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent categorySelected { "category_selected", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent bannerClicked { "banner_clicked", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent pictureSelected { "picture_selected", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent backClicked { "back_clicked", tracker, userImages };
    // Has to stay below textures and content, because members are initialised in the order of
    // declaration and this one is built from both.
    Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews::PictureCellItem::Dependencies cells { theme,
        localization, tweens, textures, content, events };
    // Raised by the QuitApp callback of the quit dialog, in place of ending the process.
    int quits = 0;
    // Picture ids in the order they were started, filled by the callback from Starter.
    std::vector<int> started;

    BrowserWorld()
    {
        using namespace Game::Src::UI::Windows::Modals;
        canvas.SetScreenSize(375, 667);
        // Registration hands over a factory, and the dialog is built when the factory is called.
        // The factories capture this, so the world must stay at the same address while windows can
        // still be opened.
        windows.Register<QuitAppWindow>([this] {
            return std::make_unique<QuitAppWindow>(context,
                QuitAppWindow::Dependencies { .Theme = theme,
                    .Localization = localization,
                    .ConfirmClickedAnalyticsEvent = quitConfirmed,
                    .CancelClickedAnalyticsEvent = quitCancelled,
                    .QuitApp = [this] { ++quits; } });
        });
        windows.Register<GalleryChoiseWindow>([this] {
            return std::make_unique<GalleryChoiseWindow>(
                context, GalleryChoiseWindow::Dependencies { .Theme = theme, .Localization = localization });
        });
        windows.Register<ConfirmDeleteWindow>([this] {
            return std::make_unique<ConfirmDeleteWindow>(context,
                ConfirmDeleteWindow::Dependencies { .Theme = theme,
                    .Localization = localization,
                    .ConfirmedAnalyticsEvent = deleteConfirmed,
                    .CanceledAnalyticsEvent = deleteCancelled });
        });
    }

    std::function<void(const Game::Src::Model::Picture&)> Starter()
    {
        return [this](const Game::Src::Model::Picture& picture) { started.push_back(picture.Id); };
    }

    // Puts a screen at the root of a navigation controller opened in the menu, as the app does.
    template <class T> T& OpenAsRoot(std::function<std::unique_ptr<T>()> make)
    {
        T* made = nullptr;
        windows.Register<Game::Src::UI::Windows::RootNavigationControllers::RootNavigationController>(
            [this, make, &made] {
                return std::make_unique<Game::Src::UI::Windows::RootNavigationControllers::RootNavigationController>(
                    context, [make, &made] {
                        auto window = make();
                        made = window.get();
                        return window;
                    });
            });
        menu.OpenWindow<Game::Src::UI::Windows::RootNavigationControllers::RootNavigationController>();
        Step();
        return *made;
    }

    // Gives the first open window that is a T or derives from it, or null when there is none.
    // Tests use the null result to check that a dialog has closed.
    template <class T> T* Open() const
    {
        for (auto* window : menu.OpenWindows())
            if (auto* typed = dynamic_cast<T*>(window))
                return typed;
        return nullptr;
    }
};

} // namespace BrowserTests
