#pragma once

#include "coloring/model/ColoringBookParameters.h"
#include "coloring/model/DeviceTierDetector.h"
#include "coloring/model/FillAnimationData.h"
#include "coloring/model/PictureRegion.h"
#include "coloring/model/SegmentBounds.h"
#include "coloring/model/SelectedColoringToolModel.h"
#include "content/model/TextureType.h"
#include "content/textures/ITexturesLoadService.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Texture.h"
#include "platform/image/Image.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"
#include "variables/TypedVariables.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Gfx {
class GraphicsDevice;
class Material;
class RenderTarget;
class ShaderProgram;
} // namespace Platform::Gfx

namespace Game::Src::ColoringBook::Model {

using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Gfx::TexturePtr;
using RenderTargetPtr = std::shared_ptr<Platform::Gfx::RenderTarget>;
using MaterialPtr = std::shared_ptr<Platform::Gfx::Material>;

// Every texture and render target of the open picture, and the materials that paint into them.
// The paint layers hold colour premultiplied by alpha on the GPU (so stamps and merges blend
// exactly); the CPU paint map read back from them holds plain colour and alpha.
class TexturesModel {
public:
    using TextureProperty = Platform::Rx::ReactiveProperty<TexturePtr>;
    using RenderTargetProperty = Platform::Rx::ReactiveProperty<RenderTargetPtr>;
    enum class FillAnimation { Off, On };
    // Where alpha-blended stamps go: the stroke layer (a live stroke the view shows over the paint), or
    // straight into the target (replays: premultiplied "over" is associative, so the result is the same
    // without two full-layer passes per replayed stroke).
    enum class StrokeLayer { Temporary, Direct };

    struct Dependencies {
        Platform::Gfx::GraphicsDevice& Device;
        Services::ITexturesLoadService& TexturesLoadService;
        ColoringBookParameters& Parameters;
        Services::DeviceTierDetector& DeviceTierDetector;
        Brelk::Variables::IntVariable& HighTierDeviceTextureResolution;
        Brelk::Variables::IntVariable& MediumTierDeviceTextureResolution;
        // The folder holding "shaders/coloring" and "images".
        std::filesystem::path AssetsFolder;
        // Seconds since the coloring scene was loaded.
        std::function<float()> SceneTime;
    };

    explicit TexturesModel(Dependencies dependencies);
    ~TexturesModel();
    TexturesModel(const TexturesModel&) = delete;
    TexturesModel& operator=(const TexturesModel&) = delete;

    TextureProperty TextureSegments;
    TextureProperty TextureOutlines;
    TextureProperty TextureColors;
    TextureProperty TextureSecondaryColors;
    TextureProperty TextureEffects;
    RenderTargetProperty TempPaintTexture;
    RenderTargetProperty PaintTexture;
    RenderTargetProperty PaintBaseTexture;
    Platform::Rx::Subject<FillAnimationData> AnimateFillCommand;
    // Regions of the picture whose look changed without a texture being replaced: a fill's segment,
    // a stamp's rectangle, the whole picture for an outline colour or a paint-layer reset. Views that
    // keep a drawn copy of the picture renew only these.
    Platform::Rx::Subject<PictureChange> PictureChanged;
    int ChangesCount = 0;
    int PaintTextureResolution = 0;
    int BrushScale = 0;
    static constexpr int ReferenceBrushSizeResolution = 512;
    static constexpr int PreviewTextureResolution = 512;
    static constexpr int LookupTextureSize = 256;

    // App start: materials from the shaders, the empty white texture, the segment-map binding.
    // False (logged) when a shader or a designer image cannot be read.
    bool Load();
    void Unload();

    // Lookup and encoding.
    Color GetSegmentColor(Vector2 position) const;
    Color GetMainColor(Color segmentColor) const;
    Color GetSecondaryColor(Color segmentColor) const;
    Color GetEffectColor(Color segmentColor) const;
    static Color CreateEffectColor(ToolType tool, Vector2 position);
    static int GetToolTypeFromColor(Color effectColor);
    static bool IsSegmentColorable(Color segmentColor);
    // The picture region a segment covers (its bounding rectangle on the segment map).
    PictureRegion SegmentRegion(Color segmentColor);
    Color GetOutlineColor() const;
    void SetOutlineColor(Color color);
    void Fill(Color segmentColor, Color mainColor, Color secondaryColor, Color effectColor, FillAnimation animated);

