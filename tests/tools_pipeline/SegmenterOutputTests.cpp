// The segmenter's output is pinned: the same segment map, outlines and region count on any number
// of threads, as the shipped catalogue files were made. Its parallel parts are checked against plain
// single-threaded references on pictures large enough to be split into several bands.
#include "linegen/Design.h"
#include "pipeline/Distance.h"
#include "pipeline/Files.h"
#include "pipeline/Labels.h"
#include "pipeline/Quality.h"
#include "pipeline/SegmentMap.h"
#include "pipeline/Segmenter.h"
#include "platform/image/Codec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Platform::Image::Image;
using Platform::Image::PixelFormat;
namespace Pipeline = Tools::Pipeline;

namespace {

// The line table is looked up beside this folder through parent_path(), so the path must not end
// in a slash.
const fs::path Assets = TINTARA_TEST_ASSETS;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The generator starts afresh from the seed on each call, so a picture does not depend on those
// drawn before it. An unknown name fails the test and gives an empty image.
Image Drawn(const std::string& name, std::uint64_t seed, int size)
{
    for (const Tools::LineGen::Design& design : Tools::LineGen::AllDesigns()) {
        if (design.Name == name) {
            Tools::LineGen::Canvas canvas(size);
            Tools::LineGen::Random random(seed);
            design.Draw(canvas, random);
            return canvas.ToImage();
        }
    }
    ADD_FAILURE() << "no design " << name;
    return {};
}

// Speckles of every darkness on white, two pixels a cell: many regions below any size rule.
Image Speckles(int w, int h)
{
    Image image { w, h, PixelFormat::Gray8, std::vector<std::uint8_t>(std::size_t(w) * h) };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Halving x and y gives the four pixels of a 2 x 2 cell the same hash. The products
            // wrap in 32-bit unsigned arithmetic, so the pattern is the same on every machine;
            // changing a constant here invalidates the pinned hashes.
            std::uint32_t hash = (std::uint32_t(x / 2) * 73856093u) ^ (std::uint32_t(y / 2) * 19349663u);
            hash *= 2654435761u;
            const std::uint32_t v = hash >> 24;
            // v is 0 to 255. Values below 100, about 39 percent of them, become even greys from 0
            // to 198, and the rest turn white: 99 gives 198, 100 gives 255.
            image.Pixels[std::size_t(y) * w + x] = std::uint8_t(v < 100 ? v * 2 : 255);
        }
    }
    return image;
}

// What `segment --rules assets/catalogue/quality.json` sets for a picture of this side.
Pipeline::SegmentOptions CatalogueOptions(int side)
{
    const auto rules = Pipeline::ParseQualityRules(ReadText(Assets / "catalogue" / "quality.json"));
    EXPECT_TRUE(rules);
    return rules->ForSide(side);
}

// Passing the result of one call as the start of the next hashes two buffers as if they were one,
// so their order matters.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes, std::uint64_t hash = 0xcbf29ce484222325ull)
{
    for (const std::uint8_t b : bytes)
        hash = (hash ^ b) * 0x100000001b3ull;
    return hash;
}

} // namespace

TEST(SegmenterOutput, SmallPicturesKeepTheirSegmentMapsAndOutlinesOnAnyNumberOfThreads)
{
    // Hashes (FNV-1a of the segment map's pixels, then the outlines') of what the segmenter gave
    // when the catalogue was made. The 320-pixel pictures are split into bands when threads run.
    struct Case {
        const char* Name;
        std::function<Image()> Picture;
        std::function<Pipeline::SegmentOptions()> Options;
        int Regions;
        std::uint64_t Hash;
    };
    // The same speckles give 19 regions with the defaults and 8 under the fingertip rule, so the
    // table also shows that the options take effect.
    const std::vector<Case> cases = {
        { "lotus mandala 160, fingertip rule", [] { return Drawn("mandala_lotus", 1, 160); },
            [] { return CatalogueOptions(160); }, 71, 0xab407f09fa813686ull },
        { "ring mandala 320, fingertip rule", [] { return Drawn("ornament_rings", 2, 320); },
            [] { return CatalogueOptions(320); }, 216, 0x190a1c0aa29c633cull },
        { "speckles 320x240, defaults", [] { return Speckles(320, 240); }, [] { return Pipeline::SegmentOptions {}; },
            19, 0xd90fab2eac43a5f8ull },
        { "speckles 320x240, fingertip rule", [] { return Speckles(320, 240); }, [] { return CatalogueOptions(320); },
            8, 0x1d0698fa7c7718b1ull },
    };
    for (const Case& c : cases) {
        const Image picture = c.Picture();
        // Both settings are held to the same count and hash, so a result that depends on how the
        // work is split fails here.
        for (const Pipeline::Cores cores : { Pipeline::Cores::One, Pipeline::Cores::All }) {
            Pipeline::SegmentOptions options = c.Options();
            options.Spread = cores;
            const auto result = Pipeline::Segment(picture, options);
            ASSERT_TRUE(result) << c.Name;
            const char* threads = cores == Pipeline::Cores::One ? " on one thread" : " on all cores";
            EXPECT_EQ(result->RegionCount, c.Regions) << c.Name << threads;
            // The inner call runs first, so the segment map comes before the outlines, as in the
            // pinned values.
            EXPECT_EQ(Fnv1a(result->Outlines.Pixels, Fnv1a(result->Segments.Pixels)), c.Hash) << c.Name << threads;
        }
    }
}

