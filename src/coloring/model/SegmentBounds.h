#pragma once

#include "coloring/model/PictureRegion.h"
#include "platform/core/Math.h"
#include "platform/gfx/Texture.h"

#include <vector>

namespace Game::Src::ColoringBook::Model {

// The bounding rectangle of every segment of a segment map, found in one pass over the map when it is
// set (while its CPU copy is still there) and kept until the map changes.
class SegmentBounds {
public:
    void Reset(Platform::Gfx::TexturePtr segments);
    // The picture region the segment covers; empty for a segment the map does not hold.
    PictureRegion Of(Platform::Core::Color segmentColor);

private:
    struct Box {
        int X0, Y0, X1, Y1; // inclusive pixel bounds; X0 > X1 when the segment is absent
    };
    void Scan();

    Platform::Gfx::TexturePtr _segments;
    std::vector<Box> _boxes;
};

} // namespace Game::Src::ColoringBook::Model
