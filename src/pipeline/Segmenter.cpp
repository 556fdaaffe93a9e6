#include "pipeline/Segmenter.h"

#include "pipeline/Labels.h"
#include "pipeline/SliverMerge.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <thread>
#include <utility>

namespace Tools::Pipeline {

using Platform::Core::Error;
using Platform::Core::Expected;
using Platform::Core::Fail;
using Platform::Image::Image;
using Platform::Image::PixelFormat;

using namespace Detail;

namespace {

// Renumbers kept regions to segment indices in scan order; small regions become Barrier.
Expected<int> KeepLargeRegions(const Grid& grid, const SegmentOptions& options, Workers& workers, Regions& regions)
{
    const std::vector<int>& sizes = regions.Sizes;
    std::vector<int> segmentOf(sizes.size(), Barrier);
    int kept = 0;
    for (std::size_t r = 0; r < sizes.size(); ++r) {
        if (!IsTooSmall(options, sizes[r], regions.Radii[r]))
            segmentOf[r] = kept++;
    }
    if (kept > MaxSegments) {
        return Fail(Error::Kind::Invalid,
            "the line art has " + std::to_string(kept) + " regions, at most " + std::to_string(MaxSegments)
                + " fit in a segment map");
    }
    Bands(workers, grid.Height, grid.Width).Run([&](int, int y0, int y1) {
        for (int i = y0 * grid.Width; i < y1 * grid.Width; ++i) {
            if (regions.Labels[i] >= 0)
                regions.Labels[i] = segmentOf[regions.Labels[i]];
        }
    });
    return kept;
}

// Grows segments into the anti-aliased rims of the lines, lightest pixels first, so neighbours meet
// at the line's centre and no light rim is left between a fill and its line. Line cores stay.
// Within a level the last pixel queued goes first; which segment wins a pixel depends on that
// order, so the queues are filled in the order of one pass over the rows.
void GrowIntoLines(const Grid& grid, const std::vector<std::uint8_t>& darkness, const SegmentOptions& options,
    Workers& workers, Buffer<int>& labels)
{
    using Queue = std::vector<std::pair<int, int>>; // pixel, segment
    // Only line rims: dropped small regions are lighter than a barrier and stay uncolourable.
    auto growable = [&](int n) {
        return labels[n] == Barrier && darkness[n] >= options.BarrierDarkness && darkness[n] < options.CoreDarkness;
    };
    const int w = grid.Width, h = grid.Height;
    const Bands bands(workers, h, w);
    const Neighbours neighbours(grid);
    std::vector<std::array<Queue, 256>> queued(bands.Count());
    bands.Run([&](int band, int y0, int y1) {
        std::array<Queue, 256>& own = queued[band];
        for (int i = y0 * w; i < y1 * w; ++i) {
            if (labels[i] < 0)
                continue;
            neighbours.Each(i, [&](int, int n) {
                if (growable(n))
                    own[darkness[n]].push_back({ n, labels[i] });
            });
        }
    });
    std::array<Queue, 256> buckets;
    for (int level = 0; level < 256; ++level) {
        for (std::array<Queue, 256>& own : queued)
            buckets[level].insert(buckets[level].end(), own[level].begin(), own[level].end());
    }
    queued.clear();
    for (int level = 0; level < 256; ++level) {
        auto& bucket = buckets[level];
        while (!bucket.empty()) {
            // Named members, not a structured binding: the lambda below captures them.
            const int p = bucket.back().first;
            const int segment = bucket.back().second;
            bucket.pop_back();
            if (labels[p] != Barrier)
                continue;
            labels[p] = segment;
            neighbours.Each(p, [&](int, int n) {
                if (growable(n))
                    buckets[std::max<int>(level, darkness[n])].push_back({ n, segment });
            });
        }
    }
}

std::vector<std::uint8_t> DarknessOn(const Image& image, Workers& workers)
{
    const int channels = Platform::Image::ChannelCount(image.Format);
    const int w = image.Width;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * image.Height);
    Bands(workers, image.Height, w).Run([&](int, int y0, int y1) {
        for (std::size_t i = static_cast<std::size_t>(y0) * w; i < static_cast<std::size_t>(y1) * w; ++i) {
            const std::uint8_t* px = &image.Pixels[i * channels];
            int luma = px[0];
            int alpha = 255;
            if (image.Format == PixelFormat::Rgb8 || image.Format == PixelFormat::Rgba8)
                luma = (77 * px[0] + 150 * px[1] + 29 * px[2] + 128) >> 8;
            if (image.Format == PixelFormat::GrayAlpha8)
                alpha = px[1];
            if (image.Format == PixelFormat::Rgba8)
                alpha = px[3];
            out[i] = static_cast<std::uint8_t>(((255 - luma) * alpha + 127) / 255);
        }
    });
    return out;
}

// The two images a segmentation gives, zeroed on a thread of their own while the regions are worked
// out: a vector zeroes its memory on the thread that makes it, and fresh memory costs a page fault
// every 4 KB.
class OutputImages {
public:
    explicit OutputImages(const Grid& grid)
        : _making([this, grid] {
            try {
                _segments
                    = { grid.Width, grid.Height, PixelFormat::Rgb8, std::vector<std::uint8_t>(grid.Count() * 3u) };
                _outlines
                    = { grid.Width, grid.Height, PixelFormat::Rgba8, std::vector<std::uint8_t>(grid.Count() * 4u, 0) };
            } catch (...) {
                _failure = std::current_exception();
            }
        })
    {
    }

