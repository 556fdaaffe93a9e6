// Patterns: tilings that fill the whole picture.
#include "linegen/Design.h"

#include <cmath>
#include <numbers>

namespace Tools::LineGen {

namespace {

// Covers the unit square with repeated motifs placed by row and column loops. Several loops start
// before 0 or run past 1, so that cut tiles fill the borders, and the canvas clips whatever lies
// outside. Seeds change sizes, phases or tilts but not the layout rule.
constexpr double Pi = std::numbers::pi;

void Hexagons(Canvas& c, Random& r)
{
    // s is both the side and the corner radius. Flat-topped hexagons are s * sqrt(3) high and
    // their columns lie 1.5 * s apart: s = 0.08 gives rows about 0.139 and columns 0.12 apart.
    const double s = r.Uniform(0.075, 0.085), h = s * std::sqrt(3.0);
    for (int col = -1; col * s * 1.5 < 1.1; ++col)
        for (int row = -1; row * h < 1.1; ++row) {
            // For column -1 the remainder is -1, which still counts as true, so the column left of
            // the picture is shifted like the other odd ones.
            const Point centre { col * s * 1.5, row * h + (col % 2 ? h / 2 : 0) };
            c.Polygon(RegularPolygonPath(centre, s, 6));
            c.Circle(centre, s * 0.45);
        }
}

void Circles(Canvas& c, Random& r)
{
    const int n = r.Int(4, 5);
    const double step = 1.0 / n;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            c.Circle({ x * step, y * step }, step * 0.5);
    // A gap's middle is 0.707 * step from the four surrounding centres, whose circles take 0.5 of
    // that, so a radius of 0.2 just fits without touching.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            c.Circle({ (x + 0.5) * step, (y + 0.5) * step }, step * 0.2);
}

void WaveBands(Canvas& c, Random& r)
{
    for (int i = 0; i < 9; ++i)
        Waves(c, 0.06 + 0.11 * i, 0.03, 3, i * 0.6 + r.Uniform(0, 0.3));
    // Two rows of four: i / 4 picks the row and shifts the second by 0.12, so i = 5 lands at x =
    // 0.49, y = 0.72.
    for (int i = 0; i < 8; ++i)
        c.Circle({ 0.12 + 0.25 * (i % 4) + 0.12 * (i / 4 % 2), 0.28 + 0.44 * (i / 4) }, 0.035);
}

void Diamonds(Canvas& c, Random& r)
{
    const int n = 4;
    const double step = 1.0 / n;
    // Starting at -1 lets the diagonals reach the left corners as well. The circles below sit
    // where two diagonals cross.
    for (int i = -n; i <= n; ++i) {
        c.Line({ i * step, 0.0 }, { i * step + 1.0, 1.0 });
        c.Line({ i * step, 1.0 }, { i * step + 1.0, 0.0 });
    }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            c.Circle({ (x + 0.5) * step, (y + 0.5) * step }, step * r.Uniform(0.14, 0.2));
}

void Scales(Canvas& c, Random& r)
{
    const double s = r.Uniform(0.13, 0.15);
    // With y pointing down, 0 to pi draws the lower half of a circle. Rows are one radius apart,
    // so each arc's bottom touches the next row's centre line.
    for (int row = 0; row * s * 0.5 < 1.1; ++row)
        for (int col = -1; col * s < 1.1; ++col)
            c.Arc({ col * s + (row % 2 ? s / 2 : 0), row * s * 0.5 }, s / 2, 0, Pi);
}

void StarsAndDots(Canvas& c, Random& r)
{
    const int n = 4;
    const double step = 1.0 / n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Point centre { (x + 0.5) * step, (y + 0.5) * step };
            c.Polygon(StarPath(centre, step * 0.4, step * 0.18, 5, r.Uniform(-0.2, 0.2)));
            c.Circle({ x * step, y * step }, step * 0.12);
        }
    // The frame closes the circles that the top and left edges cut open.
    c.Rect({ 0.0, 0.0 }, { 1.0, 1.0 });
}

void Bricks(Canvas& c, Random& r)
{
    const double h = 1.0 / r.Int(9, 10), w = 0.2;
    for (int row = 0; row * h < 1.0; ++row) {
        c.Line({ 0.0, row * h }, { 1.0, row * h });
        for (int k = -1; k * w < 1.0; ++k) {
            // Odd rows move by half a brick, so joints at 0, 0.2, 0.4 alternate with 0.1, 0.3,
            // 0.5.
            const double x = k * w + (row % 2 ? w / 2 : 0);
            c.Line({ x, row * h }, { x, (row + 1) * h });
        }
    }
}

} // namespace

void AddPatterns(std::vector<Design>& designs)
{
    designs.push_back({ "pattern_hexagons", "patterns", Hexagons });
    designs.push_back({ "pattern_circles", "patterns", Circles });
    designs.push_back({ "pattern_waves", "patterns", WaveBands });
    designs.push_back({ "pattern_diamonds", "patterns", Diamonds });
    designs.push_back({ "pattern_scales", "patterns", Scales });
    designs.push_back({ "pattern_stars", "patterns", StarsAndDots });
    designs.push_back({ "pattern_bricks", "patterns", Bricks });
}

} // namespace Tools::LineGen