TEST(SegmenterOutput, CataloguePicturesMatchTheirShippedFiles)
{
    // The drawn pictures of the catalogue, made again from their rows of linegen.tsv the way
    // build_catalogue.py makes them: one small and one large enough for every band of the machine.
    const std::string table = ReadText(Assets.parent_path() / "tools" / "catalogue" / "linegen.tsv");
    for (const int id : { 1, 44 }) {
        std::istringstream lines(table);
        std::string line, design;
        std::uint64_t seed = 0;
        int size = 0;
        // A row holds id, design, seed and size, parted by tabs. The id is compared as a whole
        // field, so 1 does not match 10 or 44.
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string first;
            std::getline(fields, first, '\t');
            if (first == std::to_string(id)) {
                std::string seedText, sizeText;
                std::getline(fields, design, '\t');
                std::getline(fields, seedText, '\t');
                std::getline(fields, sizeText, '\t');
                seed = std::stoull(seedText);
                size = std::stoi(sizeText);
            }
        }
        // size stays 0 when no row has the id, which stops the test before it draws anything.
        ASSERT_GT(size, 0) << "picture " << id << " is not in linegen.tsv";
        const auto result = Pipeline::Segment(Drawn(design, seed, size), CatalogueOptions(size));
        ASSERT_TRUE(result) << id;
        const std::string stem = "image_" + std::to_string(id);
        const auto segmentsBytes = Pipeline::ReadBytes(Assets / "PictureImages" / "Segments" / (stem + ".png"));
        const auto outlinesBytes
            = Pipeline::ReadBytes(Assets / "PictureImages" / "Outlines" / (stem + "_outlines.png"));
        ASSERT_TRUE(segmentsBytes && outlinesBytes) << id;
        const auto segments = Platform::Image::DecodeImage(*segmentsBytes);
        const auto outlines = Platform::Image::DecodeImage(*outlinesBytes);
        ASSERT_TRUE(segments && outlines) << id;
        // Decoded pixels are compared, not file bytes, so a change in PNG compression alone does
        // not matter. The plain == keeps pixel values out of the failure message.
        EXPECT_TRUE(segments->Pixels == result->Segments.Pixels) << "picture " << id << ": the segment map differs";
        EXPECT_TRUE(outlines->Pixels == result->Outlines.Pixels) << "picture " << id << ": the outlines differ";
        std::set<int> keys;
        for (std::size_t i = 0; i + 2 < segments->Pixels.size(); i += 3)
            keys.insert(segments->Pixels[i] + 256 * segments->Pixels[i + 1]);
        // Pixels with this key belong to no region, so it must not be counted.
        keys.erase(Pipeline::UncolourableKey);
        EXPECT_EQ(result->RegionCount, int(keys.size())) << id;
    }
}

