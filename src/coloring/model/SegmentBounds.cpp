#include "coloring/model/SegmentBounds.h"

#include <cmath>
#include <limits>

namespace Game::Src::ColoringBook::Model {

namespace {

constexpr int LookupSide = 256;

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
}

void SegmentBounds::Scan()
{
    constexpr int Max = std::numeric_limits<int>::max();
    _boxes.assign(LookupSide * LookupSide, Box { Max, Max, -1, -1 });
    const auto pixels = std::as_const(*_segments).Data();
    const int stride = Platform::Gfx::BytesPerPixel(_segments->Format());
    const int width = _segments->Width();
    for (int y = 0; y < _segments->Height(); ++y) {
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * width * stride;
        for (int x = 0; x < width; ++x) {
            Box& box = _boxes[static_cast<std::size_t>(Index(row[x * stride], row[x * stride + 1]))];
            box.X0 = std::min(box.X0, x);
            box.X1 = std::max(box.X1, x);
            box.Y0 = std::min(box.Y0, y);
            box.Y1 = std::max(box.Y1, y);
        }
    }
}

PictureRegion SegmentBounds::Of(Platform::Core::Color segmentColor)
{
    if (!_segments)
        return {};
    if (_boxes.empty())
        Scan();
    const Box& box = _boxes[static_cast<std::size_t>(
        Index(static_cast<std::uint8_t>(ByteOf(segmentColor.r)), static_cast<std::uint8_t>(ByteOf(segmentColor.g))))];
    if (box.X0 > box.X1)
        return {};
    const float w = static_cast<float>(_segments->Width()), h = static_cast<float>(_segments->Height());
    return { box.X0 / w, box.Y0 / h, (box.X1 + 1) / w, (box.Y1 + 1) / h };
}

} // namespace Game::Src::ColoringBook::Model
