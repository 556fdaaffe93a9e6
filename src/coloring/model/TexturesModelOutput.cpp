// The flattened picture, the preview and saving.
#include "coloring/model/TexturesModel.h"

#include "platform/core/Log.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"

namespace Game::Src::ColoringBook::Model {

namespace Log = Platform::Core::Log;
using namespace Platform::Gfx;

MaterialPtr TexturesModel::CreateCombineMaterial() const
{
    if (!_combineShader)
        return nullptr;
    auto material = std::make_shared<Material>(_combineShader);
    material->Name = "Combine";
    material->SetFloat("_SceneTime", _sceneTime ? _sceneTime() : 0.f);
    return material;
}

TexturePtr TexturesModel::CreateFinalTexture(int resolution, const TexturePtr& segmentsTexture,
                                             const TexturePtr& outlinesTexture, const TexturePtr& colorsTexture,
                                             const TexturePtr& secondaryColorsTexture,
                                             const RenderTargetPtr& paintTexture, const TexturePtr& effectsTexture,
                                             Material& combineImageMaterial, TexturePtr targetTexture)
{
    Log::Info("<color=#F0E68C>Textures Model</color> - Creating final texture");
    if (!segmentsTexture || !outlinesTexture || !colorsTexture || !paintTexture || !secondaryColorsTexture) {
        Log::Error("<color=#F0E68C>Textures Model</color> - One of the given textures was null. No textures should "
                   "be null at this moment.");
        return nullptr;
    }
    combineImageMaterial.SetTexture("_DetailTex", colorsTexture);
    combineImageMaterial.SetTexture("_OutlinesTex", outlinesTexture);
    combineImageMaterial.SetTexture("_ColorsSecondary", secondaryColorsTexture);
    combineImageMaterial.SetTexture("_Effects", effectsTexture);
    combineImageMaterial.SetTexture("_PaintMap", paintTexture);
    combineImageMaterial.SetTexture("_TempPaintMap", _emptyStrokeLayer);
    combineImageMaterial.SetFloat("_SceneTime", _sceneTime ? _sceneTime() : 0.f);
    for (const auto& texture : {segmentsTexture, outlinesTexture, colorsTexture, secondaryColorsTexture, effectsTexture})
        if (texture)
            texture->Upload();

    auto target = _device.CreateRenderTarget(resolution, resolution);
    target->Blit(segmentsTexture, &combineImageMaterial);
    if (!targetTexture)
        targetTexture = Texture::Create(resolution, resolution, TextureFormat::RGB8);
    const auto read = target->ReadPixels(*targetTexture);
    target->Release();
    _device.SetActiveTarget(nullptr);
    if (!read) {
        Log::Error("<color=#F0E68C>Textures Model</color> - Cannot read the final texture: " + read.GetError().Message);
        return nullptr;
    }
    Log::Info("<color=#F0E68C>Textures Model</color> - Final texture created");
    return targetTexture;
}

void TexturesModel::UpdateImagePreview(bool forced, Services::ITexturesLoadService::SaveMode mode)
{
    if (ChangesCount <= 0 && !forced) {
        Log::Info("<color=#F0E68C>Textures Model</color> - No changes were made, no need to update preview");
        return;
    }
    Log::Info("<color=#F0E68C>Textures Model</color> - Update image preview");
    // Every filter renders through the plain combine material until filters have shaders of their own.
    auto material = CreateCombineMaterial();
    TexturePtr preview;
    if (material)
        preview = CreateFinalTexture(PreviewTextureResolution, TextureSegments.Value(), TextureOutlines.Value(),
                                     TextureColors.Value(), TextureSecondaryColors.Value(), PaintTexture.Value(),
                                     TextureEffects.Value(), *material);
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
    if (!_parameters.UserImage) {
        Log::Error("<color=#F0E68C>Textures Model</color> - No user image to save the textures of");
        return;
    }
    // A background write gets copies: painting goes on while it encodes.
    auto snapshot = [mode](const TexturePtr& texture) {
        return mode == Services::ITexturesLoadService::SaveMode::Async && texture ? TexturePtr(texture->Clone())
                                                                                   : texture;
    };
    _texturesLoadService.SaveAllTextures(snapshot(TextureColors.Value()), snapshot(TextureSecondaryColors.Value()),
                                         snapshot(TextureEffects.Value()), snapshot(GetCurrentPaintMap()),
                                         *_parameters.UserImage, mode);
}

} // namespace Game::Src::ColoringBook::Model