TEST(SegmenterParts, DistanceToMaskIsExactlyTheNearestMaskPixel)
{
    struct Case {
        const char* Name;
        // With 32768 pixels or more to a band, 400 x 300 = 120000 pixels make three bands at most,
        // while 257 x 255 = 65535 is one pixel short of two.
        int Width, Height, MaskPixels;
    };
    // Several bands of rows (each band holds 32768 pixels or more), single rows and columns, an
    // empty mask.
    const std::vector<Case> cases = {
        { "sparse, several bands", 400, 300, 40 },
        { "dense, several bands", 300, 400, 3000 },
        { "one pixel", 257, 255, 1 },
        { "one row", 5000, 1, 7 },
        { "one column", 1, 5000, 7 },
        { "empty", 300, 200, 0 },
    };
    // One generator serves all cases in turn, so adding or reordering cases changes the masks of
    // those that follow.
    std::mt19937 random(5);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> mask(std::size_t(c.Width) * c.Height, 0);
        std::vector<std::pair<int, int>> points;
        // The same pixel can be drawn twice. The mask then has fewer pixels than asked for, and
        // the repeated point does not alter the minimum.
        for (int k = 0; k < c.MaskPixels; ++k) {
            const int x = int(random() % c.Width), y = int(random() % c.Height);
            mask[std::size_t(y) * c.Width + x] = 1;
            points.push_back({ x, y });
        }
        const std::vector<float> distance = Pipeline::DistanceToMask(c.Width, c.Height, mask);
        int wrong = 0;
        for (int y = 0; y < c.Height; ++y) {
            for (int x = 0; x < c.Width; ++x) {
                std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
                // The reference tries every mask point for every pixel, keeping squared distances
                // as whole numbers. Its cost is the pixel count times the point count, which
                // limits how dense a large case can be.
                for (const auto& [px, py] : points)
                    nearest = std::min<std::int64_t>(
                        nearest, std::int64_t(px - x) * (px - x) + std::int64_t(py - y) * (py - y));
                // With no points nearest would still be the largest integer, so an empty mask is
                // expected to give UnreachableDistance everywhere. The comparison below is exact,
                // with no tolerance.
                const float expected = points.empty() ? Pipeline::UnreachableDistance : std::sqrt(float(nearest));
                wrong += distance[std::size_t(y) * c.Width + x] == expected ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << c.Name;
    }
}

TEST(SegmenterParts, RegionsAreNumberedInScanOrderAcrossBands)
{
    // Random walls on a picture of several bands; a plain flood fill from each first pixel in scan
    // order numbers the regions the way the segment map's indices follow.
    const Pipeline::Detail::Grid grid { 420, 330 };
    std::mt19937 random(11);
    std::vector<std::uint8_t> darkness(grid.Count());
    // About 45 percent of the pixels become walls at 255. The rest get 0 to 79, all below the
    // limit of 80 used in the fill and passed to LabelRegions, so the three places must change
    // together.
    for (std::uint8_t& d : darkness)
        d = random() % 100 < 45 ? 255 : std::uint8_t(random() % 80);
    constexpr int Unlabelled = -1;
    const Pipeline::Detail::Neighbours neighbours(grid);
    std::vector<int> expected(grid.Count(), Unlabelled);
    std::vector<int> expectedSizes;
    for (int seed = 0; seed < grid.Count(); ++seed) {
        // The first open pixel without a region, in scan order, starts the next one. Regions are
        // thus numbered by their earliest pixel, whatever shape they have further down.
        if (darkness[seed] >= 80 || expected[seed] != Unlabelled)
            continue;
        const int region = int(expectedSizes.size());
        expectedSizes.push_back(0);
        std::vector<int> stack { seed };
        expected[seed] = region;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++expectedSizes.back();
            neighbours.Each(p, [&](int, int n) {
                if (darkness[n] < 80 && expected[n] == Unlabelled) {
                    // A pixel is marked when it is pushed, not when it is popped, so it enters the
                    // stack once and counts once towards the size.
                    expected[n] = region;
                    stack.push_back(n);
                }
            });
        }
    }
    // Every open pixel has been reached by now, so those still unlabelled are the walls.
    for (int& label : expected)
        label = label == Unlabelled ? Pipeline::Detail::Barrier : label;
    for (const Pipeline::Cores cores : { Pipeline::Cores::One, Pipeline::Cores::All }) {
        Pipeline::Detail::Workers workers(cores);
        Pipeline::Detail::Buffer<int> labels;
        const std::vector<int> sizes = Pipeline::Detail::LabelRegions(grid, darkness, 80, labels, workers);
        // Entry k is the size of region k, so regions numbered in another order fail here unless
        // their sizes happen to agree. The labels below settle that case.
        EXPECT_EQ(sizes, expectedSizes);
        // Given both ends of both ranges, std::equal also fails when the lengths differ.
        EXPECT_TRUE(std::equal(labels.begin(), labels.end(), expected.begin(), expected.end()));
    }
}

TEST(SegmenterParts, WorkersPassOnAFailureAfterAllHaveFinished)
{
    Pipeline::Detail::Workers workers(Pipeline::Cores::All);
    std::vector<int> done(workers.Count(), 0);
    EXPECT_THROW(workers.Run(workers.Count(),
                     [&](int k) {
                         // Each job writes only its own element, so the threads need no lock. The
                         // mark is set before the throw, so the failing job counts as run too.
                         done[k] = 1;
                         if (k + 1 == workers.Count())
                             throw std::runtime_error("no memory");
                     }),
        std::runtime_error);
    // All jobs must have finished by the time Run throws. Otherwise some could still be using done
    // after this function has moved on.
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), workers.Count());
    // And they still work.
    std::fill(done.begin(), done.end(), 0);
    // The earlier exception must not come back in this second run, nor may any worker have been
    // lost to it.
    workers.Run(workers.Count(), [&](int k) { done[k] = 1; });
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), workers.Count());
}
