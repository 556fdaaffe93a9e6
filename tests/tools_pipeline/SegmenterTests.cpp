/*
 * Paints small gray pictures in memory, hands them to Segment and checks the segment map and the
 * outlines it returns. Each map pixel is three bytes, a two-byte region index and a size, and the
 * pair 255, 255 marks a pixel that belongs to no region. In the outlines, alpha carries the
 * darkness of the line. The expected counts follow from the painted geometry, so moving a line or
 * resizing a canvas means working them out again.
 */
#include "pipeline/Segmenter.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

using Platform::Image::Image;
using Platform::Image::PixelFormat;
using Tools::Pipeline::Segment;
using Tools::Pipeline::SegmentOptions;

namespace {

// A white gray image on which tests paint darkness values.
struct Canvas {
    Image Picture;
    Canvas(int w, int h)
        : Picture { w, h, PixelFormat::Gray8, std::vector<std::uint8_t>(std::size_t(w) * h, 255) }
    {
    }
    void Dark(int x, int y, int darkness)
    {
        // Darkness runs opposite to gray: 0 leaves white at 255, 100 gives 155 and 255 gives
        // black. Coordinates are not checked, so callers must stay inside the picture.
        Picture.Pixels[std::size_t(y) * Picture.Width + x] = std::uint8_t(255 - darkness);
    }
    void Column(int x, int darkness)
    {
        for (int y = 0; y < Picture.Height; ++y)
            Dark(x, y, darkness);
    }
    void Row(int y, int darkness)
    {
        for (int x = 0; x < Picture.Width; ++x)
            Dark(x, y, darkness);
    }
};

using Pair = std::pair<int, int>;

Pair PairAt(const Image& segments, int x, int y)
{
    const std::uint8_t* px = &segments.Pixels[(std::size_t(y) * segments.Width + x) * 3];
    return { px[0], px[1] };
}

int SizeAt(const Image& segments, int x, int y)
{
    return segments.Pixels[(std::size_t(y) * segments.Width + x) * 3 + 2];
}

const Pair NotColourable { 255, 255 };

SegmentOptions AnySize()
{
    SegmentOptions options;
    options.MinRegionPixels = 1;
    return options;
}

} // namespace

TEST(Segmenter, OnePixelLineSplitsTwoRegionsAndStaysUncolourable)
{
    Canvas canvas(21, 9);
    canvas.Column(10, 255);
    const auto result = Segment(canvas.Picture, AnySize());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->RegionCount, 2);
    EXPECT_NE(PairAt(result->Segments, 0, 0), PairAt(result->Segments, 20, 8));
    EXPECT_EQ(PairAt(result->Segments, 0, 0), PairAt(result->Segments, 9, 8));
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(PairAt(result->Segments, 10, y), NotColourable);
}

// The line pixels touch only at their corners. A fill that could step diagonally would slip
// through, say from (1, 0) to (0, 1), and leave one region instead of two.
TEST(Segmenter, DiagonalOnePixelLineDoesNotLeak)
{
    Canvas canvas(16, 16);
    for (int i = 0; i < 16; ++i)
        canvas.Dark(i, i, 255);
    const auto result = Segment(canvas.Picture, AnySize());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->RegionCount, 2);
    EXPECT_NE(PairAt(result->Segments, 15, 0), PairAt(result->Segments, 0, 15));
}

TEST(Segmenter, AntiAliasedRimsJoinTheirSideWhileTheCoreStays)
{
    struct Case {
        const char* Name;
        std::vector<int> Line;
        std::vector<Pair> Expect;
    };
    // Line columns start at x = 8; expectations per column: L = left region, R = right region,
    // E = either side (the ridge where both meet).
    const Pair L { -1, 0 }, R { -2, 0 }, E { -3, 0 };
    // L, R and E hold negative numbers, which no byte pair read from a map can equal. In the first
    // case columns 8 and 9 go left, the two 255 columns stay uncolourable, and 12 and 13 go right.
    // In the second no column stays uncolourable, and the peak of 180 may fall to either side.
    const std::vector<Case> cases = {
        { "thick line with soft rims", { 40, 120, 255, 255, 200, 90 }, { L, L, NotColourable, NotColourable, R, R } },
        { "thin line without a core", { 100, 180, 140 }, { L, E, R } },
    };
    for (const Case& c : cases) {
        Canvas canvas(24, 6);
        for (std::size_t k = 0; k < c.Line.size(); ++k)
            canvas.Column(8 + int(k), c.Line[k]);
        const auto result = Segment(canvas.Picture, AnySize());
        ASSERT_TRUE(result) << c.Name;
        EXPECT_EQ(result->RegionCount, 2) << c.Name;
        const Pair left = PairAt(result->Segments, 0, 3), right = PairAt(result->Segments, 23, 3);
        for (std::size_t k = 0; k < c.Expect.size(); ++k) {
            for (int y = 0; y < 6; ++y) {
                const Pair got = PairAt(result->Segments, 8 + int(k), y);
                if (c.Expect[k] == E)
                    EXPECT_TRUE(got == left || got == right) << c.Name << " column " << k;
                else
                    EXPECT_EQ(got,
                        c.Expect[k] == L       ? left
                            : c.Expect[k] == R ? right
                                               : c.Expect[k])
                        << c.Name << " column " << k;
            }
        }
    }
}

