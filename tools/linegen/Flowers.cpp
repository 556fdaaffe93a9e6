// Flowers: single blooms with stems and leaves, a bouquet, a pot and a meadow.
#include "linegen/Design.h"

#include <numbers>

namespace Tools::LineGen {

namespace {

constexpr double Pi = std::numbers::pi;

// The control point sits level with the middle and is moved sideways by lean, so the curve itself
// bends by half of that: 0.04 moves the middle by 0.02.
void Stem(Canvas& c, Point top, Point bottom, double lean)
{
    c.Quad(top, { Lerp(top, bottom, 0.5).X + lean, Lerp(top, bottom, 0.5).Y }, bottom);
}

// The petals start on the rim of the centre disc and end at radius, so callers can begin a stem at
// centre.Y + radius and have it touch the petal tips.
void Bloom(Canvas& c, Point centre, double radius, int petals, double phase)
{
    c.Circle(centre, radius * 0.3);
    Petals(c, centre, radius * 0.3, radius, petals, radius * 0.16, phase);
}

void Daisy(Canvas& c, Random& r)
{
    const Point head { 0.5, 0.33 };
    Bloom(c, head, 0.24, r.Int(10, 13), r.Uniform(0, 1));
    c.Circle(head, 0.035);
    // Starts at 0.33 + 0.24 = 0.57, the lower reach of the bloom; a change to the head or its
    // radius must be carried over here.
    Stem(c, { 0.5, 0.57 }, { 0.5, 0.9 }, 0.04);
    Leaf(c, { 0.51, 0.76 }, { 0.72, 0.64 }, 0.035);
    Leaf(c, { 0.5, 0.82 }, { 0.28, 0.7 }, 0.035);
    Grass(c, 0.9);
    for (int i = 0; i < 3; ++i)
        SmallFlower(c, { 0.12 + 0.36 * i + r.Uniform(0, 0.05), 0.95 }, 0.04);
    c.Circle(head, 0.1);
}

void Tulip(Canvas& c, Random& r)
{
    const double lean = r.Uniform(-0.04, 0.04);
    c.Polygon({ { 0.36, 0.22 }, { 0.43, 0.3 }, { 0.5, 0.2 }, { 0.57, 0.3 }, { 0.64, 0.22 }, { 0.64, 0.36 } });
    // This curve and the next three end at (0.5, 0.47), the point where the stem starts.
    c.Quad({ 0.36, 0.22 }, { 0.34, 0.46 }, { 0.5, 0.47 });
    c.Quad({ 0.64, 0.36 }, { 0.66, 0.46 }, { 0.5, 0.47 });
    c.Quad({ 0.43, 0.3 }, { 0.47, 0.42 }, { 0.5, 0.47 });
    c.Quad({ 0.57, 0.3 }, { 0.53, 0.42 }, { 0.5, 0.47 });
    Stem(c, { 0.5, 0.47 }, { 0.5, 0.9 }, lean);
    Leaf(c, { 0.49, 0.88 }, { 0.3, 0.55 }, 0.05);
    Leaf(c, { 0.51, 0.88 }, { 0.7, 0.6 }, 0.05);
    Grass(c, 0.9);
    for (int i = 0; i < 2; ++i) {
        const double x = 0.15 + 0.7 * i;
        c.Polygon({ { x - 0.06, 0.6 }, { x - 0.03, 0.64 }, { x, 0.6 }, { x + 0.03, 0.64 }, { x + 0.06, 0.6 },
            { x + 0.05, 0.72 }, { x - 0.05, 0.72 } });
        c.Line({ x, 0.72 }, { x, 0.9 });
    }
    c.Line({ 0.5, 0.3 }, { 0.5, 0.47 });
    for (int i = 0; i < 4; ++i)
        SmallFlower(c, { 0.1 + 0.27 * i + r.Uniform(0, 0.03), 0.95 }, 0.035);
}

void Sunflower(Canvas& c, Random& r)
{
    const Point head { 0.5, 0.35 };
    const int n = r.Int(14, 18);
    Petals(c, head, 0.13, 0.3, n, 0.03);
    // The same count turned by half a step puts the shorter petals between the longer ones. With n
    // = 16 the step is 22.5 degrees and the turn 11.25.
    Petals(c, head, 0.12, 0.26, n, 0.025, Pi / n);
    c.Circle(head, 0.13);
    // The dots cover radii 0.063 to 0.107, which keeps them clear of both the inner circle at
    // 0.035 and the rim at 0.13.
    DotRing(c, head, 0.085, 8, 0.022);
    c.Circle(head, 0.035);
    Stem(c, { 0.5, 0.65 }, { 0.5, 0.95 }, 0.03);
    Leaf(c, { 0.51, 0.8 }, { 0.75, 0.72 }, 0.04);
    Leaf(c, { 0.5, 0.86 }, { 0.25, 0.78 }, 0.04);
}

void Bouquet(Canvas& c, Random& r)
{
    const Point heads[3] = { { 0.32, 0.3 }, { 0.52, 0.2 }, { 0.7, 0.34 } };
    for (int i = 0; i < 3; ++i) {
        Bloom(c, heads[i], 0.12, r.Int(6, 9), r.Uniform(0, 1));
        // The stems lean by -0.02, 0 and 0.02 and meet at (0.5, 0.68), below the wrapper's top
        // edge at 0.62.
        Stem(c, { heads[i].X, heads[i].Y + 0.12 }, { 0.5, 0.68 }, 0.02 * (i - 1));
    }
    Leaf(c, { 0.45, 0.6 }, { 0.2, 0.55 }, 0.03);
    Leaf(c, { 0.55, 0.6 }, { 0.84, 0.52 }, 0.03);
    c.Polygon({ { 0.34, 0.62 }, { 0.66, 0.62 }, { 0.6, 0.93 }, { 0.4, 0.93 } });
    // The ends lie on the slanted sides: at 0.7 the left side has moved from 0.34 to about 0.355.
    c.Line({ 0.355, 0.7 }, { 0.645, 0.7 });
    c.Circle({ 0.5, 0.81 }, 0.05);
}

void PottedFlower(Canvas& c, Random& r)
{
    Bloom(c, { 0.5, 0.28 }, 0.18, r.Int(7, 9), r.Uniform(0, 1));
    Stem(c, { 0.5, 0.46 }, { 0.5, 0.66 }, 0.02);
    Leaf(c, { 0.5, 0.6 }, { 0.32, 0.5 }, 0.03);
    Leaf(c, { 0.5, 0.58 }, { 0.68, 0.5 }, 0.03);
    c.Rect({ 0.3, 0.66 }, { 0.7, 0.72 });
    c.Polygon({ { 0.33, 0.72 }, { 0.67, 0.72 }, { 0.62, 0.94 }, { 0.38, 0.94 } });
    c.Polygon(StarPath({ 0.5, 0.83 }, 0.06, 0.03, 5));
    c.Line({ 0.0, 0.94 }, { 1.0, 0.94 });
    c.Rect({ 0.06, 0.06 }, { 0.94, 0.62 });
    c.Line({ 0.5, 0.06 }, { 0.5, 0.1 });
    c.Line({ 0.06, 0.34 }, { 0.12, 0.34 });
    c.Line({ 0.88, 0.34 }, { 0.94, 0.34 });
    for (int i = 0; i < 3; ++i)
        c.Circle({ 0.2 + 0.3 * i, 0.98 }, 0.02 + r.Uniform(0, 0.005));
}

void Meadow(Canvas& c, Random& r)
{
    Waves(c, 0.62, 0.02, 2, r.Uniform(0, 6));
    for (int i = 0; i < 5; ++i) {
        // Columns are 0.19 apart and a bloom is 0.14 wide, so neighbours can't touch whatever
        // heights are drawn.
        const Point head { 0.12 + 0.19 * i, r.Uniform(0.45, 0.58) };
        Bloom(c, head, 0.07, r.Int(5, 8), r.Uniform(0, 1));
        Stem(c, { head.X, head.Y + 0.07 }, { head.X, 0.93 }, 0.02);
    }
    Grass(c, 0.93);
}

} // namespace

// The drawing functions are visible only in this source file, so a new one has to be pushed here
// to be listed. The order of the pushes is the order within the category.
void AddFlowers(std::vector<Design>& designs)
{
    designs.push_back({ "flower_daisy", "flowers", Daisy });
    designs.push_back({ "flower_tulip", "flowers", Tulip });
    designs.push_back({ "flower_sunflower", "flowers", Sunflower });
    designs.push_back({ "flower_bouquet", "flowers", Bouquet });
    designs.push_back({ "flower_pot", "flowers", PottedFlower });
    designs.push_back({ "flower_meadow", "flowers", Meadow });
}

} // namespace Tools::LineGen
