#include "patterns/Patterns.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tools::Patterns {

namespace {

constexpr double Pi = 3.14159265358979323846;

double Frac(double x)
{
    return x - std::floor(x);
}

// Position inside a cell of an n × n grid, centred: -0.5..0.5.
struct Cell {
    double x, y;
    int column, row;
};
Cell CellOf(double u, double v, int n)
{
    const double gx = u * n, gy = v * n;
    return { Frac(gx) - 0.5, Frac(gy) - 0.5, static_cast<int>(std::floor(gx)), static_cast<int>(std::floor(gy)) };
}

// Like CellOf, but odd rows shift by half a cell (n must be even for the tile to repeat).
Cell StaggeredCellOf(double u, double v, int n)
{
    const int row = static_cast<int>(std::floor(v * n));
    return CellOf(u + (row % 2 ? 0.5 / n : 0.0), v, n);
}

bool InsidePolygon(double x, double y, const double* xs, const double* ys, int count)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++)
        if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i])
            inside = !inside;
    return inside;
}

bool Star(double x, double y, double outer, double inner)
{
    std::array<double, 10> xs {}, ys {};
    for (int i = 0; i < 10; ++i) {
        const double angle = Pi / 2 + i * Pi / 5;
        const double r = i % 2 ? inner : outer;
        xs[i] = r * std::cos(angle);
        ys[i] = r * std::sin(angle);
    }
    return InsidePolygon(x, y, xs.data(), ys.data(), 10);
}

// The classic implicit heart, point up in v (rows of images run top to bottom, so v grows downwards).
bool Heart(double x, double y, double size)
{
    const double px = x / size, py = -y / size + 0.15;
    const double a = px * px + py * py - 1.0;
    return a * a * a - px * px * py * py * py <= 0.0;
}

float Stripes(double u, double v)
{
    return Frac((u + v) * 4) < 0.5 ? 1.f : 0.f;
}

float Dots(double u, double v)
{
    const Cell c = StaggeredCellOf(u, v, 6);
    return c.x * c.x + c.y * c.y < 0.28 * 0.28 ? 1.f : 0.f;
}

float Checks(double u, double v)
{
    const Cell c = CellOf(u, v, 4);
    return (c.column + c.row) % 2 ? 1.f : 0.f;
}

float Waves(double u, double v)
{
    const double band = Frac(v * 5 + 0.18 * std::sin(2 * Pi * u * 2));
    return std::abs(band - 0.5) < 0.17 ? 1.f : 0.f;
}

float Stars(double u, double v)
{
    const Cell c = StaggeredCellOf(u, v, 4);
    return Star(c.x, c.y, 0.42, 0.17) ? 1.f : 0.f;
}

float Hearts(double u, double v)
{
    const Cell c = StaggeredCellOf(u, v, 4);
    return Heart(c.x, c.y, 0.3) ? 1.f : 0.f;
}

// Rows of circles half a circle apart, odd rows shifted; lower rows lie over upper ones and
// each point shows the rim of the top circle over it.
float Scales(double u, double v)
{
    constexpr int n = 5;
    constexpr double radius = 0.5, rim = 0.09;
    const double gx = u * n, gy = v * n;
    const int nearest = static_cast<int>(std::floor(gy / 0.5));
    for (int row = nearest + 2; row >= nearest - 2; --row) {
        const double cy = row * 0.5;
        const double shift = (row % 2 + 2) % 2 ? 0.5 : 0.0;
        for (int dx = -1; dx <= 1; ++dx) {
            const double cx = std::floor(gx - shift) + dx + 0.5 + shift;
            const double d = std::hypot(gx - cx, gy - cy);
            if (d < radius)
                return d > radius - rim ? 1.f : 0.f;
        }
    }
    return 0.f;
}

float Bricks(double u, double v)
{
    constexpr int rows = 8, columns = 4;
    constexpr double mortar = 0.09;
    const double gy = v * rows;
    const int row = static_cast<int>(std::floor(gy));
    const double gx = u * columns + (row % 2 ? 0.5 : 0.0);
    const bool horizontal = Frac(gy) < mortar;
    const bool vertical = Frac(gx) < mortar / 2;
    return horizontal || vertical ? 1.f : 0.f;
}

float Zigzag(double u, double v)
{
    const double tri = std::abs(Frac(u * 5) - 0.5);
    return Frac(v * 5 + tri) < 0.38 ? 1.f : 0.f;
}

float Diamonds(double u, double v)
{
    const Cell c = CellOf(u, v, 4);
    return std::abs(c.x) + std::abs(c.y) < 0.36 ? 1.f : 0.f;
}

float Crosshatch(double u, double v)
{
    return Frac((u + v) * 6) < 0.16 || Frac((u - v) * 6) < 0.16 ? 1.f : 0.f;
}

float Triangles(double u, double v)
{
    const Cell c = StaggeredCellOf(u, v, 4);
    const double height = c.y + 0.38; // 0 at the apex, 0.76 at the base
    return height >= 0 && height <= 0.76 && std::abs(c.x) <= height * 0.55 ? 1.f : 0.f;
}

// Overlapping translucent bands with thin threads: two levels of coverage.
float Plaid(double u, double v)
{
    const double x = Frac(u * 2), y = Frac(v * 2);
    float alpha = 0.f;
    if (x < 0.3)
        alpha += 0.45f;
    if (y < 0.3)
        alpha += 0.45f;
    if (std::abs(x - 0.65) < 0.025 || std::abs(y - 0.65) < 0.025)
        alpha = 1.f;
    return std::min(alpha, 1.f);
}

} // namespace

const std::vector<Pattern>& AllPatterns()
{
    static const std::vector<Pattern> patterns {
        { "stripes", Stripes },
        { "dots", Dots },
        { "checks", Checks },
        { "waves", Waves },
        { "stars", Stars },
        { "hearts", Hearts },
        { "scales", Scales },
        { "bricks", Bricks },
        { "zigzag", Zigzag },
        { "diamonds", Diamonds },
        { "crosshatch", Crosshatch },
        { "triangles", Triangles },
        { "plaid", Plaid },
    };
    return patterns;
}

} // namespace Tools::Patterns
