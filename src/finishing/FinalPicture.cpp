/*
 * Turns loaded textures into the inputs of the final render and then renders them through a
 * filter's material. Preparation comes first: it sets sampling, reduces the line art to coverage
 * and swaps the paint map for a premultiplied copy. Rendering checks that material and sources are
 * there, then leaves the drawing to the textures model.
 */
#include "finishing/FinalPicture.h"

#include "coloring/model/ColorRules.h"
#include "platform/core/Log.h"

namespace Game::Src::ColoringBook::Filters {

using Platform::Gfx::FilterMode;
using Platform::Gfx::TextureFormat;
using Platform::Gfx::TexturePtr;
using Platform::Gfx::WrapMode;

namespace {

// Works on a clone, so the texture passed in keeps its plain colours and can be prepared again
// without being darkened twice. Null and formats other than RGBA8 come back as they are.
TexturePtr Premultiplied(const TexturePtr& paintMap)
{
    if (!paintMap || paintMap->Format() != TextureFormat::RGBA8)
        return paintMap;
    auto copy = paintMap->Clone();
    auto pixels = copy->Data();
    // Adding 127 rounds to the nearest value: colour 201 at alpha 128 gives (25728 + 127) / 255 =
    // 101, where plain division would give 100. Alpha itself is left unchanged.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
    return copy;
}

} // namespace

FinalPictureSources PrepareFinalPictureSources(FinalPictureSources sources)
{
    for (const auto& texture : { sources.Segments, sources.Colors, sources.ColorsSecondary, sources.Effects })
        if (texture)
            texture->SetFilter(FilterMode::Point);
    for (const auto& texture : { sources.Colors, sources.ColorsSecondary, sources.Effects })
        if (texture)
            texture->SetWrap(WrapMode::Clamp);
    // The filters read the line art as coverage only.
    if (sources.Outlines) {
        // This changes the shared texture itself, unlike the paint map step, so other holders of
        // the outlines see the reduced form.
        sources.Outlines->ReduceToAlpha(Model::ColorRules::LineCoverage);
        sources.Outlines->ReleaseCpuCopy();
    }
    sources.PaintMap = Premultiplied(sources.PaintMap);
    if (sources.PaintMap)
        sources.PaintMap->SetFilter(FilterMode::Point);
    return sources;
}

TexturePtr RenderFinalPicture(Model::TexturesModel& texturesModel, const FinalPictureSources& sources,
    const ImageFilter& filter, int resolution, TexturePtr target, const Platform::Gfx::RenderTargetPtr& drawTarget)
{
    if (!filter.RenderingMagerial || !sources.IsComplete()) {
        Platform::Core::Log::Error("<color=#F0E68C>Image Filters</color> - the final picture lacks a source texture");
        return nullptr;
    }
    // A target of another size is dropped rather than resized: a 512 texture offered for a 2048
    // render is passed on as null.
    if (target && (target->Width() != resolution || target->Height() != resolution))
        target = nullptr;
    auto rendered = texturesModel.CreateFinalTexture(resolution, sources.Segments, sources.Outlines, sources.Colors,
        sources.ColorsSecondary, sources.PaintMap, sources.Effects, *filter.RenderingMagerial, std::move(target),
        drawTarget);
    if (rendered)
        rendered->SetWrap(WrapMode::Clamp);
    return rendered;
}

} // namespace Game::Src::ColoringBook::Filters
