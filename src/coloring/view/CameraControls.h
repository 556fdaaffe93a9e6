#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "coloring/view/CameraSceneData.h"
#include "platform/camera/OrthographicCamera.h"
#include "platform/camera/PanZoomCamera.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "shell/ui/adaptation/UIAdaptorCondition.h"
#include "variables/Reference.h"
#include "variables/TypedVariables.h"

namespace Game::Src::ColoringBook {

// Sizes the coloring camera to the screen and keeps the pan-and-zoom camera's limits, its drag mode
// and its enabled state in step with the coloring state.
class CameraControls {
public:
    struct Dependencies {
        Platform::Camera::PanZoomCamera& InputController;
        Platform::Camera::OrthographicCamera& ColoringBookCamera;
        Model::SelectedColoringToolModel& ColoringTool;
        Brelk::Variables::FloatVariable& CurrentCameraZoom;
        Brelk::Variables::FloatVariable& ReferenceCameraZoom;
        Brelk::Variables::BoolVariable& CustomAdBannerDisplayed;
        Brelk::Variables::BoolReference IsLoadingGame;
        Brelk::Variables::BoolReference IsQuittingGame;
        Brelk::Variables::BoolReference IsSharingPicture;
        // The eye dropper's "is eye-dropping" flag (replays its current value).
        Platform::Rx::Observable<bool> IsEyeDropping;
        Game::Src::UI::Adaptation::UIAdaptorCondition& IsTablet;
        Platform::Rx::IFrameScheduler& Frames;
        // The scene's initial camera corners, position and smallest zoom size.
        CameraSceneData Scene;
    };

    static constexpr float PhoneBaseSize = 18.f;
    static constexpr float TabletBaseSize = 21.6f;
    static constexpr float ReferenceAspect = 0.5625f; // 9:16 portrait
    static constexpr float TabletBoundaryRaise = 1.f;
    static constexpr float BannerBoundaryDrop = 6.75f;
    static constexpr float BottomOffset = 8.f;
    static constexpr float BannerBottomOffset = 7.f;
    static constexpr float TopOffset = 2.f;
    static constexpr float HorizontalOffset = 0.f;

    explicit CameraControls(Dependencies dependencies);
    CameraControls(const CameraControls&) = delete;
    CameraControls& operator=(const CameraControls&) = delete;

    // First step of a game's set-up: the camera's size for this screen and its zoomed-out limits.
    void SetupCameraDefaultSize();
    // After the textures have loaded: limits that follow the zoom, drag mode, input and momentum.
    void Init();
    // A resized window: the same relative zoom on the new shape's fit, so the whole picture still shows.
    void RefitToScreen();

    Platform::Core::Vector2 ZoomedOutMinBounds() const { return _zoomedOutMinBounds; }
    Platform::Core::Vector2 ZoomedOutMaxBounds() const { return _zoomedOutMaxBounds; }

private:
    bool IsTablet() { return _isTablet.Validate(); }
    // The zoomed-out orthographic size for this screen.
    float FitSize();
    void ApplyBanner(bool displayed);
    void ApplyZoomBounds();
    void OnFrame();

    Platform::Camera::PanZoomCamera& _inputController;
    Platform::Camera::OrthographicCamera& _coloringBookCamera;
    Model::SelectedColoringToolModel& _coloringTool;
    Brelk::Variables::FloatVariable& _currentCameraZoom;
    Brelk::Variables::FloatVariable& _referenceCameraZoom;
    Brelk::Variables::BoolVariable& _customAdBannerDisplayed;
    Brelk::Variables::BoolReference _isLoadingGame;
    Brelk::Variables::BoolReference _isQuittingGame;
    Brelk::Variables::BoolReference _isSharingPicture;
    Platform::Rx::Observable<bool> _isEyeDropping;
    Game::Src::UI::Adaptation::UIAdaptorCondition& _isTablet;
    Platform::Rx::IFrameScheduler& _frames;
    CameraSceneData _scene;

    Platform::Core::Vector2 _zoomedOutMaxBounds;
    Platform::Core::Vector2 _zoomedOutMinBounds;
    Platform::Core::Vector2 _withoutBannerMin;
    Platform::Core::Vector2 _withBannerMin;
    bool _bannerDisplayed = false;
    bool _initialised = false;
    float _lastSize = -1.f;
    Platform::Rx::Subscription _bannerSubscription;
    Platform::Rx::DisposableBag _disposables;
};

} // namespace Game::Src::ColoringBook
