/*
 * Reads a segment map back into per-pixel keys and measures each segment's size and deepest point.
 * MeasureSegments marks the pixels where the key changes, asks DistanceToMask how far every pixel
 * lies from them, and gathers the results by key.
 */
#include "pipeline/SegmentMap.h"

#include "pipeline/Distance.h"

namespace Tools::Pipeline {

std::vector<int> SegmentKeys(const Platform::Image::Image& segments)
{
    const int channels = Platform::Image::ChannelCount(segments.Format);
    const std::size_t count = static_cast<std::size_t>(segments.Width) * segments.Height;
    std::vector<int> keys(count, UncolourableKey);
    // With too few channels or a short buffer, every pixel stays uncolourable and no segment is
    // found.
    if (channels < 3 || segments.Pixels.size() < count * channels)
        return keys;
    for (std::size_t i = 0; i < count; ++i)
        keys[i] = segments.Pixels[i * channels] + 256 * segments.Pixels[i * channels + 1];
    return keys;
}

std::vector<SegmentStats> MeasureSegments(const Platform::Image::Image& segments, Cores cores)
{
    const int w = segments.Width, h = segments.Height;
    const std::vector<int> keys = SegmentKeys(segments);
    std::vector<std::uint8_t> edge(keys.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = keys[i];
            // Marks the segment's own outermost pixels, so a strip 3 pixels wide between lines has
            // an interior radius of 1.
            if (k == UncolourableKey || (x > 0 && keys[i - 1] != k) || (x + 1 < w && keys[i + 1] != k)
                || (y > 0 && keys[i - w] != k) || (y + 1 < h && keys[i + w] != k))
                edge[i] = 1;
        }
    }
    const std::vector<float> distance = DistanceToMask(w, h, edge, cores);
    // Keys run from 0 to 65534 here, since 65535 is skipped below.
    std::vector<SegmentStats> byKey(UncolourableKey);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == UncolourableKey)
            continue;
        SegmentStats& s = byKey[keys[i]];
        s.Key = keys[i];
        ++s.Pixels;
        // The first pixel counts even at distance 0; otherwise a one-pixel segment would keep its
        // deepest point at (0, 0). Ties keep the earlier pixel.
        if (s.Pixels == 1 || distance[i] > s.InteriorRadius) {
            s.InteriorRadius = distance[i];
            s.DeepestX = static_cast<int>(i % w);
            s.DeepestY = static_cast<int>(i / w);
        }
    }
    std::vector<SegmentStats> out;
    for (const SegmentStats& stats : byKey) {
        if (stats.Pixels > 0)
            out.push_back(stats);
    }
    return out;
}

} // namespace Tools::Pipeline
