/*
 * Turns line art into a segment map, an outline layer and a small preview. Segment reduces the
 * picture to one darkness value per pixel, and everything after that works on this map and on a
 * label map derived from it. Small regions are merged first, which edits the darkness; only then
 * are regions labelled, filtered, renumbered and grown into the line rims. Both output images are
 * encoded last, from the final labels and darkness.
 */
#include "pipeline/Segmenter.h"

#include "pipeline/Labels.h"
#include "pipeline/SliverMerge.h"

#include <algorithm>
#include <array>
#include <string>

namespace Tools::Pipeline {

using Platform::Core::Error;
using Platform::Core::Expected;
using Platform::Core::Fail;
using Platform::Image::Image;
using Platform::Image::PixelFormat;

using namespace Detail;

namespace {

// Renumbers kept regions to segment indices in scan order; small regions become Barrier.
Expected<int> KeepLargeRegions(
    const Grid& grid, const std::vector<int>& sizes, const SegmentOptions& options, std::vector<int>& labels)
{
    // The distance transform is skipped when no radius is asked for. The zeros that stand in for
    // it are not below a minimum of 0, so the pixel count alone decides.
    const std::vector<float> radii = options.MinInteriorRadius > 0
        ? InteriorRadii(grid, labels, static_cast<int>(sizes.size()), options.Spread)
        : std::vector<float>(sizes.size(), 0.0f);
    std::vector<int> segmentOf(sizes.size(), Barrier);
    int kept = 0;
    for (std::size_t r = 0; r < sizes.size(); ++r) {
        if (!IsTooSmall(options, sizes[r], radii[r]))
            segmentOf[r] = kept++;
    }
    // Checked before the labels are rewritten. At most 65535 segments means indices up to 65534,
    // which leaves the pair (255, 255) to lines.
    if (kept > MaxSegments) {
        return Fail(Error::Kind::Invalid,
            "the line art has " + std::to_string(kept) + " regions, at most " + std::to_string(MaxSegments)
                + " fit in a segment map");
    }
    for (int& label : labels) {
        if (label >= 0)
            label = segmentOf[label];
    }
    return kept;
}

// Grows segments into the anti-aliased rims of the lines, lightest pixels first, so neighbours meet
// at the line's centre and no light rim is left between a fill and its line. Line cores stay.
void GrowIntoLines(const Grid& grid, const std::vector<std::uint8_t>& darkness, const SegmentOptions& options,
    std::vector<int>& labels)
{
    // Only line rims: dropped small regions are lighter than a barrier and stay uncolourable.
    auto growable = [&](int n) {
        // With the default options this admits darkness 80 to 223.
        return labels[n] == Barrier && darkness[n] >= options.BarrierDarkness && darkness[n] < options.CoreDarkness;
    };
    // A priority queue with one bucket per darkness value, holding pairs of pixel and claiming
    // segment. A pixel may be queued by several neighbours; the label changes only when an entry
    // is popped, so the first one popped wins.
    std::array<std::vector<std::pair<int, int>>, 256> buckets;
    for (int i = 0; i < grid.Count(); ++i) {
        if (labels[i] < 0)
            continue;
        ForEachNeighbour(grid, i, [&](int n) {
            if (growable(n))
                buckets[darkness[n]].push_back({ n, labels[i] });
        });
    }
    for (int level = 0; level < 256; ++level) {
        auto& bucket = buckets[level];
        while (!bucket.empty()) {
            // Named members, not a structured binding: the lambda below captures them.
            const int p = bucket.back().first;
            const int segment = bucket.back().second;
            bucket.pop_back();
            // Already claimed through an earlier entry.
            if (labels[p] != Barrier)
                continue;
            labels[p] = segment;
            ForEachNeighbour(grid, p, [&](int n) {
                // Never queued below the current level, because those buckets are not visited
                // again: a pixel of darkness 100 reached at level 150 goes into bucket 150.
                if (growable(n))
                    buckets[std::max<int>(level, darkness[n])].push_back({ n, segment });
            });
        }
    }
}

// Writes the index as R + 256 * G, the layout SegmentKeys reads, and the segment's relative size
// as B. Index 300 becomes R = 44, G = 1. Pixels with a negative label become white.
Image EncodeSegments(const Grid& grid, const std::vector<int>& labels, int segmentCount)
{
    // Starts inside out, so the first pixel of a segment sets all four bounds.
    struct Box {
        int MinX = 1 << 30, MinY = 1 << 30, MaxX = -1, MaxY = -1;
    };
    std::vector<Box> boxes(segmentCount);
    for (int i = 0; i < grid.Count(); ++i) {
        if (labels[i] < 0)
            continue;
        Box& b = boxes[labels[i]];
        const int x = i % grid.Width, y = i / grid.Width;
        b.MinX = std::min(b.MinX, x);
        b.MaxX = std::max(b.MaxX, x);
        b.MinY = std::min(b.MinY, y);
        b.MaxY = std::max(b.MaxY, y);
    }
    // Size: the longer side of the segment's bounding box as a fraction of the picture's longer side,
    // the distance over which a gradient runs from its main to its second colour.
    const double side = std::max(grid.Width, grid.Height);
    std::vector<std::uint8_t> sizeOf(segmentCount);
    for (int s = 0; s < segmentCount; ++s) {
        const int extent = std::max(boxes[s].MaxX - boxes[s].MinX, boxes[s].MaxY - boxes[s].MinY) + 1;
        // An extent of 64 in a picture 256 wide gives 64.25, stored as 64. The lower bound of 1
        // keeps long pictures from rounding a tiny segment down to 0.
        sizeOf[s] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(extent / side * 255.0 + 0.5), 1, 255));
    }
    Image out { grid.Width, grid.Height, PixelFormat::Rgb8, std::vector<std::uint8_t>(grid.Count() * 3u) };
    for (int i = 0; i < grid.Count(); ++i) {
        std::uint8_t* px = &out.Pixels[i * 3u];
        const int s = labels[i];
        if (s < 0) {
            px[0] = 255;
            px[1] = 255;
            px[2] = 255;
        } else {
            px[0] = static_cast<std::uint8_t>(s & 0xFF);
            px[1] = static_cast<std::uint8_t>(s >> 8);
            px[2] = sizeOf[s];
        }
    }
    return out;
}

