#pragma once

#include "coloring/model/TexturesModel.h"
#include "finishing/ImageFilter.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Texture.h"

namespace Game::Src::ColoringBook::Filters {

// The six textures a finished picture is rendered from.
struct FinalPictureSources {
    Platform::Gfx::TexturePtr Segments, Outlines, Colors, ColorsSecondary, PaintMap, Effects;

    bool IsComplete() const { return Segments && Outlines && Colors && ColorsSecondary && PaintMap && Effects; }
};

// Readies loaded textures for exact lookups: point sampling on the region map and the lookups, clamped
// lookups, and the saved paint map (plain colour and alpha) as a premultiplied copy, as the combine
// shaders read paint layers.
FinalPictureSources PrepareFinalPictureSources(FinalPictureSources sources);

// The picture through the filter's material as a square RGB texture of `resolution`, read back into
// `target` when it has that size, and drawn on the GPU in `drawTarget` when that has it (a re-render
// reuses both). Null (logged) when a source is missing.
Platform::Gfx::TexturePtr RenderFinalPicture(Model::TexturesModel& texturesModel, const FinalPictureSources& sources,
    const ImageFilter& filter, int resolution, Platform::Gfx::TexturePtr target = nullptr,
    const Platform::Gfx::RenderTargetPtr& drawTarget = nullptr);

} // namespace Game::Src::ColoringBook::Filters