    // Brush layer.
    void SetBrushProperties(float brushSize, Color segmentColor, Color brushColor, const TexturePtr& brushTexture,
        bool alphaBlend, bool textureBrush, float textureBrushTiling, bool textureBrushScalable, bool ignoreSegments);
    void SetBrushSize(float brushSize, const TexturePtr& brushTexture);
    void SetBrushColor(Color brushColor);
    void PrepareForBrushDrawing(const RenderTargetPtr& target, StrokeLayer layer = StrokeLayer::Temporary);
    void DrawBrushTexture(float posX, float posY, float brushSize, const TexturePtr& brushTexture);
    void EndBrushDrawing();
    void ApplyTempBrushTexture();
    // Frees the stroke layer's memory between strokes; the next stroke's first stamp makes it again.
    void ReleaseStrokeLayer();
    void ResetPaintTexture();
    // The base layer, made on first need: a new picture has none until an entry is burnt into it (empty
    // until then), a loaded work none until something is drawn into the paint layer (which holds it).
    const RenderTargetPtr& EnsurePaintBaseTexture();
    bool AlphaBlended() const;

    // Colour queries, each a pixel read back from the GPU (the segment map and the paint layer keep no
    // CPU copy).
    Color GetPaintMapColor(Vector2 position);
    Color GetCombinedColor(Vector2 position);
    // The same from the segment and paint colours already read there (each read waits for the GPU).
    Color GetCombinedColor(Vector2 position, Color segmentColor, Color paintColor) const;
    static Color GetRadialGradientColor(Vector2 center, Vector2 pixelPosition, Color mainColor, Color secondaryColor,
        float segmentSize, float timeOffset);
    static Color GetLinearGradient(Vector2 center, Vector2 pixelPosition, Color mainColor, Color secondaryColor,
        float segmentSize, float timeOffset);

    // Set-up and output.
    const TexturePtr& EmptyTextureWhite() const { return _emptyTextureWhite; }
    void InitPaintTextureResolutions();
    int NewPaintTextureResolution();
    void SetPaintMapTexture(const TexturePtr& texture);
    // The paint layers of side `paintMap` width, holding `paintMap` (a square multiple of 512), whose
    // pixels are freed afterwards; the CPU paint map is read back from the layer when a save needs it.
    bool CreatePaintTextures(const TexturePtr& paintMap);
    const TexturePtr& GetCurrentPaintMap();
    // Drops the CPU paint map; the next save reads the paint layer back again.
    void ReleasePaintMapCopy();
    TexturePtr GetDefaultTexture(Game::Src::Model::TextureType type) const;
    static TexturePtr CreateEmptyTexture(Color color);
    void SaveAllTextures(bool forced, Services::ITexturesLoadService::SaveMode mode);
    void UpdateImagePreview(bool forced, Services::ITexturesLoadService::SaveMode mode);
    // Drawn into `renderTarget` when it has the resolution (a caller that re-renders keeps one: a new
    // 2048 target costs more than the draw), else into a target made and released here.
    TexturePtr CreateFinalTexture(int resolution, const TexturePtr& segmentsTexture, const TexturePtr& outlinesTexture,
        const TexturePtr& colorsTexture, const TexturePtr& secondaryColorsTexture,
        const Platform::Gfx::Material::TextureInput& paintTexture, const TexturePtr& effectsTexture,
        Platform::Gfx::Material& combineImageMaterial, TexturePtr targetTexture = nullptr,
        const RenderTargetPtr& renderTarget = nullptr);
    // The final picture as an RGB image (rows top to bottom), rendered in bands so that a large picture
    // needs no second full-size render target.
    Platform::Core::Expected<Platform::Image::Image> CreateFinalImage(
        int resolution, Platform::Gfx::Material& combineImageMaterial);
    // A material of the combine shader with the scene time set; filters without their own shader use it.
    MaterialPtr CreateCombineMaterial() const;
    // A material that copies a kept frame of the active target's size onto it, pixel for pixel.
    MaterialPtr CreateFrameCopyMaterial() const;
    // The material of a filter by its id, for the work's preview; unset or null uses the combine material.
    using FilterMaterialSource = std::function<MaterialPtr(const std::string& filterId)>;
    void SetFilterMaterialSource(FilterMaterialSource source) { _filterMaterials = std::move(source); }
    // True from the first stamp of a stroke into the stroke layer until the stroke is merged and
    // the layer cleared. Between strokes a view may bind EmptyStrokeLayer() instead: the same
    // pixels for one read of a 1 x 1 texture instead of a full-size one.
    bool StrokeLayerInUse() const { return _strokeLayerInUse; }
    const TexturePtr& EmptyStrokeLayer() const { return _emptyStrokeLayer; }
    // Releases the render targets and empties every texture property and the paint map.
    void Dispose();

