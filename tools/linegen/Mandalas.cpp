// Mandalas: rings of petals, scallops, stars and dots around the centre.
#include "linegen/Design.h"

#include <numbers>

namespace Tools::LineGen {

namespace {

// Builds mandalas as concentric bands around the fixed centre C, in unit coordinates where the
// picture spans 0 to 1. Each drawing function takes one random count n and derives the other
// counts and phases from it, so the rings keep a common symmetry whatever the seed. Strokes only
// add ink, so nothing drawn later hides an earlier ring.
constexpr double Pi = std::numbers::pi;
const Point C { 0.5, 0.5 };

void Lotus(Canvas& c, Random& r)
{
    const int n = r.Int(7, 9);
    c.Circle(C, 0.05);
    Petals(c, C, 0.05, 0.17, n, 0.03);
    c.Circle(C, 0.19);
    // Twice as many petals sit pi / n apart, so pi / (2n) turns them by half their own spacing:
    // for n = 8, 16 petals 22.5 degrees apart turn by 11.25.
    Petals(c, C, 0.19, 0.33, n * 2, 0.022, Pi / (n * 2));
    c.Circle(C, 0.34);
    Scallops(c, C, 0.34, n * 2, 0.025);
    c.Circle(C, 0.44);
    DotRing(c, C, 0.415, n * 2, 0.012, Pi / (n * 2));
}

void StarRose(Canvas& c, Random& r)
{
    const int n = r.Int(8, 10);
    c.Polygon(StarPath(C, 0.12, 0.06, n));
    c.Circle(C, 0.035);
    c.Circle(C, 0.16);
    c.Polygon(StarPath(C, 0.3, 0.17, n * 2, Pi / (n * 2)));
    c.Circle(C, 0.32);
    Petals(c, C, 0.32, 0.46, n * 2, 0.02);
}

void SunWheel(Canvas& c, Random& r)
{
    const int n = r.Int(10, 14);
    c.Circle(C, 0.07);
    Spokes(c, C, 0.07, 0.2, n);
    c.Circle(C, 0.2);
    Scallops(c, C, 0.2, n, 0.04, Pi / n);
    c.Circle(C, 0.3);
    Petals(c, C, 0.3, 0.45, n, 0.045);
    DotRing(c, C, 0.4, n, 0.018, Pi / n);
}

void Web(Canvas& c, Random& r)
{
    const int n = r.Int(6, 8);
    // The radii run 0.12, 0.22, 0.32 and 0.42, the last being where the spokes end. k % 2 turns
    // the first and third polygons by half a corner.
    for (int k = 1; k <= 4; ++k)
        c.Polygon(RegularPolygonPath(C, 0.1 * k + 0.02, n * 2, Pi / (n * 2) * (k % 2)));
    Spokes(c, C, 0.0, 0.42, n * 2);
    c.Circle(C, 0.46);
}

void Blossom(Canvas& c, Random& r)
{
    const int n = r.Int(5, 7);
    c.Circle(C, 0.06);
    Petals(c, C, 0.06, 0.22, n, 0.05);
    Petals(c, C, 0.08, 0.28, n, 0.04, Pi / n);
    c.Circle(C, 0.3);
    Scallops(c, C, 0.3, n * 3, 0.03);
    Petals(c, C, 0.37, 0.47, n * 3, 0.018);
}

void Gear(Canvas& c, Random& r)
{
    const int n = r.Int(8, 12);
    c.Polygon(RegularPolygonPath(C, 0.09, n));
    c.Circle(C, 0.04);
    c.Polygon(StarPath(C, 0.24, 0.14, n));
    c.Circle(C, 0.26);
    DotRing(c, C, 0.3, n * 2, 0.02);
    c.Circle(C, 0.34);
    c.Polygon(StarPath(C, 0.47, 0.36, n * 2));
}

} // namespace

// Appends to whatever the list already holds. The draw command stops at the first matching name,
// so a name must stay unique.
void AddMandalas(std::vector<Design>& designs)
{
    designs.push_back({ "mandala_lotus", "mandalas", Lotus });
    designs.push_back({ "mandala_star_rose", "mandalas", StarRose });
    designs.push_back({ "mandala_sun_wheel", "mandalas", SunWheel });
    designs.push_back({ "mandala_web", "mandalas", Web });
    designs.push_back({ "mandala_blossom", "mandalas", Blossom });
    designs.push_back({ "mandala_gear", "mandalas", Gear });
}

} // namespace Tools::LineGen
