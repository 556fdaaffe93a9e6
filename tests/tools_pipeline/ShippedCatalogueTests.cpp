// The shipped catalogue as a person colours it: a tap well inside any large region fills that region
// and nothing beyond its lines.
#include "content/model/api/CatalogueDocuments.h"
#include "pipeline/SegmentMap.h"
#include "platform/image/Codec.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Platform::Image::Image;
using Tools::Pipeline::SegmentStats;

namespace {

constexpr int TappedRegions = 5;
// Outline pixels this dark stop a fill: the segmenter's own barrier.
constexpr int LineAlpha = 80;

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps image bytes unchanged. A file that cannot be opened gives an empty string
    // and no error, so callers have to judge the content.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::optional<Image> Load(const fs::path& path)
{
    const std::string bytes = ReadText(path);
    auto image = Platform::Image::DecodeImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!image)
        return std::nullopt;
    return std::move(*image);
}

// Every pixel a person sees as the tapped area: light pixels reached from the tap without crossing
// a line.
std::vector<std::uint8_t> VisibleArea(const Image& outlines, int tapX, int tapY)
{
    const int w = outlines.Width, h = outlines.Height;
    std::vector<std::uint8_t> seen(std::size_t(w) * h, 0);
    auto light = [&](std::size_t i) { return outlines.Pixels[i * 4 + 3] < LineAlpha; };
    // The tapped pixel goes in without a test for light, so the caller must check first that it
    // does not lie on a line. Pixels are marked when pushed and not when popped, so each enters
    // the stack at most once.
    std::vector<std::size_t> stack { std::size_t(tapY) * w + tapX };
    seen[stack.back()] = 1;
    while (!stack.empty()) {
        const std::size_t p = stack.back();
        stack.pop_back();
        const int x = int(p % w);
        // These indices are worked out before they are known to be valid: at p = 0, p - 1 wraps to
        // a huge unsigned number, and elsewhere on the left edge it is the last pixel of the row
        // above. The condition below therefore has to test inside first.
        const std::size_t next[4] = { p - 1, p + 1, p - w, p + w };
        const bool inside[4] = { x > 0, x + 1 < w, p >= std::size_t(w), p + w < seen.size() };
        for (int k = 0; k < 4; ++k) {
            if (inside[k] && !seen[next[k]] && light(next[k])) {
                seen[next[k]] = 1;
                stack.push_back(next[k]);
            }
        }
    }
    return seen;
}

// Problems of one picture, empty when each tap fills exactly its region.
std::vector<std::string> TapLargestRegions(int id, const fs::path& assets)
{
    const std::string name = "picture " + std::to_string(id);
    const auto segments = Load(assets / "PictureImages" / "Segments" / ("image_" + std::to_string(id) + ".png"));
    const auto outlines
        = Load(assets / "PictureImages" / "Outlines" / ("image_" + std::to_string(id) + "_outlines.png"));
    // Equal sizes let one index address both pictures, and the outlines need four bytes a pixel
    // because alpha is read at i * 4 + 3.
    if (!segments || !outlines || segments->Width != outlines->Width || segments->Height != outlines->Height
        || outlines->Format != Platform::Image::PixelFormat::Rgba8)
        return { name + ": unreadable or mismatched textures" };
    const std::vector<int> keys = Tools::Pipeline::SegmentKeys(*segments);
    // One core is enough per picture, since the caller already works on several pictures at once.
    std::vector<SegmentStats> stats = Tools::Pipeline::MeasureSegments(*segments, Tools::Pipeline::Cores::One);
    std::ranges::sort(stats, std::greater {}, &SegmentStats::Pixels);
    stats.resize(std::min<std::size_t>(stats.size(), TappedRegions));
    std::vector<std::string> problems;
    for (const SegmentStats& region : stats) {
        const std::string at
            = name + " at (" + std::to_string(region.DeepestX) + ", " + std::to_string(region.DeepestY) + ")";
        const std::size_t tap = std::size_t(region.DeepestY) * segments->Width + region.DeepestX;
        const int filled = keys[tap];
        if (filled != region.Key || filled == Tools::Pipeline::UncolourableKey) {
            problems.push_back(at + ": the tap does not hit the region");
            continue;
        }
        if (outlines->Pixels[tap * 4 + 3] >= LineAlpha) {
            problems.push_back(at + ": the deepest point lies on a line");
            continue;
        }
        const std::vector<std::uint8_t> area = VisibleArea(*outlines, region.DeepestX, region.DeepestY);
        int missed = 0, spilled = 0;
        // Here area is what a person sees as one patch and keys is what the map would fill. Missed
        // pixels are seen but carry another key; spilled ones carry the key but were not reached.
        // Dark pixels with the key do not count as spilled, because the visible area stops at
        // lines while a region may reach into them.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (area[i] && keys[i] != filled)
                ++missed;
            if (!area[i] && keys[i] == filled && outlines->Pixels[i * 4 + 3] < LineAlpha)
                ++spilled;
        }
        if (missed > 0)
            problems.push_back(at + ": " + std::to_string(missed) + " pixels of the area stay unfilled");
        if (spilled > 0)
            problems.push_back(at + ": the fill spills over " + std::to_string(spilled) + " pixels beyond its lines");
    }
    return problems;
}

} // namespace

TEST(ShippedCatalogue, TapAtTheDeepestPointOfEachLargestRegionFillsExactlyThatRegion)
{
    const fs::path assets = TINTARA_TEST_ASSETS;
    const auto pictures
        = Game::Src::Model::APIModel::ParsePicturesDocument(ReadText(assets / "catalogue" / "pictures.json"));
    ASSERT_TRUE(pictures);
    // An empty catalogue would otherwise pass without a single tap.
    ASSERT_FALSE(pictures->pictures.empty());
    // There is one slot per picture, made before the threads start. Each worker writes only to the
    // slots whose index it drew, so the list needs no lock and must not be resized meanwhile.
    std::vector<std::vector<std::string>> problems(pictures->pictures.size());
    std::atomic<std::size_t> next { 0 };
    std::vector<std::thread> pool;
    // The hardware count may be 0 when it is unknown, so at least one worker is started.
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < problems.size(); i = next++)
                problems[i] = TapLargestRegions(pictures->pictures[i].id, assets);
        });
    for (std::thread& thread : pool)
        thread.join();
    // Failures are reported after the join, from the test's own thread and in picture order.
    for (const auto& list : problems)
        for (const std::string& problem : list)
            ADD_FAILURE() << problem;
}
