#pragma once

#include "photo_import/ui/PhotoImportDesign.h"
#include "photo_import/ui/PhotoImportWindow.h"
#include "platform/image/Image.h"
#include "shell/services/GameStarter.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/navigation/WindowContext.h"
#include "shell/ui/navigation/WindowList.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Tintara::App {

class AppServices;

// Photos on their way to pages: every way a photo comes in (--import, a file dropped on the window,
// the picker of "My Work") opens the photo import window on it, and the window's Continue makes
// the page and opens it as a new work. A photo that cannot become a page never opens the window.
class AppPhotoImport {
public:
    struct Dependencies {
        AppServices& Services;
        Game::Src::UI::MenuManager& Menu;
        const Game::Src::UI::WindowContext& Context;
        Game::Src::Services::GameStarter& Starter;
        const Game::Src::UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Platform::Tween::TweenManager& Tweens;
        std::function<void(const std::string& term)> ShowToast;
    };

    explicit AppPhotoImport(Dependencies dependencies);

    // The window's template, and the picker's.
    void RegisterWindows(Game::Src::UI::WindowList& windows);
    // Opens the window on the photo (or shows the photo in the open window); a toast when the
    // photo cannot be read.
    void Open(const std::filesystem::path& photo);
    // The photos of the user's pictures folder to choose one from.
    void OpenPicker();

private:
    using PhotoImportWindow = Game::Src::UI::Windows::Menu::PhotoImport::PhotoImportWindow;
    bool MakePage(Game::Src::UI::Windows::Menu::PhotoImport::TextureProcessor& processor);
    int PageSide() const;
    void Refuse(const std::filesystem::path& photo, const std::string& reason);

    Dependencies _d;
    // Loaded with the first window.
    std::optional<Game::Src::UI::Windows::Menu::PhotoImport::PhotoImportDesign> _design;
    // The photo of the open window, at the page's size.
    Platform::Image::Image _photo;
    std::string _photoName;
    Game::Src::UI::WindowHandle _window;
};

} // namespace Tintara::App