// Colour stays at the zero the buffer starts with, which is black, and darkness becomes alpha.
// Darkness 6 turns fully transparent, while 7 is kept as 7.
Image EncodeOutlines(const Grid& grid, const std::vector<std::uint8_t>& darkness)
{
    // A faint floor keeps compression noise of a JPEG source out of the line layer.
    constexpr int NoiseFloor = 6;
    Image out { grid.Width, grid.Height, PixelFormat::Rgba8, std::vector<std::uint8_t>(grid.Count() * 4u, 0) };
    for (int i = 0; i < grid.Count(); ++i) {
        out.Pixels[i * 4u + 3] = darkness[i] <= NoiseFloor ? 0 : darkness[i];
    }
    return out;
}

} // namespace

// Expects a full pixel buffer; Segment checks that before calling. Gray formats use their first
// channel as luma, and formats without alpha count as opaque.
std::vector<std::uint8_t> Darkness(const Image& image)
{
    const int channels = Platform::Image::ChannelCount(image.Format);
    const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* px = &image.Pixels[i * channels];
        int luma = px[0];
        int alpha = 255;
        // The weights add up to 256, so the shift by 8 maps pure white to exactly 255.
        if (image.Format == PixelFormat::Rgb8 || image.Format == PixelFormat::Rgba8)
            luma = (77 * px[0] + 150 * px[1] + 29 * px[2] + 128) >> 8;
        if (image.Format == PixelFormat::GrayAlpha8)
            alpha = px[1];
        if (image.Format == PixelFormat::Rgba8)
            alpha = px[3];
        // Alpha scales the darkness, which equals blending with white: luma 55 at alpha 128 gives
        // (200 * 128 + 127) / 255 = 100, and a fully transparent pixel gives 0.
        out[i] = static_cast<std::uint8_t>(((255 - luma) * alpha + 127) / 255);
    }
    return out;
}