TEST(Segmenter, MinRegionLeavesTinyRegionsUncolourable)
{
    // A 3 x 3 room (9 pixels) boxed in by lines, inside a large open area.
    Canvas canvas(20, 20);
    for (int i = 4; i <= 8; ++i) {
        canvas.Dark(i, 4, 255);
        canvas.Dark(i, 8, 255);
        canvas.Dark(4, i, 255);
        canvas.Dark(8, i, 255);
    }
    // The room has exactly 9 pixels, so the threshold is tried on both sides: at 9 the room still
    // counts, at 10 it is dropped and only the open area remains.
    struct Case {
        int MinRegion;
        int Regions;
        bool RoomColourable;
    };
    for (const Case& c : { Case { 1, 2, true }, Case { 9, 2, true }, Case { 10, 1, false } }) {
        SegmentOptions options;
        options.MinRegionPixels = c.MinRegion;
        const auto result = Segment(canvas.Picture, options);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->RegionCount, c.Regions) << c.MinRegion;
        EXPECT_EQ(PairAt(result->Segments, 6, 6) != NotColourable, c.RoomColourable) << c.MinRegion;
        EXPECT_NE(PairAt(result->Segments, 0, 0), NotColourable);
    }
}

TEST(Segmenter, ManyRegionsGetDistinctPairsAndPositiveSizes)
{
    // 40 x 20 cells of 2 x 2 pixels between one-pixel lines: 800 regions, more than one byte of index.
    Canvas canvas(121, 61);
    // Lines fall on every third column from 0 to 120 and every third row from 0 to 60, so the
    // cells at the picture edge are closed too.
    for (int x = 0; x < 121; x += 3)
        canvas.Column(x, 255);
    for (int y = 0; y < 61; y += 3)
        canvas.Row(y, 255);
    const auto result = Segment(canvas.Picture, AnySize());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->RegionCount, 800);
    std::set<Pair> seen;
    for (int y = 1; y < 61; y += 3) {
        for (int x = 1; x < 121; x += 3) {
            const Pair pair = PairAt(result->Segments, x, y);
            EXPECT_NE(pair, NotColourable);
            EXPECT_EQ(PairAt(result->Segments, x + 1, y + 1), pair);
            EXPECT_GE(SizeAt(result->Segments, x, y), 1);
            seen.insert(pair);
        }
    }
    EXPECT_EQ(seen.size(), 800u);
}

TEST(Segmenter, SizeIsTheLongerExtentInPictureUnits)
{
    Canvas canvas(100, 100);
    // The two lines cut the picture into four. The top left part is 80 wide and 49 tall, so its
    // width counts: 80 / 100 x 255 = 204. The bottom right part is 19 wide and 50 tall, so its
    // height counts: 127.5, rounded up to 128.
    canvas.Row(49, 255);
    canvas.Column(80, 255);
    const auto result = Segment(canvas.Picture, AnySize());
    ASSERT_TRUE(result);
    EXPECT_EQ(SizeAt(result->Segments, 0, 0), 204); // 80 of 100 wide
    EXPECT_EQ(SizeAt(result->Segments, 90, 90), 128); // 50 of 100 tall
}

TEST(Segmenter, SegmentMapHoldsAtMost65535Regions)
{
    // Isolated single pixels on a dark ground: one region per pixel of the (even, even) lattice.
    struct Case {
        int DarkenedCells;
        bool Fits;
    };
    // The lattice has 256 x 256 = 65536 light pixels, one region more than the map can hold.
    // Darkening the one at (0, 0) leaves 65535, which just fits.
    for (const Case& c : { Case { 0, false }, Case { 1, true } }) {
        Canvas canvas(512, 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                if (x % 2 || y % 2)
                    canvas.Dark(x, y, 255);
        for (int k = 0; k < c.DarkenedCells; ++k)
            canvas.Dark(2 * k, 0, 255);
        const auto result = Segment(canvas.Picture, AnySize());
        ASSERT_EQ(bool(result), c.Fits);
        if (c.Fits) {
            EXPECT_EQ(result->RegionCount, 65535);
            // Counting from zero, the last of 65535 regions has index 65534, stored low byte
            // first: 254 + 255 x 256. The next index would be 255, 255, the mark for uncolourable
            // pixels.
            EXPECT_EQ(PairAt(result->Segments, 510, 510), (Pair { 254, 255 }));
        } else {
            EXPECT_NE(result.GetError().Message.find("65536"), std::string::npos);
        }
    }
}

TEST(Segmenter, OutlinesKeepAntiAliasingAsAlphaOverWhiteOrTransparentInput)
{
    // The same stroke as gray on white and as black with alpha gives the same lines.
    Image rgba { 3, 1, PixelFormat::Rgba8, { 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 255 } };
    Image gray { 3, 1, PixelFormat::Gray8, { 255, 127, 0 } };
    for (const Image& input : { rgba, gray }) {
        const auto result = Segment(input, AnySize());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Outlines.Format, PixelFormat::Rgba8);
        // Alpha is the last of each four bytes, so 3, 7 and 11 are the three pixels, and gray 127
        // becomes 255 - 127 = 128. Byte 4 is the red of the middle pixel; it stays 0 because
        // softness goes into alpha and not into colour.
        EXPECT_EQ(result->Outlines.Pixels[3], 0);
        EXPECT_EQ(result->Outlines.Pixels[7], 128);
        EXPECT_EQ(result->Outlines.Pixels[11], 255);
        EXPECT_EQ(result->Outlines.Pixels[4], 0);
    }
}

