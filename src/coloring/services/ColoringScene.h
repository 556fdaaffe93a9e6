#pragma once

#include "coloring/coloring/ColoringBook.h"
#include "coloring/coloring/IColoringAnalytics.h"
#include "coloring/model/BrushLibrary.h"
#include "coloring/model/ColoringBookParameters.h"
#include "coloring/model/DeviceTierDetector.h"
#include "coloring/model/SelectedColoringToolModel.h"
#include "coloring/model/TexturesModel.h"
#include "content/services/UserImagesService.h"
#include "content/textures/ITexturesLoadService.h"
#include "palettes/model/PalettesModel.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Expected.h"
#include "platform/core/Screen.h"
#include "platform/rx/Scheduler.h"
#include "services/analytics/AnalyticsTracker.h"
#include "shell/common/EventDispatcher.h"
#include "shell/services/ads/IAdvertisingService.h"
#include "variables/registry/VariablesRegistry.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace Platform::Gfx {
class GraphicsDevice;
class RenderTarget;
} // namespace Platform::Gfx
namespace Platform::Core {
class Scene;
}
namespace Platform::Tween {
class TweenManager;
}
namespace Platform::Text {
class Localization;
}
namespace Platform::Input {
class EventPump;
}
namespace Platform::Ui {
class View;
class EventSystem;
} // namespace Platform::Ui
namespace Game::Src::Services {
class GameStarter;
}
namespace Game::Src::UI {
class MenuManager;
struct Theme;
} // namespace Game::Src::UI
namespace Game::Src::UI::Adaptation {
class UIAdaptorCondition;
}
namespace Game::Src::UI::Common {
class HwButtonManager;
}
namespace Game::Src::UI::SnapReusableScrollList {
class IPointerState;
}
namespace Game::Src::Analytics {
class AnalyticsTracker;
}
namespace Game::Src::Palettes::UI {
class ColoringControls;
}

namespace Game::Src::ColoringBook::Services {

// Everything the "ColoringBook" scene holds while one picture is being coloured: the coloring
// controller, view, input and camera, the set-up, texture and quit services, and the coloring
// screen's UI layer. Built when the scene loads, destroyed with it.
class ColoringScene {
public:
    // The shared objects the composition root hands over; all outlive the scene.
    struct Dependencies {
        Platform::Gfx::GraphicsDevice& Device;
        Platform::Rx::IFrameScheduler& Frames;
        Platform::Core::Scene& Scene;
        Platform::Core::AppLifecycle& Lifecycle;
        Brelk::Variables::VariablesRegistry& Registry;
        Model::ColoringBookParameters& Parameters;
        Model::TexturesModel& TexturesModel;
        Model::SelectedColoringToolModel& ToolModel;
        const Palettes::PalettesModel& Palettes;
        Game::Src::Services::DeviceTierDetector& DeviceTierDetector;
        Game::Src::Services::ITexturesLoadService& TexturesLoadService;
        Game::Src::Services::UserImagesService& UserImages;
        Game::Src::Services::GameStarter& GameStarter;
        Game::Src::UI::MenuManager& MenuManager;
        Game::Src::Ads::IAdvertisingService& Advertising;
        Game::Src::Common::EventDispatcher& Events;
        Platform::Tween::TweenManager& Tweens;
        const Platform::Text::Localization& Localization;
        const Game::Src::UI::Theme& Theme;
        Coloring::IColoringAnalytics& Analytics;
        // The canvas layer the coloring screen's UI goes in (under the menu manager's windows).
        Platform::Ui::View& UiLayer;
        // Presses that hit no UI reach the picture through its world receiver.
        Platform::Ui::EventSystem& EventSystem;
        // Fingers on the screen now, and trackpad pinches.
        Platform::Input::EventPump& Input;
        Platform::Core::ScreenInfo Screen;
        Game::Src::UI::Adaptation::UIAdaptorCondition& IsTablet;
        // The packaged folder: picture files and "coloring/camera.json".
        std::filesystem::path AssetFolder;
        // The back button's handlers: the controls' sheets push theirs while shown.
        Game::Src::UI::Common::HwButtonManager& HwButtons;
        // This frame's fingers, for the palette pages and the sheets' drag tracker.
        Game::Src::UI::SnapReusableScrollList::IPointerState& Pointer;
        // Where the scene's own analytics events go.
        Game::Src::Analytics::AnalyticsTracker& AnalyticsTracker;
        // The designer brushes the tool sheet offers.
        const Model::BrushLibrary& Brushes;
        // The designer brush reserved for patterns (null: patterns paint nothing).
        Model::ColoringBrushPtr TextureBrush;
        // Opens the finishing screens over the scene for the saved work: onFinished when the user is
        // done, onEnded whenever they close. Unset: finishing only saves.
        std::function<void(
            Game::Src::Model::UserImagePtr, std::function<void()> onFinished, std::function<void()> onEnded)>
            OpenFinishing = {};
    };

    // Fails (naming every missing registry entry) when the registry lacks what the scene uses.
    static Platform::Core::Expected<std::unique_ptr<ColoringScene>> Create(Dependencies dependencies);
    ~ColoringScene();
    ColoringScene(const ColoringScene&) = delete;
    ColoringScene& operator=(const ColoringScene&) = delete;

    // Draws the picture over the screen's background into `into` (null: the drawable), covering all of
    // it; the composition root calls it before the canvas, so the UI lies on top. The picture is
    // combined again only when something in it changed.
    void DrawPicture(Platform::Gfx::RenderTarget* into = nullptr);
    bool NeedsRedraw() const;
    // The coloring screen's control layer; null when it could not be built.
    Palettes::UI::ColoringControls* Controls() const;
    // The drawable's size in pixels, when the window changes.
    void SetScreenSize(int widthPixels, int heightPixels);

private:
    struct Parts;
    explicit ColoringScene(std::unique_ptr<Parts> parts);
    void Start();
    void StartControls();

    std::unique_ptr<Parts> _parts;
};

} // namespace Game::Src::ColoringBook::Services