    // Waits for the images: the segment map (Rgb8) and the outlines (Rgba8, transparent black).
    std::pair<Image, Image> Take()
    {
        _making.join();
        if (_failure)
            std::rethrow_exception(_failure);
        return { std::move(_segments), std::move(_outlines) };
    }

private:
    Image _segments;
    Image _outlines;
    std::exception_ptr _failure;
    std::jthread _making; // last: it starts once the images above exist
};

void EncodeSegments(const Grid& grid, const Buffer<int>& labels, int segmentCount, Workers& workers, Image& out)
{
    struct Box {
        int MinX = 1 << 30, MinY = 1 << 30, MaxX = -1, MaxY = -1;
    };
    // A box list a band: no more bands than workers.
    const Bands bands(workers, grid.Height, grid.Width, workers.Count());
    std::vector<std::vector<Box>> bandBoxes(bands.Count());
    bands.Run([&](int band, int y0, int y1) {
        std::vector<Box>& boxes = bandBoxes[band];
        boxes.resize(segmentCount);
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < grid.Width; ++x) {
                const int s = labels[y * grid.Width + x];
                if (s < 0)
                    continue;
                Box& b = boxes[s];
                b.MinX = std::min(b.MinX, x);
                b.MaxX = std::max(b.MaxX, x);
                b.MinY = std::min(b.MinY, y);
                b.MaxY = std::max(b.MaxY, y);
            }
        }
    });
    // Size: the longer side of the segment's bounding box as a fraction of the picture's longer side,
    // the distance over which a gradient runs from its main to its second colour.
    const double side = std::max(grid.Width, grid.Height);
    std::vector<std::uint8_t> sizeOf(segmentCount);
    for (int s = 0; s < segmentCount; ++s) {
        Box box;
        for (const std::vector<Box>& boxes : bandBoxes) {
            box.MinX = std::min(box.MinX, boxes[s].MinX);
            box.MaxX = std::max(box.MaxX, boxes[s].MaxX);
            box.MinY = std::min(box.MinY, boxes[s].MinY);
            box.MaxY = std::max(box.MaxY, boxes[s].MaxY);
        }
        const int extent = std::max(box.MaxX - box.MinX, box.MaxY - box.MinY) + 1;
        sizeOf[s] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(extent / side * 255.0 + 0.5), 1, 255));
    }
    bands.Run([&](int, int y0, int y1) {
        for (int i = y0 * grid.Width; i < y1 * grid.Width; ++i) {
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
    });
}