Expected<SegmentResult> Segment(const Image& lineArt, const SegmentOptions& options)
{
    // A negative height is raised to 0 first, as it would wrap to a huge unsigned number.
    const std::size_t expected = lineArt.RowBytes() * static_cast<std::size_t>(std::max(lineArt.Height, 0));
    if (lineArt.IsEmpty() || lineArt.Pixels.size() != expected)
        return Fail(Error::Kind::Invalid, "the line art has no pixels or a wrong pixel count");
    const Grid grid { lineArt.Width, lineArt.Height };
    std::vector<std::uint8_t> darkness = Darkness(lineArt);
    MergeSmallRegions(grid, darkness, options);
    std::vector<int> labels;
    // Merging has erased lines and filled regions with ink, so the regions must be found afresh
    // from the edited darkness.
    const std::vector<int> sizes = LabelRegions(grid, darkness, options.BarrierDarkness, labels);
    const Expected<int> kept = KeepLargeRegions(grid, sizes, options, labels);
    if (!kept)
        return Platform::Core::Unexpected<Error> { kept.GetError() };
    GrowIntoLines(grid, darkness, options, labels);
    const int dropped = static_cast<int>(sizes.size()) - *kept;
    // What is left too small to tap reads as part of the line, not as a white speck.
    if (dropped > 0) {
        for (int i = 0; i < grid.Count(); ++i) {
            // Real line pixels are at least BarrierDarkness dark, so a lighter pixel still
            // labelled Barrier can only come from a dropped region.
            if (labels[i] == Barrier && darkness[i] < options.BarrierDarkness)
                darkness[i] = 255;
        }
    }
    return SegmentResult { EncodeSegments(grid, labels, *kept), EncodeOutlines(grid, darkness), *kept, dropped };
}

// Averages the darkness of a box of source pixels for each output pixel, so transparency is
// already blended with white. Expects a picture with at least one pixel and a full buffer.
Image SmallPreview(const Image& lineArt, int maxSide)
{
    const std::vector<std::uint8_t> darkness = Darkness(lineArt);
    // Capped at 1, so a small picture keeps its size. A 1000 x 500 picture with maxSide 250 gets
    // scale 0.25 and becomes 250 x 125.
    const double scale = std::min(1.0, static_cast<double>(maxSide) / std::max(lineArt.Width, lineArt.Height));
    const int w = std::max(1, static_cast<int>(lineArt.Width * scale + 0.5));
    const int h = std::max(1, static_cast<int>(lineArt.Height * scale + 0.5));
    Image out { w, h, PixelFormat::Rgb8, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3u) };
    for (int y = 0; y < h; ++y) {
        // A box ends where the next one begins, so rows are neither skipped nor counted twice. The
        // y0 + 1 guarantees at least one row and so a divisor above 0.
        const int y0 = y * lineArt.Height / h, y1 = std::max(y0 + 1, (y + 1) * lineArt.Height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * lineArt.Width / w, x1 = std::max(x0 + 1, (x + 1) * lineArt.Width / w);
            long sum = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    sum += darkness[static_cast<std::size_t>(sy) * lineArt.Width + sx];
            // Darknesses 0, 0, 255 and 255 average to 127 after truncation, which gives gray 128.
            const auto gray = static_cast<std::uint8_t>(255 - sum / ((y1 - y0) * (x1 - x0)));
            std::uint8_t* px = &out.Pixels[(static_cast<std::size_t>(y) * w + x) * 3u];
            px[0] = px[1] = px[2] = gray;
        }
    }
    return out;
}

} // namespace Tools::Pipeline
