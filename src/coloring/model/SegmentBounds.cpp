/*
 * Finds the pixel rectangle of each segment in one pass over the segment map, then answers region
 * queries from a table. Red and green form the table index, both for the scanned pixels and for
 * the colour asked about. Reset has to run before Of can give a non-empty region.
 */
#include "coloring/model/SegmentBounds.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game::Src::ColoringBook::Model {

namespace Log = Platform::Core::Log;

namespace {

constexpr int LookupSide = 256;

// Blue plays no part: r = 3, g = 2 gives 3 + 2 * 256 = 515.
int Index(std::uint8_t r, std::uint8_t g)
{
    return r + g * LookupSide;
}

int ByteOf(float channel)
{
    return std::clamp(static_cast<int>(std::lround(channel * 255.f)), 0, 255);
}

} // namespace

void SegmentBounds::Reset(Platform::Gfx::TexturePtr segments)
{
    _segments = std::move(segments);
    _boxes.clear();
    if (_segments)
        Scan();
}

// Reads the map a band of rows at a time, from wherever it lives (a map only the GPU holds is read back).
void SegmentBounds::Scan()
{
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int BandRows = 64;
    // Inverted bounds mark an absent segment, and the first pixel found replaces all four values.
    _boxes.assign(LookupSide * LookupSide, Box { Max, Max, -1, -1 });
    const int width = _segments->Width(), height = _segments->Height();
    std::vector<std::uint8_t> band(static_cast<std::size_t>(width) * std::min(BandRows, height) * 4);
    for (int y0 = 0; y0 < height; y0 += BandRows) {
        // The last band may be shorter: a height of 100 is read as 64 and then 36 rows.
        const int rows = std::min(BandRows, height - y0);
        if (!_segments->ReadRows(y0, rows, band)) {
            Log::Error("Segment bounds: the segment map cannot be read, fills redraw the whole picture");
            // Boxes gathered so far may be too small, so they are replaced by the full picture.
            _boxes.assign(LookupSide * LookupSide, Box { 0, 0, width - 1, height - 1 });
            return;
        }
        for (int r = 0; r < rows; ++r) {
            const int y = y0 + r;
            const std::uint8_t* row = band.data() + static_cast<std::size_t>(r) * width * 4;
            for (int x = 0; x < width; ++x) {
                Box& box = _boxes[static_cast<std::size_t>(Index(row[x * 4], row[x * 4 + 1]))];
                box.X0 = std::min(box.X0, x);
                box.X1 = std::max(box.X1, x);
                box.Y0 = std::min(box.Y0, y);
                box.Y1 = std::max(box.Y1, y);
            }
        }
    }
}

PictureRegion SegmentBounds::Of(Platform::Core::Color segmentColor)
{
    if (!_segments)
        return {};
    const Box& box = _boxes[static_cast<std::size_t>(
        Index(static_cast<std::uint8_t>(ByteOf(segmentColor.r)), static_cast<std::uint8_t>(ByteOf(segmentColor.g))))];
    if (box.X0 > box.X1)
        return {};
    const float w = static_cast<float>(_segments->Width()), h = static_cast<float>(_segments->Height());
    // The inclusive maximum needs + 1 to reach the pixel's far edge: X0 = 0, X1 = 127 on a
    // 512-wide map gives 0 to 0.25.
    return { box.X0 / w, box.Y0 / h, (box.X1 + 1) / w, (box.Y1 + 1) / h };
}

} // namespace Game::Src::ColoringBook::Model
