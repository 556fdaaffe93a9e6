// Landscapes: mountains, an island, hills, a desert, a night sky and a lake.
#include "linegen/Design.h"

#include <numbers>

namespace Tools::LineGen {

namespace {

constexpr double Pi = std::numbers::pi;

void Mountains(Canvas& c, Random& r)
{
    c.Polyline({ { 0.0, 0.7 }, { 0.25, 0.3 }, { 0.42, 0.55 }, { 0.62, 0.22 }, { 1.0, 0.72 } });
    // The ends rest close to the slopes of the first peak: at x 0.19 the ridge is at about 0.4. A
    // moved peak needs this line moved with it.
    c.Polyline({ { 0.19, 0.4 }, { 0.25, 0.44 }, { 0.3, 0.38 } });
    c.Polyline({ { 0.54, 0.33 }, { 0.6, 0.38 }, { 0.66, 0.32 }, { 0.7, 0.34 } });
    Sun(c, { 0.84, 0.16 }, 0.06, 12);
    Cloud(c, { 0.4, 0.14 }, 0.07);
    // A phase of up to 6 is just short of a full turn, 2 * Pi, so the wave can start at almost any
    // point of its cycle.
    Waves(c, 0.78, 0.02, 2, r.Uniform(0, 6));
    for (int i = 0; i < 4; ++i)
        Tree(c, { 0.1 + 0.25 * i, 0.95 }, 0.18 + r.Uniform(0, 0.04));
    Cloud(c, { 0.12, 0.2 }, 0.05);
    c.Quad({ 0.0, 0.78 }, { 0.5, 0.7 }, { 1.0, 0.8 });
    c.Line({ 0.42, 0.55 }, { 0.5, 0.7 });
}

void Island(Canvas& c, Random& r)
{
    // The upper half of a circle centred at the height of the first wave line, 0.85. Its top is at
    // 0.55, so the trunk curves ending at 0.56 reach just into it.
    c.Arc({ 0.5, 0.85 }, 0.3, Pi, 2 * Pi);
    c.Quad({ 0.5, 0.56 }, { 0.44, 0.4 }, { 0.5, 0.26 });
    c.Quad({ 0.53, 0.56 }, { 0.48, 0.4 }, { 0.53, 0.26 });
    for (int i = 0; i < 5; ++i) {
        // The half step spreads five leaves evenly over the upper half turn, at 18, 54, 90, 126
        // and 162 degrees past Pi, with none lying flat. The tips circle a point 0.04 below the
        // root, so the middle leaf is 0.16 long and the outer ones about 0.19.
        const double a = Pi + Pi * (i + 0.5) / 5;
        c.Polygon(PetalPath({ 0.515, 0.26 }, Polar({ 0.515, 0.3 }, 0.2, a), 0.025));
    }
    c.Circle({ 0.47, 0.3 }, 0.02);
    c.Circle({ 0.56, 0.31 }, 0.02);
    Waves(c, 0.85, 0.015, 5, r.Uniform(0, 6));
    Waves(c, 0.93, 0.015, 4, r.Uniform(0, 6));
    Sun(c, { 0.15, 0.16 }, 0.07, 12);
    Cloud(c, { 0.8, 0.2 }, 0.07);
    for (int i = 0; i < 3; ++i)
        Stone(c, { 0.35 + 0.15 * i, 0.75 + r.Uniform(-0.02, 0.02) }, 0.04);
    c.Polygon({ { 0.75, 0.6 }, { 0.95, 0.6 }, { 0.9, 0.66 }, { 0.8, 0.66 } });
    c.Line({ 0.85, 0.6 }, { 0.85, 0.48 });
    c.Polygon({ { 0.86, 0.49 }, { 0.86, 0.58 }, { 0.93, 0.58 } });
}

void Hills(Canvas& c, Random& r)
{
    c.Quad({ 0.0, 0.6 }, { 0.3, 0.36 }, { 0.62, 0.62 });
    c.Quad({ 0.38, 0.66 }, { 0.72, 0.38 }, { 1.0, 0.56 });
    c.Quad({ 0.0, 0.8 }, { 0.5, 0.62 }, { 1.0, 0.82 });
    // Both bases lie slightly below their hill's crest, which is at about 0.485 here and 0.49 for
    // the next tree, so the open-ended trunks don't float above the ground.
    Tree(c, { 0.28, 0.52 }, 0.2);
    Tree(c, { 0.76, 0.5 }, 0.16);
    c.Polyline({ { 0.45, 1.0 }, { 0.5, 0.85 }, { 0.58, 0.73 } });
    c.Polyline({ { 0.6, 1.0 }, { 0.58, 0.85 }, { 0.61, 0.73 } });
    Cloud(c, { 0.2, 0.15 }, 0.07);
    Cloud(c, { 0.7, 0.12 }, 0.06 + r.Uniform(0, 0.01));
    c.Line({ 0.05, 0.57 }, { 0.16, 0.74 });
    c.Line({ 0.86, 0.48 }, { 0.8, 0.7 });
    c.Quad({ 0.62, 0.6 }, { 0.85, 0.56 }, { 0.98, 0.7 });
    // The extra 0.1 from the third flower on puts them at 0.1, 0.36, 0.72 and 0.98, leaving the
    // middle free for the path, which meets the lower edge at 0.45 and 0.6.
    for (int i = 0; i < 4; ++i)
        SmallFlower(c, { 0.1 + 0.26 * i + (i > 1 ? 0.1 : 0), 0.9 + r.Uniform(-0.02, 0.02) }, 0.045);
    Sun(c, { 0.45, 0.2 }, 0.05, 10);
}

void Desert(Canvas& c, Random& r)
{
    c.Quad({ 0.0, 0.74 }, { 0.4, 0.62 }, { 1.0, 0.76 });
    // Only Y is read from this point. The trunk's sides at 0.31 and 0.39 are written out, and the
    // arc of radius 0.04 around 0.35 joins their tops.
    const Point base { 0.35, 0.72 };
    c.Polyline({ { 0.31, base.Y }, { 0.31, 0.36 } });
    c.Polyline({ { 0.39, base.Y }, { 0.39, 0.36 } });
    c.Arc({ 0.35, 0.36 }, 0.04, Pi, 2 * Pi);
    // An arm is an outer and an inner line, here ending at x 0.22 and 0.26, capped by an arc whose
    // radius is half that gap. Changing one of the three means changing the others.
    c.Polyline({ { 0.31, 0.56 }, { 0.22, 0.56 }, { 0.22, 0.42 } });
    c.Polyline({ { 0.31, 0.5 }, { 0.26, 0.5 }, { 0.26, 0.42 } });
    c.Arc({ 0.24, 0.42 }, 0.02, Pi, 2 * Pi);
    c.Polyline({ { 0.39, 0.52 }, { 0.5, 0.52 }, { 0.5, 0.4 } });
    c.Polyline({ { 0.39, 0.46 }, { 0.46, 0.46 }, { 0.46, 0.4 } });
    c.Arc({ 0.48, 0.4 }, 0.02, Pi, 2 * Pi);
    c.Polygon({ { 0.6, 0.66 }, { 0.75, 0.42 }, { 0.9, 0.67 } });
    c.Line({ 0.75, 0.42 }, { 0.78, 0.66 });
    Sun(c, { 0.8, 0.16 }, 0.08, 14);
    Waves(c, 0.88, 0.015, 2, r.Uniform(0, 6));
    // This line and the next end on or just inside the sides of the large triangle, so they divide
    // it into bands.
    c.Line({ 0.66, 0.57 }, { 0.84, 0.57 });
    c.Line({ 0.7, 0.5 }, { 0.8, 0.5 });
    c.Polygon({ { 0.52, 0.7 }, { 0.6, 0.56 }, { 0.68, 0.7 } });
    for (int i = 0; i < 3; ++i)
        Stone(c, { 0.15 + 0.35 * i, 0.94 }, 0.04);
    Cloud(c, { 0.3, 0.14 }, 0.06);
    c.Line({ 0.35, 0.44 }, { 0.35, 0.7 });
}

void NightSky(Canvas& c, Random& r)
{
    c.Arc({ 0.28, 0.26 }, 0.14, -Pi / 2, Pi / 2);
    c.Arc({ 0.2, 0.26 }, 0.12, -1.0, 1.0);
    // Columns are only 0.075 apart while a star is up to 0.08 wide, so the rows must differ. The
    // remainder runs 0, 3, 2, 1, 0, 3, 2, which puts neighbours at least 0.12 apart in height, or
    // 0.09 after the random shift.
    for (int i = 0; i < 7; ++i)
        c.Polygon(StarPath({ 0.45 + 0.075 * i, 0.12 + 0.12 * ((i * 3) % 4) + r.Uniform(0, 0.03) }, 0.04, 0.017, 5));
    c.Quad({ 0.0, 0.72 }, { 0.3, 0.56 }, { 0.55, 0.7 });
    c.Quad({ 0.45, 0.74 }, { 0.75, 0.58 }, { 1.0, 0.68 });
    c.Rect({ 0.6, 0.74 }, { 0.8, 0.9 });
    c.Polygon({ { 0.58, 0.74 }, { 0.7, 0.64 }, { 0.82, 0.74 } });
    c.Rect({ 0.66, 0.8 }, { 0.72, 0.86 });
    c.Line({ 0.0, 0.9 }, { 1.0, 0.9 });
    c.Rect({ 0.62, 0.77 }, { 0.65, 0.8 });
    c.Rect({ 0.75, 0.77 }, { 0.78, 0.8 });
    Tree(c, { 0.2, 0.9 }, 0.24);
    Tree(c, { 0.4, 0.9 }, 0.18);
    for (int i = 0; i < 3; ++i)
        c.Circle({ 0.55 + 0.15 * i, 0.55 + 0.04 * (i % 2) }, 0.012 + r.Uniform(0, 0.006));
    c.Circle({ 0.9, 0.95 }, 0.03);
}

void Lake(Canvas& c, Random& r)
{
    c.Ellipse({ 0.5, 0.8 }, 0.42, 0.12);
    // Cutting 0.4 radians from both ends of the half circle leaves shallow, separate ripples
    // inside the ellipse.
    for (int i = 0; i < 3; ++i)
        c.Arc({ 0.36 + 0.14 * i, 0.82 }, 0.05, Pi + 0.4, 2 * Pi - 0.4);
    for (int i = 0; i < 5; ++i) {
        // The height is drawn once per tree because both the tip and the cross line use it. At
        // 0.35 of the height the triangle is 0.052 wide on each side, so the line's 0.05 stays
        // just inside for any h.
        const double x = 0.1 + 0.2 * i, h = 0.32 + r.Uniform(0, 0.06);
        c.Polygon({ { x - 0.08, 0.62 }, { x, 0.62 - h }, { x + 0.08, 0.62 } });
        c.Line({ x - 0.05, 0.62 - h * 0.35 }, { x + 0.05, 0.62 - h * 0.35 });
    }
    c.Line({ 0.0, 0.62 }, { 1.0, 0.62 });
    Sun(c, { 0.86, 0.14 }, 0.05, 10);
    Cloud(c, { 0.24, 0.12 }, 0.06);
    for (int i = 0; i < 3; ++i)
        Stone(c, { 0.12 + 0.38 * i, 0.97 }, 0.04);
    c.Polygon({ { 0.55, 0.84 }, { 0.72, 0.84 }, { 0.68, 0.88 }, { 0.58, 0.88 } });
    c.Line({ 0.63, 0.84 }, { 0.63, 0.74 });
    c.Polygon({ { 0.64, 0.75 }, { 0.64, 0.82 }, { 0.7, 0.82 } });
    Cloud(c, { 0.55, 0.16 }, 0.05 + r.Uniform(0, 0.01));
}

} // namespace

// Draw is a plain function pointer, so a drawing function can't carry captured state and takes its
// variation from the Random it is given.
void AddLandscapes(std::vector<Design>& designs)
{
    designs.push_back({ "landscape_mountains", "landscapes", Mountains });
    designs.push_back({ "landscape_island", "landscapes", Island });
    designs.push_back({ "landscape_hills", "landscapes", Hills });
    designs.push_back({ "landscape_desert", "landscapes", Desert });
    designs.push_back({ "landscape_night", "landscapes", NightSky });
    designs.push_back({ "landscape_lake", "landscapes", Lake });
}

} // namespace Tools::LineGen
