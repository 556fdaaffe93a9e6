// The flattened picture, the preview and saving.
#include "coloring/model/TexturesModel.h"
#include "platform/core/Log.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <variant>

namespace Game::Src::ColoringBook::Model {

namespace Log = Platform::Core::Log;
using namespace Platform::Gfx;

// Flattens the picture's layers into one image on the GPU, reads it back, and hands the work to
// the load service for saving. CreateFinalTexture does this in one draw, as UpdateImagePreview
// uses it, while CreateFinalImage goes band by band into plain memory. Both bind their layers
// through BindCombineInputs, using a material passed in by the caller. CreateCombineMaterial makes
// a fresh one per call, or returns null while the shader is not loaded, so its result must be
// tested.
MaterialPtr TexturesModel::CreateCombineMaterial() const
{
    if (!_combineShader)
        return nullptr;
    auto material = std::make_shared<Material>(_combineShader);
    material->Name = "Combine";
    material->SetFloat("_SceneTime", _sceneTime ? _sceneTime() : 0.f);
    return material;
}

// Null while the shader is not loaded, a state for which Load returns false.
MaterialPtr TexturesModel::CreateFrameCopyMaterial() const
{
    if (!_frameCopyShader)
        return nullptr;
    auto material = std::make_shared<Material>(_frameCopyShader);
    material->Name = "Frame copy";
    return material;
}

void TexturesModel::BindCombineInputs(Material& material, const TexturePtr& outlinesTexture,
    const TexturePtr& colorsTexture, const TexturePtr& secondaryColorsTexture,
    const Material::TextureInput& paintTexture, const TexturePtr& effectsTexture) const
{
    material.SetTexture("_DetailTex", colorsTexture);
    material.SetTexture("_OutlinesTex", outlinesTexture);
    material.SetTexture("_ColorsSecondary", secondaryColorsTexture);
    material.SetTexture("_Effects", effectsTexture);
    // The paint can arrive as a texture or as a render target; the visit passes on whichever the
    // variant holds.
    std::visit([&material](const auto& paint) { material.SetTexture("_PaintMap", paint); }, paintTexture);
    // An empty layer stands where the running stroke would be, so a stroke that
    // ApplyTempBrushTexture has not merged yet is absent from the result.
    material.SetTexture("_TempPaintMap", _emptyStrokeLayer);
    material.SetFloat("_SceneTime", _sceneTime ? _sceneTime() : 0.f);
    // Effects can be null here, because neither caller checks it.
    for (const auto& texture : { outlinesTexture, colorsTexture, secondaryColorsTexture, effectsTexture })
        if (texture)
            texture->Upload();
    // A render target already lives on the GPU, so only a texture needs uploading. The second test
    // covers a variant that holds a null texture.
    if (const auto* paint = std::get_if<TexturePtr>(&paintTexture); paint && *paint)
        (*paint)->Upload();
}

TexturePtr TexturesModel::CreateFinalTexture(int resolution, const TexturePtr& segmentsTexture,
    const TexturePtr& outlinesTexture, const TexturePtr& colorsTexture, const TexturePtr& secondaryColorsTexture,
    const Material::TextureInput& paintTexture, const TexturePtr& effectsTexture, Material& combineImageMaterial,
    TexturePtr targetTexture, const RenderTargetPtr& renderTarget)
{
    Log::Info("<color=#F0E68C>Textures Model</color> - Creating final texture");
    const bool hasPaint = std::visit([](const auto& paint) { return paint != nullptr; }, paintTexture);
    // Effects are not part of this test: a null effects texture is accepted and simply not
    // uploaded.
    if (!segmentsTexture || !outlinesTexture || !colorsTexture || !hasPaint || !secondaryColorsTexture) {
        Log::Error("<color=#F0E68C>Textures Model</color> - One of the given textures was null. No textures should "
                   "be null at this moment.");
        return nullptr;
    }
    BindCombineInputs(
        combineImageMaterial, outlinesTexture, colorsTexture, secondaryColorsTexture, paintTexture, effectsTexture);
    segmentsTexture->Upload();

    // A passed target is used only when both its sides equal the resolution. Otherwise a temporary
    // one is made, and this flag makes sure that only the temporary one is released below.
    const bool kept = renderTarget && renderTarget->Width() == resolution && renderTarget->Height() == resolution;
    const auto target = kept ? renderTarget : _device.CreateRenderTarget(resolution, resolution);
    target->Blit(segmentsTexture, &combineImageMaterial);
    if (!targetTexture)
        targetTexture = Texture::Create(resolution, resolution, TextureFormat::RGB8);
    const auto read = target->ReadPixels(*targetTexture);
    // Releasing and unbinding come before the read is tested, so a failed read leaves no temporary
    // target allocated or active.
    if (!kept)
        target->Release();
    _device.SetActiveTarget(nullptr);
    if (!read) {
        Log::Error("<color=#F0E68C>Textures Model</color> - Cannot read the final texture: " + read.GetError().Message);
        return nullptr;
    }
    Log::Info("<color=#F0E68C>Textures Model</color> - Final texture created");
    return targetTexture;
}

// Works in bands so that the GPU target and its read-back buffer stay small. At 2048 a band of 128
// rows takes 2048 * 128 * 4 = 1 MiB, where the whole picture would take 16 MiB.
Platform::Core::Expected<Platform::Image::Image> TexturesModel::CreateFinalImage(
    int resolution, Material& combineImageMaterial)
{
    const auto& segments = TextureSegments.CurrentValue();
    if (!segments || !TextureOutlines.CurrentValue() || !TextureColors.CurrentValue() || !PaintTexture.CurrentValue()
        || !TextureSecondaryColors.CurrentValue())
        return Platform::Core::Fail(Platform::Core::Error::Kind::Invalid, "the picture is not loaded");
    BindCombineInputs(combineImageMaterial, TextureOutlines.CurrentValue(), TextureColors.CurrentValue(),
        TextureSecondaryColors.CurrentValue(), PaintTexture.CurrentValue(), TextureEffects.CurrentValue());
    // Draw takes no source texture as Blit does, so the segments are bound by hand.
    combineImageMaterial.SetTexture("_MainTex", segments);
    constexpr int BandRows = 128;
    const int bandHeight = std::min(BandRows, resolution);
    auto band = _device.CreateRenderTarget(resolution, bandHeight);
    auto bandPixels = Texture::Create(resolution, bandHeight, TextureFormat::RGBA8);
    // The cast comes first so that the product is computed in size_t: 30000 * 30000 * 3 would
    // overflow an int.
    Platform::Image::Image image { resolution, resolution, Platform::Image::PixelFormat::Rgb8,
        std::vector<std::uint8_t>(static_cast<std::size_t>(resolution) * resolution * 3) };
    const float side = static_cast<float>(resolution);
    for (int y0 = 0; y0 < resolution; y0 += bandHeight) {
        // The last band may be shorter: at resolution 1000 the bands start at 0, 128 and so on up
        // to 896, and the last has 104 rows.
        const int rows = std::min(bandHeight, resolution - y0);
        band->MakeActive();
        // Both the viewport and the source slice shrink with rows, so the scale stays the same.
        // For the last band at 1000, v runs from 0.896 to 1.
        _device.Draw(combineImageMaterial, { 0, 0, resolution, rows }, { 0.f, y0 / side, 1.f, (y0 + rows) / side });
        TINTARA_TRY(band->ReadPixels(*bandPixels));
        const auto data = std::as_const(*bandPixels).Data();
        for (int r = 0; r < rows; ++r) {
            // Band rows run bottom to top; image rows top to bottom.
            const std::uint8_t* source = data.data() + static_cast<std::size_t>(r) * resolution * 4;
            // At resolution 1000, row 0 of the band at 128 lands in image row 871, and row 103 of
            // the band at 896 in image row 0.
            std::uint8_t* target
                = image.Pixels.data() + static_cast<std::size_t>(resolution - 1 - (y0 + r)) * resolution * 3;
            // Drops the alpha: pixels are four bytes apart in the band and three in the image.
            for (int x = 0; x < resolution; ++x)
                std::memcpy(target + x * 3, source + x * 4, 3);
        }
    }
    band->Release();
    _device.SetActiveTarget(nullptr);
    // The material belongs to the caller and must not go back with the segments still bound.
    combineImageMaterial.ClearTexture("_MainTex");
    return image;
}

void TexturesModel::UpdateImagePreview(bool forced, Services::ITexturesLoadService::SaveMode mode)
{
    // The count is only read, here and in SaveAllTextures, so neither call makes the other skip
    // its work.
    if (ChangesCount <= 0 && !forced) {
        Log::Info("<color=#F0E68C>Textures Model</color> - No changes were made, no need to update preview");
        return;
    }
    Log::Info("<color=#F0E68C>Textures Model</color> - Update image preview");
    // The gallery shows the work through the filter it was finished with.
    MaterialPtr material;
    if (_filterMaterials && _parameters.UserImage)
        material = _filterMaterials(_parameters.UserImage->filterId);
    // Also reached when the filter lookup returns null, so an unknown filter gives a plain preview
    // rather than none.
    if (!material)
        material = CreateCombineMaterial();
    TexturePtr preview;
    if (material)
        preview = CreateFinalTexture(PreviewTextureResolution, TextureSegments.CurrentValue(),
            TextureOutlines.CurrentValue(), TextureColors.CurrentValue(), TextureSecondaryColors.CurrentValue(),
            PaintTexture.CurrentValue(), TextureEffects.CurrentValue(), *material);
    // A missing shader, a missing layer, a failed read and a missing user image all end here.
    if (!preview || !_parameters.UserImage) {
        Log::Error("Failed to generate preview texture, this should not happen");
        return;
    }
    _texturesLoadService.SavePreviewTexture(preview, *_parameters.UserImage, mode);
}

void TexturesModel::SaveAllTextures(bool forced, Services::ITexturesLoadService::SaveMode mode)
{
    if (ChangesCount <= 0 && !forced) {
        Log::Info("<color=#F0E68C>Textures Model</color> - No changes were made, no need to update textures");
        return;
    }
    Log::Info("<color=#F0E68C>Textures Model</color> - Saving all textures");
    // Tested before GetCurrentPaintMap, which may have to read the whole layer back from the GPU.
    if (!_parameters.UserImage) {
        Log::Error("<color=#F0E68C>Textures Model</color> - No user image to save the textures of");
        return;
    }
    // The save holds the paint map itself; painting goes on at once. The model lets go of it: colour
    // picks read single pixels of the layer, so only the next save needs a copy again.
    _texturesLoadService.SaveAllTextures(TextureColors.CurrentValue(), TextureSecondaryColors.CurrentValue(),
        TextureEffects.CurrentValue(), GetCurrentPaintMap(), *_parameters.UserImage, mode);
    // This marks the map dirty as well, so the next GetCurrentPaintMap makes a new texture and
    // reads the layer again instead of writing into the one just handed over.
    ReleasePaintMapCopy();
}

} // namespace Game::Src::ColoringBook::Model