TEST(Segmenter, RejectsImagesWithoutPixels)
{
    EXPECT_FALSE(Segment(Image { 0, 0, PixelFormat::Gray8, {} }, AnySize()));
    EXPECT_FALSE(Segment(Image { 4, 4, PixelFormat::Rgb8, std::vector<std::uint8_t>(10) }, AnySize()));
}

namespace {

// Darkness of a pixel of the outlines (alpha).
int OutlineAt(const Tools::Pipeline::SegmentResult& result, int x, int y)
{
    return result.Outlines.Pixels[(std::size_t(y) * result.Outlines.Width + x) * 4 + 3];
}

// The pixel threshold is 1 here, so the interior radius and not the pixel count decides which
// regions are too narrow to stay as they are.
SegmentOptions FingertipOf(double radius)
{
    SegmentOptions options;
    options.MinRegionPixels = 1;
    options.MinInteriorRadius = radius;
    options.LineReach = 3;
    return options;
}

} // namespace

TEST(Segmenter, SliverBetweenTwoShapesJoinsTheLongerNeighbourAndLosesItsLine)
{
    // A 3-pixel sliver (x 21..23, rows 0..29) between a wide band on its left and two rooms on its
    // right, each room half as tall: the band shares the longest border with it.
    Canvas canvas(60, 40);
    for (int y = 0; y < 40; ++y)
        canvas.Dark(20, y, 255);
    for (int y = 0; y <= 30; ++y)
        canvas.Dark(24, y, 255);
    for (int x = 21; x < 60; ++x)
        canvas.Dark(x, 30, 255);
    for (int x = 24; x < 60; ++x)
        canvas.Dark(x, 15, 255);
    // The sliver meets the band along 30 rows, the two rooms along 15 and 14 rows, and the part
    // below along 3 columns, so the band wins.
    const auto result = Segment(canvas.Picture, FingertipOf(4));
    ASSERT_TRUE(result);
    const Pair sliver = PairAt(result->Segments, 22, 10);
    EXPECT_NE(sliver, NotColourable) << "the sliver stays colourable";
    EXPECT_EQ(sliver, PairAt(result->Segments, 10, 10)) << "it joins the wide band beside it";
    EXPECT_EQ(OutlineAt(*result, 20, 10), 0) << "the line between the two is erased";
    EXPECT_GT(OutlineAt(*result, 24, 5), 200) << "the lines to the other regions stay";
    EXPECT_GT(OutlineAt(*result, 22, 30), 200);
    // Column 20 also separates the band from the part below row 30. That stretch has to survive
    // although the stretch beside the sliver is erased.
    EXPECT_GT(OutlineAt(*result, 20, 36), 200);
    EXPECT_NE(PairAt(result->Segments, 40, 10), sliver);
    EXPECT_EQ(result->DroppedRegions, 0);
}

TEST(Segmenter, TinyEnclosedRoomBecomesInkAndLargeRoomsStay)
{
    struct Case {
        int Side; // inner side of the square room
        bool Ink;
    };
    for (const Case c : { Case { 3, true }, Case { 14, false } }) {
        Canvas canvas(40, 40);
        // The walls lie outside the inner side: for 3 they are at 10 and 14 with the centre at 12,
        // for 14 they are at 10 and 25 with the centre at 17.
        const int from = 10, to = 10 + c.Side + 1;
        for (int i = from; i <= to; ++i) {
            canvas.Dark(i, from, 255);
            canvas.Dark(i, to, 255);
            canvas.Dark(from, i, 255);
            canvas.Dark(to, i, 255);
        }
        const auto result = Segment(canvas.Picture, FingertipOf(3));
        ASSERT_TRUE(result);
        const int mid = (from + to) / 2;
        EXPECT_EQ(PairAt(result->Segments, mid, mid) == NotColourable, c.Ink) << c.Side;
        EXPECT_EQ(OutlineAt(*result, mid, mid) == 255, c.Ink) << c.Side;
        EXPECT_EQ(result->RegionCount, c.Ink ? 1 : 2) << c.Side;
    }
}
