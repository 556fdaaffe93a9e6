/*
 * Checks that line art is repeatable and usable as catalogue input. Draw renders a design on a
 * fresh canvas with a freshly seeded generator, so equal arguments must give equal pixels. The
 * other tests cover names, the generator's first number and the soft edges of strokes.
 */
#include "linegen/Design.h"

#include <gtest/gtest.h>
#include <set>

using namespace Tools::LineGen;

namespace {

std::vector<std::uint8_t> Draw(const Design& design, std::uint64_t seed, int size)
{
    Canvas canvas(size);
    Random random(seed);
    design.Draw(canvas, random);
    return canvas.ToImage().Pixels;
}

} // namespace

TEST(LineGen, SameSeedDrawsTheSamePicture)
{
    for (const Design& design : AllDesigns())
        EXPECT_EQ(Draw(design, 7, 96), Draw(design, 7, 96)) << design.Name;
}

TEST(LineGen, DesignsHaveUniqueNamesAndPathSafeCategories)
{
    std::set<std::string> names, categories;
    for (const Design& design : AllDesigns()) {
        EXPECT_TRUE(names.insert(design.Name).second) << design.Name;
        // Dots are barred along with slashes, so a category such as "../x" cannot lead out of a
        // folder.
        EXPECT_EQ(design.Category.find_first_of("/\\."), std::string::npos) << design.Category;
        EXPECT_EQ(design.Name.find_first_of("/\\ "), std::string::npos) << design.Name;
        categories.insert(design.Category);
    }
    EXPECT_GE(categories.size(), 6u);
}

TEST(LineGen, RandomSequenceIsFixedForASeed)
{
    // The shipped pictures are regenerated from their seeds: the sequence must never change.
    Random random(1);
    EXPECT_EQ(random.Next(), 0x910A2DEC89025CC1ull);
    Random other(2);
    EXPECT_NE(other.Next(), 0x910A2DEC89025CC1ull);
}

TEST(LineGen, StrokesAreAntiAliased)
{
    Canvas canvas(64);
    canvas.SetWidth(3.0 / 64);
    // The slight slope makes the edges cross pixels at varying depths, which gives many grey
    // levels.
    canvas.Line({ 0.1, 0.5 }, { 0.9, 0.53 });
    const auto pixels = canvas.ToImage().Pixels;
    std::set<int> levels(pixels.begin(), pixels.end());
    EXPECT_TRUE(levels.contains(0));
    EXPECT_TRUE(levels.contains(255));
    EXPECT_GT(levels.size(), 4u); // partial coverage between ink and paper
}
