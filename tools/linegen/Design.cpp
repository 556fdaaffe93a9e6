/*
 * Provides what the whole picture set shares: a seeded number generator, the list of designs, and
 * motifs such as petals, clouds and trees that drawing functions combine. AllDesigns fills the
 * list through the Add functions, and each entry carries a Draw pointer that is handed a Canvas
 * and a Random. Coordinates are fractions of the picture, about 0 to 1 each way, with Y growing
 * downward. No motif takes a Random, so variation enters through the arguments a drawing function
 * passes.
 */
#include "linegen/Design.h"

#include <cmath>
#include <numbers>

namespace Tools::LineGen {

namespace {
constexpr double Pi = std::numbers::pi;
}

std::uint64_t Random::Next()
{
    // The odd step takes the state through every 64-bit value before it repeats, so any seed
    // works, zero included. The products rely on unsigned wraparound.
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::Uniform(double low, double high)
{
    // Dropping 11 bits leaves 53, which a double holds exactly. The last factor is 2 to the power
    // -53, so the fraction runs from 0 up to but not including 1.
    return low + (high - low) * static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::Int(int low, int high)
{
    // Needs high >= low, since high == low - 1 would make the divisor zero. Int(10, 13) adds a
    // remainder by 4, 0 to 3, to 10.
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
}

const std::vector<Design>& AllDesigns()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<Design> designs = [] {
        std::vector<Design> all;
        AddMandalas(all);
        AddFlowers(all);
        AddAnimals(all);
        AddVehicles(all);
        AddHouses(all);
        AddPatterns(all);
        AddLandscapes(all);
        AddOrnaments(all);
        return all;
    }();
    return designs;
}

void Petals(Canvas& canvas, Point centre, double from, double to, int count, double width, double phase)
{
    for (int i = 0; i < count; ++i) {
        const double a = phase + 2 * Pi * i / count;
        canvas.Polygon(PetalPath(Polar(centre, from, a), Polar(centre, to, a), width));
    }
}

void Scallops(Canvas& canvas, Point centre, double radius, int count, double depth, double phase)
{
    Path path;
    for (int i = 0; i < count; ++i) {
        const double a0 = phase + 2 * Pi * i / count, a1 = phase + 2 * Pi * (i + 1) / count;
        const Point p0 = Polar(centre, radius, a0), p1 = Polar(centre, radius, a1);
        // A quadratic curve reaches only halfway to its control point, so the depth is doubled to
        // make each bump rise by roughly depth.
        const Point mid = Polar(centre, radius + depth * 2, (a0 + a1) / 2);
        Append(path, QuadPath(p0, mid, p1, 16));
    }
    canvas.Polygon(path);
}

void DotRing(Canvas& canvas, Point centre, double radius, int count, double dotRadius, double phase)
{
    for (int i = 0; i < count; ++i)
        canvas.Circle(Polar(centre, radius, phase + 2 * Pi * i / count), dotRadius);
}

void Spokes(Canvas& canvas, Point centre, double from, double to, int count, double phase)
{
    for (int i = 0; i < count; ++i) {
        const double a = phase + 2 * Pi * i / count;
        canvas.Line(Polar(centre, from, a), Polar(centre, to, a));
    }
}

void Leaf(Canvas& canvas, Point from, Point to, double width)
{
    canvas.Polygon(PetalPath(from, to, width));
    canvas.Line(from, Lerp(from, to, 0.8));
}

void Cloud(Canvas& canvas, Point centre, double size)
{
    Path path;
    const Point left { centre.X - size, centre.Y + size * 0.3 }, right { centre.X + size, centre.Y + size * 0.3 };
    Append(path,
        QuadPath(
            left, { centre.X - size * 1.2, centre.Y - size * 0.4 }, { centre.X - size * 0.4, centre.Y - size * 0.3 }));
    Append(path,
        QuadPath({ centre.X - size * 0.4, centre.Y - size * 0.3 }, { centre.X, centre.Y - size },
            { centre.X + size * 0.4, centre.Y - size * 0.3 }));
    Append(path,
        QuadPath(
            { centre.X + size * 0.4, centre.Y - size * 0.3 }, { centre.X + size * 1.2, centre.Y - size * 0.4 }, right));
    // The arcs run from left to right, and closing the polygon adds the flat base.
    canvas.Polygon(path);
}

void Sun(Canvas& canvas, Point centre, double radius, int rays)
{
    canvas.Circle(centre, radius);
    canvas.Polygon(StarPath(centre, radius * 1.7, radius * 1.2, rays));
}

void Tree(Canvas& canvas, Point base, double height)
{
    const double w = height * 0.12;
    // The sides stay open and end at 0.4 of the height, just above the crown ring's lowest reach
    // of 0.68 - 0.3 = 0.38, so no gap shows.
    canvas.Polyline({ { base.X - w, base.Y }, { base.X - w, base.Y - height * 0.4 } });
    canvas.Polyline({ { base.X + w, base.Y }, { base.X + w, base.Y - height * 0.4 } });
    const Point crown { base.X, base.Y - height * 0.68 };
    Path path;
    for (int i = 0; i < 7; ++i) {
        const double a0 = 2 * Pi * i / 7 + Pi / 2, a1 = 2 * Pi * (i + 1) / 7 + Pi / 2;
        Append(path,
            QuadPath(Polar(crown, height * 0.3, a0), Polar(crown, height * 0.44, (a0 + a1) / 2),
                Polar(crown, height * 0.3, a1), 12));
    }
    canvas.Polygon(path);
}

void Waves(Canvas& canvas, double y, double amplitude, int count, double phase)
{
    Path path;
    for (int i = 0; i <= 200; ++i) {
        // Runs from -0.02 to 1.02, past both edges, so the line cuts the picture fully in two.
        const double x = -0.02 + 1.04 * i / 200;
        path.push_back({ x, y + amplitude * std::sin(phase + 2 * Pi * count * x) });
    }
    canvas.Polyline(path);
}

void Grass(Canvas& canvas, double y)
{
    Waves(canvas, y, 0.008, 3);
}

void SmallFlower(Canvas& canvas, Point centre, double size)
{
    canvas.Circle(centre, size * 0.3);
    Petals(canvas, centre, size * 0.3, size, 5, size * 0.2);
}

void Stone(Canvas& canvas, Point centre, double size)
{
    canvas.Ellipse(centre, size, size * 0.6);
    canvas.Arc({ centre.X - size * 0.2, centre.Y + size * 0.1 }, size * 0.5, 3.6, 4.6);
}

} // namespace Tools::LineGen
