// The GPU side of the textures model: materials, the paint layers and brush stamps.
#include "coloring/model/ColorRules.h"
#include "coloring/model/DesignerImages.h"
#include "coloring/model/TexturesModel.h"
#include "platform/core/Log.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/ShaderProgram.h"

#include <algorithm>
#include <cmath>

namespace Game::Src::ColoringBook::Model {

namespace Log = Platform::Core::Log;
using namespace Platform::Gfx;

namespace {

constexpr const char* LogPrefix = "<color=#F0E68C>Textures Model</color> - ";
// Premultiplied transparent: what "white with alpha 0" is inside the paint layers.
constexpr Color Transparent { 0.f, 0.f, 0.f, 0.f };

std::shared_ptr<ShaderProgram> LoadShader(
    const std::filesystem::path& folder, const char* fragment, const char* vertex = "coloring.vert")
{
    auto shader = ShaderProgram::Load(folder / vertex, folder / fragment);
    if (!shader) {
        Log::Error(std::string(LogPrefix) + "Cannot load shader " + fragment + ": " + shader.GetError().Message);
        return nullptr;
    }
    return *shader;
}

} // namespace

bool TexturesModel::Load()
{
    _emptyTextureWhite = CreateEmptyTexture({ 1.f, 1.f, 1.f, 0.f });
    _emptyStrokeLayer = CreateEmptyTexture(Transparent);
    _disposables.Clear();
    const auto shaders = _assetsFolder / "shaders" / "coloring";
    _combineShader = LoadShader(shaders, "combine.frag", "combine.vert");
    _segmentPaintingShaderAlphaBlend = LoadShader(shaders, "segment_painting_alpha_blend.frag");
    _segmentPaintingShaderReplace = LoadShader(shaders, "segment_painting_replace.frag");
    _paintingMergeShader = LoadShader(shaders, "painting_merge.frag");
    _frameCopyShader = LoadShader(shaders, "frame_copy.frag");
    _colorsDefault = DesignerImages::Load(_assetsFolder, "ColorsDefault");
    _effectsDefault = DesignerImages::Load(_assetsFolder, "EffectsDefault");
    if (!_combineShader || !_segmentPaintingShaderAlphaBlend || !_segmentPaintingShaderReplace || !_paintingMergeShader
        || !_frameCopyShader || !_colorsDefault || !_effectsDefault)
        return false;

    _segmentsPaintingAlphaBlendMaterial = std::make_shared<Material>(_segmentPaintingShaderAlphaBlend);
    _segmentsPaintingAlphaBlendMaterial->SetBlend(BlendMode::Premultiplied);
    _segmentsPaintingReplaceMaterial = std::make_shared<Material>(_segmentPaintingShaderReplace);
    _segmentsPaintingReplaceMaterial->SetBlend(BlendMode::None);
    _paintingMergeMaterial = std::make_shared<Material>(_paintingMergeShader);
    _paintingMergeMaterial->SetBlend(BlendMode::Premultiplied);
    _currentlySelectedMaterial = _segmentsPaintingAlphaBlendMaterial.get();

    _disposables += TextureSegments.AsObservable().Subscribe([this](const TexturePtr& segments) {
        _isPaintMapTextureDirty = true;
        _segmentBounds.Reset(segments);
        _segmentsPaintingAlphaBlendMaterial->SetTexture("_SegmentsTexture", segments);
        _segmentsPaintingReplaceMaterial->SetTexture("_SegmentsTexture", segments);
        // Once the bounds are known the CPU reads one segment at a tap, which the GPU copy answers.
        if (segments)
            segments->ReleaseCpuCopy();
    });
    // Only the GPU reads the line art (the colour picks and the saves do not), and only as coverage:
    // one channel on the GPU and no CPU copy.
    _disposables += TextureOutlines.AsObservable().Subscribe([](const TexturePtr& outlines) {
        if (!outlines)
            return;
        outlines->ReduceToAlpha(ColorRules::LineCoverage);
        outlines->ReleaseCpuCopy();
    });
    return true;
}

void TexturesModel::Unload()
{
    Dispose();
    _disposables.Clear();
}

Material& TexturesModel::CurrentMaterial() const
{
    return *_currentlySelectedMaterial;
}

bool TexturesModel::AlphaBlended() const
{
    return _currentlySelectedMaterial == _segmentsPaintingAlphaBlendMaterial.get();
}

void TexturesModel::SetBrushProperties(float brushSize, Color segmentColor, Color brushColor,
    const TexturePtr& brushTexture, bool alphaBlend, bool textureBrush, float textureBrushTiling,
    bool textureBrushScalable, bool ignoreSegments)
{
    FlushStamps();
    _currentlySelectedMaterial
        = alphaBlend ? _segmentsPaintingAlphaBlendMaterial.get() : _segmentsPaintingReplaceMaterial.get();
    SetBrushSize(brushSize, brushTexture);
    CurrentMaterial().SetColor("_PaintedSegmentColor", segmentColor);
    SetBrushColor(brushColor);
    if (!alphaBlend)
        return;
    auto& material = CurrentMaterial();
    ignoreSegments ? material.EnableKeyword("IGNORE_SEGMENTS") : material.DisableKeyword("IGNORE_SEGMENTS");
    if (!textureBrush) {
        material.DisableKeyword("COLORED_TEXTURE_BRUSH");
        material.DisableKeyword("TEXTURE_BRUSH");
        return;
    }
    material.EnableKeyword("TEXTURE_BRUSH");
    // A segment size of 0 would divide by zero; the smallest encodable size stands in.
    const float tiling
        = textureBrushScalable ? textureBrushTiling / std::max(segmentColor.b, 1.f / 255.f) : textureBrushTiling;
    material.SetTextureScale("_SegmentsTexture", { tiling, tiling });
    const bool white = brushColor == Color { 1.f, 1.f, 1.f, 1.f };
    white ? material.DisableKeyword("COLORED_TEXTURE_BRUSH") : material.EnableKeyword("COLORED_TEXTURE_BRUSH");
}

void TexturesModel::SetBrushSize(float brushSize, const TexturePtr& brushTexture)
{
    const float width = brushTexture ? static_cast<float>(brushTexture->Width()) : 1.f;
    const float resolution = static_cast<float>(std::max(PaintTextureResolution, 1));
    CurrentMaterial().SetFloat("_BrushSize", (1.f / brushSize) * width / resolution * 2.f * BrushScale);
}

void TexturesModel::SetBrushColor(Color brushColor)
{
    if (!AlphaBlended()) {
        FlushStamps();
        CurrentMaterial().SetColor("_Tint", brushColor);
        return;
    }
    // The alpha-blend shader multiplies the tint's alpha by the quad's: the alpha travels per stamp.
    const Color opaque { brushColor.r, brushColor.g, brushColor.b, 1.f };
    if (CurrentMaterial().GetColor("_Tint") != opaque) {
        FlushStamps();
        CurrentMaterial().SetColor("_Tint", opaque);
    }
    _stampAlpha = brushColor.a;
}

void TexturesModel::PrepareForBrushDrawing(const RenderTargetPtr& target, StrokeLayer layer)
{
    // The last moment the paint layer still holds the loaded work: the base must be made from it now.
    if (target && target == PaintTexture.CurrentValue() && _unmadeBase == UnmadeBase::AsPaint)
        EnsurePaintBaseTexture();
    _currentlyPaintedTexture = target;
    _strokeLayer = layer;
    _drawing = true;
}

void TexturesModel::DrawBrushTexture(float posX, float posY, float brushSize, const TexturePtr& brushTexture)
{
    const bool viaStrokeLayer = AlphaBlended() && _strokeLayer == StrokeLayer::Temporary;
    const auto& drawTarget = viaStrokeLayer ? TempPaintTexture.CurrentValue() : _currentlyPaintedTexture;
    if (!_drawing || !drawTarget || !brushTexture || brushSize <= 0.f)
        return;
    const float resolution = static_cast<float>(std::max(PaintTextureResolution, 1));
    auto& material = CurrentMaterial();
    const float s = brushSize / static_cast<float>(std::max(BrushScale, 1));
    Quad quad;
    quad.Center = { posX, posY };
    quad.Size = { 2.f * brushTexture->Width() / s, 2.f * brushTexture->Height() / s };
    quad.Tint.a = AlphaBlended() ? _stampAlpha : 1.f;
    MarkStamp(quad);
    _isPaintMapTextureDirty = true;
    if (_strokeLayer == StrokeLayer::Direct) {
        // A replay draws a whole history of stamps in one frame: one draw per brush instead of one per
        // stamp keeps the driver's queue short and its per-draw work (binning over every thread) small.
        if (_pendingStampTexture != brushTexture)
            FlushStamps();
        _pendingStampTexture = brushTexture;
        _pendingStamps.push_back(quad);
        return;
    }
    material.SetVector("_SegmentsTextureUV", { posX / resolution, posY / resolution, 0.f, 0.f });
    material.SetTexture("_MainTex", brushTexture);
    drawTarget->DrawQuads(material, std::span<const Quad>(&quad, 1));
    _strokeLayerInUse = _strokeLayerInUse || viaStrokeLayer;
}

void TexturesModel::FlushStamps()
{
    if (_pendingStamps.empty() || !_currentlyPaintedTexture || !_currentlySelectedMaterial) {
        _pendingStamps.clear();
        return;
    }
    auto& material = CurrentMaterial();
    material.SetTexture("_MainTex", _pendingStampTexture);
    _currentlyPaintedTexture->DrawQuads(material, _pendingStamps);
    _pendingStamps.clear();
}

void TexturesModel::MarkStamp(const Quad& quad)
{
    if (PictureChanged.HasObservers()) {
        const float resolution = static_cast<float>(std::max(PaintTextureResolution, 1));
        const float halfWidth = quad.Size.x * 0.5f, halfHeight = quad.Size.y * 0.5f;
        const PictureRegion region { (quad.Center.x - halfWidth) / resolution,
            (quad.Center.y - halfHeight) / resolution, (quad.Center.x + halfWidth) / resolution,
            (quad.Center.y + halfHeight) / resolution };
        PictureChanged.OnNext({ region, PictureLayer::Overlay });
    }
}

void TexturesModel::EndBrushDrawing()
{
    FlushStamps();
    _pendingStampTexture = nullptr;
    _drawing = false;
    _device.SetActiveTarget(nullptr);
}

void TexturesModel::ApplyTempBrushTexture()
{
    const auto& temp = TempPaintTexture.CurrentValue();
    if (_strokeLayerInUse && AlphaBlended() && _strokeLayer == StrokeLayer::Temporary && _currentlyPaintedTexture
        && temp) {
        _currentlyPaintedTexture->Blit(temp, _paintingMergeMaterial.get());
        temp->Clear(Transparent);
        _isPaintMapTextureDirty = true;
    }
    _strokeLayerInUse = false;
    _currentlyPaintedTexture = nullptr;
    _strokeLayer = StrokeLayer::Temporary;
    _device.SetActiveTarget(nullptr);
}

void TexturesModel::ReleaseStrokeLayer()
{
    const auto& temp = TempPaintTexture.CurrentValue();
    if (temp && !_strokeLayerInUse && !_drawing && temp->IsCreated()) {
        temp->Release();
        _device.ReturnReleasedMemory();
    }
}

void TexturesModel::ResetPaintTexture()
{
    const auto& paint = PaintTexture.CurrentValue();
    const auto& base = PaintBaseTexture.CurrentValue();
    if (paint && base)
        paint->Blit(base);
    else if (paint && _unmadeBase == UnmadeBase::Empty)
        paint->Clear(Transparent); // a new picture's base is empty until something is burnt into it
    // Otherwise nothing was drawn since the work was loaded: the paint layer is its base.
    _isPaintMapTextureDirty = true;
    PictureChanged.OnNext({ PictureRegion::Whole(), PictureLayer::Overlay });
}

const RenderTargetPtr& TexturesModel::EnsurePaintBaseTexture()
{
    const auto& paint = PaintTexture.CurrentValue();
    if (!PaintBaseTexture.CurrentValue() && paint) {
        auto base = _device.CreateRenderTarget(PaintTextureResolution, PaintTextureResolution);
        base->Name = "PaintBaseTexture";
        if (_unmadeBase == UnmadeBase::AsPaint)
            base->Blit(paint);
        else
            base->Clear(Transparent);
        _device.SetActiveTarget(nullptr);
        PaintBaseTexture.ForceSetValue(base);
    }
    return PaintBaseTexture.CurrentValue();
}

bool TexturesModel::CreatePaintTextures(const TexturePtr& paintMap)
{
    const int side = paintMap ? paintMap->Width() : NewPaintTextureResolution();
    if (paintMap
        && (paintMap->Height() != side || side < ReferenceBrushSizeResolution
            || side % ReferenceBrushSizeResolution != 0)) {
        Log::Error(std::string(LogPrefix) + "Paint map of " + std::to_string(paintMap->Width()) + "x"
            + std::to_string(paintMap->Height()) + " is not a square multiple of 512");
        return false;
    }
    // Only the GPU reads the loaded map from here: its CPU copy goes before the layers are made.
    if (paintMap) {
        paintMap->Upload();
        paintMap->ReleaseCpuCopy();
    }
    auto paint = _device.CreateRenderTarget(side, side);
    // The stroke layer's storage is made (cleared) by the first stamp that needs it.
    auto temp = _device.CreateRenderTarget(side, side);
    paint->Name = "PaintTexture";
    temp->Name = "TempPaintTexture";
    paint->Clear(Transparent);
    if (paintMap) {
        Material premultiply(_paintingMergeShader);
        premultiply.EnableKeyword("PREMULTIPLY_SOURCE");
        paint->Blit(paintMap, &premultiply);
        // Its pixels live in the paint layer now; the loader's hold on the texture must not keep them.
        paintMap->FreePixels();
    }
    // The base is made when first needed: until then it is empty for a new picture, and for a loaded
    // work the paint layer itself until the first draw into it.
    _unmadeBase = paintMap ? UnmadeBase::AsPaint : UnmadeBase::Empty;
    _strokeLayerInUse = false;
    _device.SetActiveTarget(nullptr);
    // The CPU paint map is made on the first save, from the layer: a loaded one is not kept.
    SetPaintMapTexture(nullptr);
    PaintTextureResolution = side;
    BrushScale = side / ReferenceBrushSizeResolution;
    _isPaintMapTextureDirty = true;
    TempPaintTexture.ForceSetValue(temp);
    PaintTexture.ForceSetValue(paint);
    PaintBaseTexture.ForceSetValue(nullptr);
    return true;
}

void TexturesModel::ReadPaintTextureBack()
{
    const auto& paint = PaintTexture.CurrentValue();
    if (!paint || paint->Width() != _paintMapTexture->Width() || paint->Height() != _paintMapTexture->Height())
        return;
    // A pending save (or anyone else) still holding the map keeps it as it was: read back into a fresh one.
    // Saves drop their hold on the main thread, so a count of one here means nobody reads it elsewhere.
    if (_paintMapTexture.use_count() > 1) {
        auto fresh = Texture::Create(paint->Width(), paint->Height(), TextureFormat::RGBA8);
        fresh->Name = _paintMapTexture->Name;
        _paintMapTexture = std::move(fresh);
    }
    if (!paint->ReadPixels(*_paintMapTexture))
        return;
    auto data = _paintMapTexture->Data();
    for (std::size_t i = 0; i + 3 < data.size(); i += 4)
        if (data[i + 3] != 255)
            UnpremultiplyPaint(data.data() + i);
}

// The layer is premultiplied; the paint map holds plain colour, untouched pixels white with alpha 0.
void TexturesModel::UnpremultiplyPaint(std::uint8_t* rgba)
{
    const unsigned a = rgba[3];
    if (a == 0) {
        rgba[0] = rgba[1] = rgba[2] = 255;
        return;
    }
    for (int c = 0; c < 3; ++c)
        rgba[c] = static_cast<std::uint8_t>(std::min(255u, (rgba[c] * 255u + a / 2) / a));
}

Platform::Core::Color32 TexturesModel::ReadPaintPixel(int x, int y)
{
    const auto& paint = PaintTexture.CurrentValue();
    if (!paint) {
        Log::Error("Null paint map texture, this should not happen");
        return { 255, 255, 255, 0 };
    }
    const auto pixel = paint->ReadPixel(x, y);
    std::uint8_t rgba[4] = { pixel.r, pixel.g, pixel.b, pixel.a };
    UnpremultiplyPaint(rgba);
    return { rgba[0], rgba[1], rgba[2], rgba[3] };
}

const TexturePtr& TexturesModel::GetCurrentPaintMap()
{
    if (!_paintMapTexture) {
        if (!PaintTexture.CurrentValue())
            Log::Error("Null paint map texture, this should not happen");
        const int side = std::max(PaintTextureResolution, 1);
        _paintMapTexture = Texture::Create(side, side, TextureFormat::RGBA8);
        _paintMapTexture->Fill({ 255, 255, 255, 0 });
    }
    if (!_isPaintMapTextureDirty)
        return _paintMapTexture;
    ReadPaintTextureBack();
    _isPaintMapTextureDirty = false;
    return _paintMapTexture;
}

void TexturesModel::ReleasePaintMapCopy()
{
    _paintMapTexture = nullptr;
    _isPaintMapTextureDirty = true;
}

void TexturesModel::Dispose()
{
    for (auto* property : { &TempPaintTexture, &PaintTexture, &PaintBaseTexture }) {
        if (const auto& target = property->CurrentValue())
            target->Release();
        property->ForceSetValue(nullptr);
    }
    for (auto* property :
        { &TextureSegments, &TextureOutlines, &TextureColors, &TextureSecondaryColors, &TextureEffects })
        property->ForceSetValue(nullptr);
    _paintMapTexture = nullptr;
    _currentlyPaintedTexture = nullptr;
    _strokeLayerInUse = false;
    _unmadeBase = UnmadeBase::Empty;
    _isPaintMapTextureDirty = true;
}

} // namespace Game::Src::ColoringBook::Model
