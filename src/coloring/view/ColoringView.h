#pragma once

#include "coloring/model/DeviceTierDetector.h"
#include "coloring/model/FillAnimationData.h"
#include "coloring/model/TexturesModel.h"
#include "coloring/view/CameraSceneData.h"
#include "coloring/view/PictureFrameCache.h"
#include "platform/camera/OrthographicCamera.h"
#include "platform/gfx/Geometry.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "variables/Reference.h"
#include "variables/TypedVariables.h"
#include "variables/commands/Command.h"

#include <functional>
#include <memory>
#include <optional>

namespace Platform::Gfx {
class GraphicsDevice;
class Material;
} // namespace Platform::Gfx

namespace Game::Src::ColoringBook::Coloring {

// Shows the open picture through the combine shader and the coloring camera, and plays the fill
// animation. Redraws only when something visible changed: an idle picture draws nothing. While the
// camera moves it draws a kept composite of the picture; at rest, the full combine once, kept and
// renewed only where painting changed the picture.
class ColoringView {
public:
    struct Dependencies {
        Platform::Gfx::GraphicsDevice& Device;
        Model::TexturesModel& TexturesModel;
        Brelk::Variables::BoolReference IsGameLoading;
        Brelk::Variables::BoolVariable& IsQuittingTheGame;
        Game::Src::Services::DeviceTierDetector& DeviceTierDetector;
        const Platform::Camera::OrthographicCamera& Camera;
        // The picture's world rect; sized here to the displayed segment map.
        PictureArea& Picture;
        // Side of the world square the picture fits in (CameraSceneData::PictureSide).
        float PictureSide = 20.48f;
        Platform::Rx::IFrameScheduler& Frames;
        // Seconds since the coloring scene was loaded (the shader's clock).
        std::function<float()> SceneTime;
        // Inputs that change the picture without replacing a texture: while a finger is on the picture
        // and just after, and after an undo or redo, the picture is redrawn.
        ::Variables::Source::Commands::Command<>& UndoCommand;
        ::Variables::Source::Commands::Command<>& RedoCommand;
        ::Variables::Source::Commands::Vector2Command& OnPointerDownCommand;
        ::Variables::Source::Commands::Vector2Command& OnDraggedCommand;
        ::Variables::Source::Commands::Vector2Command& OnPointerUpCommand;
    };

    // How long after the last change or touch the picture keeps redrawing: the fill animation and the
    // delayed brush clearing after a fill both end within it.
    static constexpr double SettleSeconds = 0.6;

    explicit ColoringView(Dependencies dependencies);
    ~ColoringView();
    ColoringView(const ColoringView&) = delete;
    ColoringView& operator=(const ColoringView&) = delete;

    // Draws the picture into the active target (the drawable) through the camera.
    void Draw();
    bool NeedsRedraw() const;

    bool IsVisible() const { return _visible; }
    bool FillAnimationEnabled() const;
    // True while some segment's effect is an animated gradient.
    bool ShowsAnimatedGradient() const { return _animatedGradient; }
    Platform::Gfx::Material* PictureMaterial() const { return _material.get(); }
    // The picture's quad in world units, as the view draws it.
    Platform::Gfx::Quad PictureQuad() const;

private:
    void Setup();
    void BindStrokeLayer();
    void BindSegments(const Platform::Gfx::TexturePtr& segments);
    void OnAnimateFill(const Model::FillAnimationData& data);
    void OnFrame();
    void MarkChanged();
    void ScanEffects();
    void OnPictureChanged(const Model::PictureChange& change);
    void InvalidateAll();
    void EachMaterial(const std::function<void(Platform::Gfx::Material&)>& apply);

    Platform::Gfx::GraphicsDevice& _device;
    Model::TexturesModel& _texturesModel;
    Brelk::Variables::BoolReference _isGameLoading;
    Brelk::Variables::BoolVariable& _isQuittingTheGame;
    Game::Src::Services::DeviceTierDetector& _deviceTierDetector;
    const Platform::Camera::OrthographicCamera& _camera;
    PictureArea& _picture;
    float _pictureSide;
    Platform::Rx::IFrameScheduler& _frames;
    std::function<float()> _sceneTime;

    std::shared_ptr<Platform::Gfx::Material> _material;
    // High tier: the pass that renews the fill layer _material reads.
    std::shared_ptr<Platform::Gfx::Material> _fillMaterial;
    std::unique_ptr<PictureFrameCache> _cache;
    // Segments whose look changes with time: the one a fill animates, and animated gradients.
    Model::PictureRegion _fillAnimationRegion;
    Model::PictureRegion _animatedRegion;
    Platform::Gfx::TexturePtr _segments;
    bool _visible = false;
    bool _loading = false;
    bool _quitting = false;
    bool _changed = true;
    bool _pointerHeld = false;
    bool _effectsScanPending = true;
    bool _animatedGradient = false;
    double _lastFillAnimationTime = 0;
    double _settleUntil = 0;
    bool _settling = false;
    bool _drawnOnce = false;
    // Which stroke layer the material samples: the real one while a stroke is in it, else the empty one.
    std::optional<bool> _strokeLayerBound;
    Platform::Gfx::Matrix4 _lastDrawnMatrix;
    Platform::Rx::DisposableBag _disposables;
};

} // namespace Game::Src::ColoringBook::Coloring