    bool IsPaintMapDirty() const { return _isPaintMapTextureDirty; }
    Platform::Gfx::GraphicsDevice& Device() const { return _device; }

private:
    void BindCombineInputs(Platform::Gfx::Material& material, const TexturePtr& outlinesTexture,
        const TexturePtr& colorsTexture, const TexturePtr& secondaryColorsTexture,
        const Platform::Gfx::Material::TextureInput& paintTexture, const TexturePtr& effectsTexture) const;
    TexturePtr LookupTexture(const TextureProperty& property) const;
    Color LookupColor(const TextureProperty& property, Color segmentColor) const;
    void WriteLookup(const TextureProperty& property, int x, int y, Color color);
    void ReadPaintTextureBack();
    static void UnpremultiplyPaint(std::uint8_t* rgba);
    Platform::Core::Color32 ReadPaintPixel(int x, int y);
    // Replayed stamps wait here and go to the GPU as one draw when the brush changes or drawing ends.
    void FlushStamps();
    void MarkStamp(const Platform::Gfx::Quad& quad);
    Platform::Gfx::Material& CurrentMaterial() const;

    Platform::Gfx::GraphicsDevice& _device;
    Services::ITexturesLoadService& _texturesLoadService;
    ColoringBookParameters& _parameters;
    Services::DeviceTierDetector& _deviceTierDetector;
    Brelk::Variables::IntVariable& _highTierDeviceTextureResolution;
    Brelk::Variables::IntVariable& _mediumTierDeviceTextureResolution;
    std::filesystem::path _assetsFolder;
    std::function<float()> _sceneTime;
    FilterMaterialSource _filterMaterials;
    int _highTierDeviceTextureResolutionCached = 2048;
    int _mediumTierDeviceTextureResolutionCached = 1024;
    Platform::Rx::DisposableBag _disposables;
    std::shared_ptr<Platform::Gfx::ShaderProgram> _combineShader;
    std::shared_ptr<Platform::Gfx::ShaderProgram> _frameCopyShader;
    std::shared_ptr<Platform::Gfx::ShaderProgram> _segmentPaintingShaderAlphaBlend;
    std::shared_ptr<Platform::Gfx::ShaderProgram> _segmentPaintingShaderReplace;
    std::shared_ptr<Platform::Gfx::ShaderProgram> _paintingMergeShader;
    Platform::Gfx::Material* _currentlySelectedMaterial = nullptr;
    MaterialPtr _segmentsPaintingAlphaBlendMaterial;
    MaterialPtr _segmentsPaintingReplaceMaterial;
    MaterialPtr _paintingMergeMaterial;
    // What the base layer holds while it is not made yet: nothing (a new picture), or what the paint
    // layer holds (a loaded work, until the first draw into the paint layer).
    enum class UnmadeBase { Empty, AsPaint };
    UnmadeBase _unmadeBase = UnmadeBase::Empty;
    TexturePtr _emptyTextureWhite;
    // The empty stroke layer as the combine shader reads layers: premultiplied, so transparent black.
    TexturePtr _emptyStrokeLayer;
    bool _strokeLayerInUse = false;
    TexturePtr _colorsDefault;
    TexturePtr _effectsDefault;
    RenderTargetPtr _currentlyPaintedTexture;
    bool _drawing = false;
    StrokeLayer _strokeLayer = StrokeLayer::Temporary;
    TexturePtr _paintMapTexture;
    bool _isPaintMapTextureDirty = true;
    std::vector<Platform::Gfx::Quad> _pendingStamps;
    TexturePtr _pendingStampTexture;
    // Alpha of the brush colour: alpha-blended stamps carry it in their quad, so a replay of an advanced
    // brush (one alpha per stamp) still draws in one batch.
    float _stampAlpha = 1.f;
    SegmentBounds _segmentBounds;
};

} // namespace Game::Src::ColoringBook::Model
