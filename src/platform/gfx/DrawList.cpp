/*
 * Records quads as four vertices each, in the order they are added.
 */
#include "platform/gfx/DrawList.h"

namespace Platform::Gfx {

void DrawList::Clear()
{
    _vertices.clear();
    _batches.clear();
}

void DrawList::Add(
    const QuadCorners& corners, Material& material, const TexturePtr& mainTexture, const std::optional<PixelRect>& clip)
{
    // Only the last batch is compared, which keeps the draw order. With 12 vertices stored, a new
    // batch starts at quad 3.
    if (_batches.empty() || _batches.back().DrawMaterial != &material || _batches.back().MainTexture != mainTexture
        || _batches.back().Clip != clip)
        _batches.push_back({ &material, mainTexture, clip, _vertices.size() / 4, 0 });
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
    ++_batches.back().QuadCount;
}

} // namespace Platform::Gfx
