/*
 * Shows the picture by combining its textures through a frame cache, and decides when a new frame
 * is worth drawing. Setup ties the textures model to the materials, so a replaced texture is
 * rebound and the cached result dropped. Input, undo and model changes only set flags; OnFrame
 * then ends finished animations and looks for moving gradients once per update. NeedsRedraw reads
 * those flags and the camera matrix, and Draw clears the change flag, brings the stale parts of
 * the cache up to date and draws. The cache keeps work small by tracking regions and layers, so
 * code that changes what is shown must invalidate the right one.
 */
#include "coloring/view/ColoringView.h"

#include "coloring/model/ColoringBookConstants.h"
#include "platform/core/Log.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"

#include <algorithm>
#include <span>

namespace Game::Src::ColoringBook::Coloring {

using Platform::Gfx::TexturePtr;
using Tier = Game::Src::Services::DeviceTierDetector::Tier;

namespace {

constexpr const char* FillAnimationKeyword = "FILL_ANIMATION_ENABLED";
constexpr const char* AntiAliasingKeyword = "ANTI_ALIASING_ENABLED";
constexpr const char* FillLayerKeyword = "FILL_LAYER";
constexpr const char* FromFillLayerKeyword = "FROM_FILL_LAYER";
constexpr double FillAnimationSeconds = ColoringBookConstants::FillAnimationDuration;

// Effect kinds whose gradient moves with the scene time (animated radial, animated linear and above).
bool IsAnimatedKind(int kind)
{
    return kind == 3 || (kind >= 28 && kind <= 51);
}

} // namespace

ColoringView::ColoringView(Dependencies d)
    : _device(d.Device)
    , _texturesModel(d.TexturesModel)
    , _isGameLoading(d.IsGameLoading)
    , _isQuittingTheGame(d.IsQuittingTheGame)
    , _deviceTierDetector(d.DeviceTierDetector)
    , _camera(d.Camera)
    , _picture(d.Picture)
    , _pictureSide(d.PictureSide)
    , _frames(d.Frames)
    , _sceneTime(std::move(d.SceneTime))
{
    Setup();
    auto changed = [this](const auto&) { MarkChanged(); };
    _disposables += d.UndoCommand.Subscribe(changed);
    _disposables += d.RedoCommand.Subscribe(changed);
    _disposables += d.OnDraggedCommand.Subscribe(changed);
    // While the pointer is held NeedsRedraw stays true, and the release starts a fresh settle time
    // so drawing does not stop at once.
    _disposables += d.OnPointerDownCommand.Subscribe([this](const auto&) {
        _pointerHeld = true;
        MarkChanged();
    });
    _disposables += d.OnPointerUpCommand.Subscribe([this](const auto&) {
        _pointerHeld = false;
        MarkChanged();
    });
    _disposables += _frames.EveryUpdate([this] { OnFrame(); });
}

ColoringView::~ColoringView() = default;

void ColoringView::Setup()
{
    _material = _texturesModel.CreateCombineMaterial();
    // Returning here leaves _cache null and makes none of the model subscriptions below. That is
    // why OnPictureChanged may use the cache without a test, while Draw and OnAnimateFill test the
    // material first.
    if (!_material) {
        Platform::Core::Log::Error("ColoringView - The combine shader is not loaded; the picture cannot be shown");
        return;
    }
    _material->Name = "Coloring Picture";
    // The device tier decides three things together: the sampling of the moving picture, whether a
    // second material fills a separate layer, and the global smoothing keyword.
    const bool smooth = _deviceTierDetector.GetDeviceTier() == Tier::High;
    auto compositeCopy = std::make_shared<Platform::Gfx::Material>(_device.CopyShader());
    compositeCopy->Name = "Picture composite copy";
    _cache = std::make_unique<PictureFrameCache>(_device, _texturesModel.CreateFrameCopyMaterial(), compositeCopy);
    // Smoothed edges at rest, so the moving picture is smoothed too.
    _cache->SetSampling(smooth ? PictureFrameCache::Sampling::Bilinear : PictureFrameCache::Sampling::Point);
    if (smooth) {
        // Smoothed edges from a fill layer kept at picture resolution: three reads a screen pixel
        // instead of the four texels' fills, lookups and lines.
        _fillMaterial = _texturesModel.CreateCombineMaterial();
        _fillMaterial->Name = "Coloring Picture fills";
        _fillMaterial->EnableKeyword(FillLayerKeyword);
        _material->EnableKeyword(FromFillLayerKeyword);
    }
    EachMaterial([](Platform::Gfx::Material& material) {
        material.SetFloat("_AnimationStartTime", -1.f);
        material.DisableKeyword(FillAnimationKeyword);
    });

    if (smooth)
        _device.EnableGlobalKeyword(AntiAliasingKeyword);
    else
        _device.DisableGlobalKeyword(AntiAliasingKeyword);

    auto visibility = [this] {
        const bool visible = !_loading && !_quitting;
        // Hiding counts as a change too, so one more frame is requested in which Draw leaves the
        // picture out.
        if (visible != _visible)
            _changed = true;
        _visible = visible;
    };
    _disposables += _isGameLoading.Subscribe([this, visibility](const bool& loading) {
        _loading = loading;
        visibility();
    });
    _disposables += _isQuittingTheGame.Subscribe([this, visibility](const bool& quitting) {
        _quitting = quitting;
        visibility();
    });

    auto& m = _texturesModel;
    // Makes a subscriber for one shader texture slot. A null texture is ignored, so the previous
    // binding stays until a real replacement arrives.
    auto bindTexture = [this](const char* name, bool upload) {
        return [this, name, upload](const TexturePtr& texture) {
            if (!texture)
                return;
            if (upload)
                texture->Upload();
            EachMaterial([&](Platform::Gfx::Material& material) { material.SetTexture(name, texture); });
            InvalidateAll();
        };
    };
    auto bindTarget = [this](const char* name) {
        return [this, name](const Model::RenderTargetPtr& target) {
            if (!target)
                return;
            EachMaterial([&](Platform::Gfx::Material& material) { material.SetTexture(name, target); });
            InvalidateAll();
        };
    };
    // Segments have their own handler because their dimensions also set the size of the picture in
    // the world.
    _disposables
        += m.TextureSegments.AsObservable().Subscribe([this](const TexturePtr& segments) { BindSegments(segments); });
    _disposables += m.TextureOutlines.AsObservable().Subscribe(bindTexture("_OutlinesTex", false));
    _disposables += m.TextureColors.AsObservable().Subscribe(bindTexture("_DetailTex", true));
    _disposables += m.TextureSecondaryColors.AsObservable().Subscribe(bindTexture("_ColorsSecondary", true));
    _disposables += m.TextureEffects.AsObservable().Subscribe(bindTexture("_Effects", true));
    _disposables += m.PaintTexture.AsObservable().Subscribe(bindTarget("_PaintMap"));
    _disposables += m.TempPaintTexture.AsObservable().Subscribe([this](const Model::RenderTargetPtr&) {
        // A new stroke texture may arrive while the in-use state stays the same; forgetting what
        // was bound makes BindStrokeLayer bind again in the next Draw.
        _strokeLayerBound.reset();
        MarkChanged();
    });
    _disposables
        += m.AnimateFillCommand.Subscribe([this](const Model::FillAnimationData& data) { OnAnimateFill(data); });
    _disposables
        += m.PictureChanged.Subscribe([this](const Model::PictureChange& change) { OnPictureChanged(change); });
}

void ColoringView::OnPictureChanged(const Model::PictureChange& change)
{
    _cache->Invalidate(change.Region, change.Layer);
    // Drawn in the next frame; the gestures that cause changes keep the settle time themselves.
    _changed = true;
    // Only flagged here, so several changes within one update cost a single pass over the effects
    // texture in OnFrame.
    _effectsScanPending = true;
}

void ColoringView::InvalidateAll()
{
    if (_cache)
        _cache->InvalidateAll();
    MarkChanged();
}

void ColoringView::EachMaterial(const std::function<void(Platform::Gfx::Material&)>& apply)
{
    // The fill material exists only on the high tier, so absent materials are skipped. Shared
    // state goes through here to keep the two in agreement.
    for (auto* material : { _material.get(), _fillMaterial.get() })
        if (material)
            apply(*material);
}

void ColoringView::BindSegments(const TexturePtr& segments)
{
    if (!segments)
        return;
    _segments = segments;
    EachMaterial([&](Platform::Gfx::Material& material) { material.SetTexture("_MainTex", segments); });
    // The whole texture, centred, its longer side over the picture square.
    const float longest = static_cast<float>(std::max(segments->Width(), segments->Height()));
    // The proportions are kept: a 2048 x 1024 texture with a side of 20.48 becomes 20.48 x 10.24.
    _picture.Size = { _pictureSide * static_cast<float>(segments->Width()) / longest,
        _pictureSide * static_cast<float>(segments->Height()) / longest };
    InvalidateAll();
}

void ColoringView::OnAnimateFill(const Model::FillAnimationData& data)
{
    if (!_material)
        return;
    EachMaterial([&](Platform::Gfx::Material& material) {
        material.EnableKeyword(FillAnimationKeyword);
        material.SetColor("_AnimatedOldSegmentColor", data.SegmentColor);
        material.SetColor("_AnimatedOldMainColor", data.MainColor);
        material.SetColor("_AnimatedOldSecondaryColor", data.SecondaryColor);
        material.SetColor("_AnimatedOldEffectColor", data.EffectColor);
        material.SetFloat("_AnimationStartTime", data.StartTime);
    });
    // A quick series of fills keeps animating the earlier segments until the last one is done.
    _fillAnimationRegion = _fillAnimationRegion.Union(_texturesModel.SegmentRegion(data.SegmentColor));
    // Each fill restarts the wait in OnFrame, so the animation is switched off a full duration
    // after the last fill, not the first.
    _lastFillAnimationTime = _frames.Time();
    MarkChanged();
}

bool ColoringView::FillAnimationEnabled() const
{
    // The material's keyword is itself the record of a running animation, so no separate flag has
    // to be kept in step with it.
    return _material && _material->IsKeywordEnabled(FillAnimationKeyword);
}

void ColoringView::OnFrame()
{
    // The keyword stays on until the last of a quick series of fills has finished animating.
    if (FillAnimationEnabled() && _frames.Time() - _lastFillAnimationTime >= FillAnimationSeconds) {
        EachMaterial([](Platform::Gfx::Material& material) {
            material.SetFloat("_AnimationStartTime", 0.f);
            material.DisableKeyword(FillAnimationKeyword);
        });
        // The cached fills still hold an animated state, so they are combined once more without
        // the keyword. The region is cleared only afterwards, and the next series then starts with
        // its own.
        _cache->Invalidate(_fillAnimationRegion, Model::PictureLayer::Fills);
        _fillAnimationRegion = {};
        _changed = true;
    }
    // The frame that reaches the end of the settle time is drawn too, however long it was.
    if (_settling && _frames.Time() >= _settleUntil) {
        _settling = false;
        _changed = true;
    }
    if (_effectsScanPending)
        ScanEffects();
}

void ColoringView::MarkChanged()
{
    _changed = true;
    _effectsScanPending = true;
    // Every call moves the end of the settle time forward, so a steady run of changes keeps the
    // view drawing until SettleSeconds after the last one.
    _settleUntil = _frames.Time() + SettleSeconds;
    _settling = true;
}

void ColoringView::ScanEffects()
{
    _effectsScanPending = false;
    // Reset before the null check, so that a missing effects texture also ends the constant
    // redrawing of an earlier gradient.
    _animatedGradient = false;
    _animatedRegion = {};
    const auto& effects = _texturesModel.TextureEffects.CurrentValue();
    if (!effects)
        return;
    const auto pixels = std::as_const(*effects).Data();
    const int stride = Platform::Gfx::BytesPerPixel(effects->Format());
    const int width = effects->Width();
    // The index of the last pixel, 65535 in a 256 x 256 texture.
    const std::size_t outline = static_cast<std::size_t>(width) * effects->Height() - 1;
    // Pixel (255, 255) of a 256 x 256 lookup holds the outline colour, not a segment's effect.
    const bool skipLast = width == Model::TexturesModel::LookupTextureSize
        && effects->Height() == Model::TexturesModel::LookupTextureSize;
    const std::size_t count = pixels.size() / static_cast<std::size_t>(stride);
    for (std::size_t i = 0; i < count; ++i) {
        // The first byte of each pixel holds the effect kind, whatever the pixel format's size.
        if ((skipLast && i == outline) || !IsAnimatedKind(pixels[i * static_cast<std::size_t>(stride)]))
            continue;
        _animatedGradient = true;
        // A pixel's position is the segment's colour: x gives red and y gives green. In a texture
        // 256 wide, index 515 is x = 3, y = 2, so the segment is red 3/255, green 2/255.
        const Platform::Core::Color segment { static_cast<float>(i % static_cast<std::size_t>(width)) / 255.f,
            static_cast<float>(i / static_cast<std::size_t>(width)) / 255.f, 0.f, 1.f };
        _animatedRegion = _animatedRegion.Union(_texturesModel.SegmentRegion(segment));
    }
}

bool ColoringView::NeedsRedraw() const
{
    // Tested before visibility, so the change made by hiding the picture still gets its frame.
    if (_changed)
        return true;
    if (!_visible || !_segments)
        return false;
    // Comparing the matrix with the last drawn one catches pans, zooms and resizes without the
    // camera having to report them.
    return _pointerHeld || FillAnimationEnabled() || _animatedGradient || _settling || !_drawnOnce
        || _camera.ViewProjection() != _lastDrawnMatrix;
}

Platform::Gfx::Quad ColoringView::PictureQuad() const
{
    Platform::Gfx::Quad quad;
    quad.Center = _picture.Center;
    quad.Size = _picture.Size;
    return quad;
}

void ColoringView::Draw()
{
    const auto matrix = _camera.ViewProjection();
    // Must be worked out before the last matrix is overwritten below. The very first draw has
    // nothing to compare with and counts as at rest.
    const bool moving = _drawnOnce && matrix != _lastDrawnMatrix;
    // Cleared before the early return; otherwise a hidden picture would keep NeedsRedraw true and
    // ask for frames without end.
    _changed = false;
    _drawnOnce = true;
    _lastDrawnMatrix = matrix;
    if (!_visible || !_segments || !_material)
        return;
    const float time = _sceneTime ? _sceneTime() : static_cast<float>(_frames.Time());
    EachMaterial([time](Platform::Gfx::Material& material) { material.SetFloat("_SceneTime", time); });
    BindStrokeLayer();
    // The cache combines from these textures, so their uploads come before either draw call below.
    for (const auto* property : { &_texturesModel.TextureSegments, &_texturesModel.TextureOutlines,
             &_texturesModel.TextureColors, &_texturesModel.TextureSecondaryColors, &_texturesModel.TextureEffects })
        if (const auto& texture = property->CurrentValue())
            texture->Upload();
    // What changes with the clock is combined again every frame.
    if (FillAnimationEnabled())
        _cache->Invalidate(_fillAnimationRegion, Model::PictureLayer::Fills);
    // Only the segments found by ScanEffects are combined again, and only in the fills layer, so
    // one moving gradient does not cost a full combine.
    if (_animatedGradient)
        _cache->Invalidate(_animatedRegion, Model::PictureLayer::Fills);
    // The fill material is null below the high tier, so it is passed as a pointer while the main
    // material is passed by reference.
    const PictureFrameCache::Frame frame { *_material, _fillMaterial.get(), PictureQuad(), matrix, _segments->Width(),
        _segments->Height() };
    if (moving)
        _cache->DrawMoving(frame);
    else
        _cache->DrawAtRest(frame);
}

void ColoringView::BindStrokeLayer()
{
    // Between strokes the stroke layer is empty: a 1 x 1 empty texture reads the same, and saves the
    // combine pass one full-size read per frame.
    const bool inUse = _texturesModel.StrokeLayerInUse();
    // Rebinding happens only when the state flips. An empty _strokeLayerBound equals neither true
    // nor false, so after a reset this test always falls through.
    if (_strokeLayerBound == inUse)
        return;
    const auto& strokeLayer = _texturesModel.TempPaintTexture.CurrentValue();
    // If a stroke is in use but its texture is not there yet, the empty one is bound; the arrival
    // of the texture resets the state and corrects the binding.
    if (inUse && strokeLayer)
        _material->SetTexture("_TempPaintMap", strokeLayer);
    else
        _material->SetTexture("_TempPaintMap", _texturesModel.EmptyStrokeLayer());
    _strokeLayerBound = inUse;
}

} // namespace Game::Src::ColoringBook::Coloring
