// Detailed mandalas and patterns for older colourists: each seed composes its own sequence of
// rings or tiles from a set of motifs, so no two pictures repeat the same scheme.
#include "linegen/Design.h"

#include <cmath>
#include <numbers>

namespace Tools::LineGen {

namespace {

constexpr double Pi = std::numbers::pi;
const Point C { 0.5, 0.5 };

// One band between two radii, drawn with one of several motifs.
void Band(Canvas& c, Random& r, double inner, double outer, int count, double phase)
{
    const double mid = (inner + outer) / 2, depth = outer - inner;
    switch (r.Int(0, 5)) {
    case 0: // petals touching both circles
        Petals(c, C, inner, outer, count, depth * 0.22, phase);
        break;
    case 1: // petals with a smaller petal inside each
        Petals(c, C, inner, outer, count, depth * 0.24, phase);
        Petals(c, C, inner + depth * 0.2, outer - depth * 0.3, count, depth * 0.09, phase);
        break;
    case 2: // spokes with a dot in every cell
        Spokes(c, C, inner, outer, count, phase);
        DotRing(c, C, mid, count, std::min(depth * 0.22, mid * Pi / count * 0.45), phase + Pi / count);
        break;
    case 3: // scallops along the inner circle and spokes
        Scallops(c, C, inner, count, depth * 0.3, phase);
        Spokes(c, C, inner + depth * 0.6, outer, count, phase);
        break;
    case 4: // a star whose points reach the outer circle
        c.Polygon(StarPath(C, outer, inner + depth * 0.15, count, phase));
        break;
    default: // a zigzag band with diamonds between
        c.Polygon(StarPath(C, outer, inner, count, phase));
        DotRing(c, C, outer - depth * 0.25, count, depth * 0.12, phase + Pi / count);
        break;
    }
}

void Rings(Canvas& c, Random& r)
{
    const int symmetry = r.Int(6, 10);
    double radius = r.Uniform(0.05, 0.07);
    c.Circle(C, radius);
    Petals(c, C, radius * 0.25, radius, symmetry / 2 + 2, radius * 0.18);
    int count = symmetry;
    while (radius < 0.42) {
        const double outer = std::min(0.47, radius + r.Uniform(0.05, 0.075));
        c.Circle(C, outer);
        // Rings further out get more motifs, so every cell stays about the same size.
        count = std::max(count, static_cast<int>(symmetry * std::round(outer / 0.09)));
        Band(c, r, radius, outer, count, r.Chance(0.5) ? 0 : Pi / count);
        radius = outer;
    }
}

void Rosette(Canvas& c, Random& r)
{
    const int n = r.Int(8, 12);
    for (int layer = 0; layer < 6; ++layer) {
        const double from = 0.03 + 0.068 * layer, to = 0.13 + 0.068 * layer;
        const int petals = n * (layer / 2 + 1);
        Petals(c, C, from, to, petals, 0.014 + 0.004 * layer, layer % 2 ? Pi / petals : 0);
    }
    c.Circle(C, 0.03);
    c.Circle(C, 0.46);
    Scallops(c, C, 0.46 - 0.03 * r.Uniform(0.8, 1.2), n * 3, 0.012);
}

// Tiles: a grid of squares, each split by one of several motifs chosen per picture.
void Tiles(Canvas& c, Random& r)
{
    const int n = r.Int(7, 9);
    const double step = 0.96 / n, origin = 0.02;
    const int motifA = r.Int(0, 3), motifB = r.Int(0, 3);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Point topLeft { origin + x * step, origin + y * step };
            const Point centre = topLeft + Point { step / 2, step / 2 };
            c.Rect(topLeft, topLeft + Point { step, step });
            switch ((x + y) % 2 ? motifA : motifB) {
            case 0:
                c.Circle(centre, step * 0.32);
                break;
            case 1:
                c.Polygon(RegularPolygonPath(centre, step * 0.5, 4, Pi / 4));
                break;
            case 2:
                c.Line(topLeft, topLeft + Point { step, step });
                c.Line(topLeft + Point { step, 0 }, topLeft + Point { 0, step });
                break;
            default:
                Petals(c, centre, step * 0.06, step * 0.42, 4, step * 0.1, Pi / 4);
                break;
            }
        }
    }
}

void Quilt(Canvas& c, Random& r)
{
    const int n = r.Int(6, 7);
    const double step = 0.96 / n, origin = 0.02;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Point topLeft { origin + x * step, origin + y * step };
            const Point centre = topLeft + Point { step / 2, step / 2 };
            c.Rect(topLeft, topLeft + Point { step, step });
            c.Polygon(StarPath(centre, step * 0.46, step * 0.22, r.Int(4, 6), r.Uniform(0, Pi)));
            c.Circle(centre, step * 0.12);
            // Quarter circles in the corners join neighbouring tiles into rosettes.
            c.Arc(topLeft, step * 0.2, 0, Pi / 2);
            c.Arc(topLeft + Point { step, step }, step * 0.2, Pi, 1.5 * Pi);
        }
    }
}

} // namespace

void AddOrnaments(std::vector<Design>& designs)
{
    designs.push_back({ "ornament_rings", "mandalas", Rings });
    designs.push_back({ "ornament_rosette", "mandalas", Rosette });
    designs.push_back({ "ornament_tiles", "patterns", Tiles });
    designs.push_back({ "ornament_quilt", "patterns", Quilt });
}

} // namespace Tools::LineGen