void EncodeOutlines(const Grid& grid, const std::vector<std::uint8_t>& darkness, Workers& workers, Image& out)
{
    // A faint floor keeps compression noise of a JPEG source out of the line layer.
    constexpr int NoiseFloor = 6;
    Bands(workers, grid.Height, grid.Width).Run([&](int, int y0, int y1) {
        for (int i = y0 * grid.Width; i < y1 * grid.Width; ++i)
            out.Pixels[i * 4u + 3] = darkness[i] <= NoiseFloor ? 0 : darkness[i];
    });
}

} // namespace

std::vector<std::uint8_t> Darkness(const Image& image)
{
    Workers one(Cores::One);
    return DarknessOn(image, one);
}

Expected<SegmentResult> Segment(const Image& lineArt, const SegmentOptions& options)
{
    const std::size_t expected = lineArt.RowBytes() * static_cast<std::size_t>(std::max(lineArt.Height, 0));
    if (lineArt.IsEmpty() || lineArt.Pixels.size() != expected)
        return Fail(Error::Kind::Invalid, "the line art has no pixels or a wrong pixel count");
    const Grid grid { lineArt.Width, lineArt.Height };
    OutputImages images(grid);
    Workers workers(options.Spread, grid.Count() / Bands::MinPixels);
    std::vector<std::uint8_t> darkness = DarknessOn(lineArt, workers);
    Scratch scratch;
    Regions regions = MergeSmallRegions(grid, darkness, options, workers, scratch);
    const Expected<int> kept = KeepLargeRegions(grid, options, workers, regions);
    if (!kept)
        return Platform::Core::Unexpected<Error> { kept.GetError() };
    Buffer<int>& labels = regions.Labels;
    GrowIntoLines(grid, darkness, options, workers, labels);
    const int dropped = static_cast<int>(regions.Sizes.size()) - *kept;
    // What is left too small to tap reads as part of the line, not as a white speck.
    if (dropped > 0) {
        Bands(workers, grid.Height, grid.Width).Run([&](int, int y0, int y1) {
            for (int i = y0 * grid.Width; i < y1 * grid.Width; ++i) {
                if (labels[i] == Barrier && darkness[i] < options.BarrierDarkness)
                    darkness[i] = 255;
            }
        });
    }
    auto [segments, outlines] = images.Take();
    EncodeSegments(grid, labels, *kept, workers, segments);
    EncodeOutlines(grid, darkness, workers, outlines);
    return SegmentResult { std::move(segments), std::move(outlines), *kept, dropped };
}

Image SmallPreview(const Image& lineArt, int maxSide)
{
    const std::vector<std::uint8_t> darkness = Darkness(lineArt);
    const double scale = std::min(1.0, static_cast<double>(maxSide) / std::max(lineArt.Width, lineArt.Height));
    const int w = std::max(1, static_cast<int>(lineArt.Width * scale + 0.5));
    const int h = std::max(1, static_cast<int>(lineArt.Height * scale + 0.5));
    Image out { w, h, PixelFormat::Rgb8, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3u) };
    for (int y = 0; y < h; ++y) {
        const int y0 = y * lineArt.Height / h, y1 = std::max(y0 + 1, (y + 1) * lineArt.Height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * lineArt.Width / w, x1 = std::max(x0 + 1, (x + 1) * lineArt.Width / w);
            long sum = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    sum += darkness[static_cast<std::size_t>(sy) * lineArt.Width + sx];
            const auto gray = static_cast<std::uint8_t>(255 - sum / ((y1 - y0) * (x1 - x0)));
            std::uint8_t* px = &out.Pixels[(static_cast<std::size_t>(y) * w + x) * 3u];
            px[0] = px[1] = px[2] = gray;
        }
    }
    return out;
}

} // namespace Tools::Pipeline
