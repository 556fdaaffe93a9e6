#pragma once

#include "platform/core/Expected.h"
#include "platform/gfx/Texture.h"

#include <string>

namespace Game::Src::ColoringBook::Model::SavedWork {

// How a work's saved files become the engine's textures, for the app and for tools alike. A file
// that is missing is a new work (defaults); a file that is there but unusable stops the opening, so
// the next save cannot write defaults over the user's work.

// A saved lookup (colours, second colours, effects): LookupTextureSize square, sampled point, clamped.
Platform::Core::Expected<Platform::Gfx::TexturePtr> Lookup(
    const Platform::Gfx::TexturePtr& loaded, const std::string& path);
// Second colours for a work saved before they existed: a copy of its colours, so gradients start
// from equal colours.
Platform::Gfx::TexturePtr SecondColorsFrom(const Platform::Gfx::Texture& colors);
// The saved paint map as the CPU map holds it (colour and coverage): a file saved without alpha
// (fully painted) gets it. Its side is checked when the paint textures are made from it.
Platform::Gfx::TexturePtr PaintMap(const Platform::Gfx::TexturePtr& loaded);

} // namespace Game::Src::ColoringBook::Model::SavedWork
