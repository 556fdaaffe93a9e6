// Houses: cottage, castle, lighthouse, village street, windmill and a town house.
#include "linegen/Design.h"

#include <numbers>

namespace Tools::LineGen {

namespace {

constexpr double Pi = std::numbers::pi;

void Window(Canvas& c, Point topLeft, double w, double h)
{
    c.Rect(topLeft, { topLeft.X + w, topLeft.Y + h });
    c.Line({ topLeft.X + w / 2, topLeft.Y }, { topLeft.X + w / 2, topLeft.Y + h });
    c.Line({ topLeft.X, topLeft.Y + h / 2 }, { topLeft.X + w, topLeft.Y + h / 2 });
}

// Horizontal measures and the roof scale with the width, the door with the wall height. For the
// cottage w is 0.5, so the roof peaks at 0.46 - 0.275 = 0.185 and overhangs by 0.04. The door
// takes 0.4 to 0.6 of the width and the windows end at 0.3 and start again at 0.7, so they never
// overlap it.
void House(Canvas& c, double left, double right, double top, double ground, Random& r)
{
    const double w = right - left;
    c.Rect({ left, top }, { right, ground });
    c.Polygon({ { left - w * 0.08, top }, { (left + right) / 2, top - w * 0.55 }, { right + w * 0.08, top } });
    c.Rect({ left + w * 0.4, ground - (ground - top) * 0.45 }, { left + w * 0.6, ground });
    // Chance uses up one number whether or not the circle is drawn, so the numbers that follow
    // don't depend on the outcome.
    if (r.Chance(0.5))
        c.Circle({ (left + right) / 2, top - w * 0.25 }, w * 0.08);
    Window(c, { left + w * 0.1, top + (ground - top) * 0.2 }, w * 0.2, w * 0.2);
    Window(c, { right - w * 0.3, top + (ground - top) * 0.2 }, w * 0.2, w * 0.2);
}

void Cottage(Canvas& c, Random& r)
{
    House(c, 0.22, 0.72, 0.46, 0.84, r);
    // Fitted to the right roof slope, which is at about 0.31 where x is 0.6 and 0.365 where x is
    // 0.66. Moving the house means moving this too.
    c.Rect({ 0.6, 0.2 }, { 0.66, 0.36 });
    Tree(c, { 0.86, 0.84 }, 0.38);
    c.Polyline({ { 0.0, 0.84 }, { 1.0, 0.84 } });
    c.Quad({ 0.46, 0.84 }, { 0.4, 0.92 }, { 0.38, 1.0 });
    c.Quad({ 0.54, 0.84 }, { 0.6, 0.92 }, { 0.62, 1.0 });
}

// The Random is unnamed because the Draw signature requires it but nothing here varies: the castle
// is the same for each seed.
void Castle(Canvas& c, Random&)
{
    c.Rect({ 0.26, 0.42 }, { 0.74, 0.86 });
    // The towers span 0.1 to 0.26 and 0.74 to 0.9, so they share their inner edges with the wall
    // drawn above.
    for (double x : { 0.1, 0.74 }) {
        c.Rect({ x, 0.3 }, { x + 0.16, 0.86 });
        c.Polygon({ { x - 0.02, 0.3 }, { x + 0.08, 0.12 }, { x + 0.18, 0.3 } });
        c.Rect({ x + 0.05, 0.46 }, { x + 0.11, 0.56 });
    }
    for (int i = 0; i < 4; ++i)
        c.Rect({ 0.29 + 0.12 * i, 0.37 }, { 0.35 + 0.12 * i, 0.42 });
    // Angles from Pi to 2 * Pi give the upper half of the circle, whose ends at 0.41 and 0.59 meet
    // the two posts below.
    c.Arc({ 0.5, 0.72 }, 0.09, Pi, 2 * Pi);
    c.Polyline({ { 0.41, 0.72 }, { 0.41, 0.86 } });
    c.Polyline({ { 0.59, 0.72 }, { 0.59, 0.86 } });
    c.Line({ 0.5, 0.63 }, { 0.5, 0.86 });
    c.Polygon({ { 0.18, 0.12 }, { 0.18, 0.04 }, { 0.26, 0.07 } });
    c.Polygon({ { 0.82, 0.12 }, { 0.82, 0.04 }, { 0.9, 0.07 } });
    c.Line({ 0.0, 0.86 }, { 1.0, 0.86 });
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i)
            c.Rect({ 0.3 + 0.15 * i, 0.46 + 0.09 * row }, { 0.37 + 0.15 * i, 0.51 + 0.09 * row });
    for (int i = 0; i < 4; ++i)
        c.Line({ 0.43 + 0.047 * i, 0.65 }, { 0.43 + 0.047 * i, 0.86 });
    c.Quad({ 0.38, 0.86 }, { 0.3, 0.94 }, { 0.3, 1.0 });
    c.Quad({ 0.62, 0.86 }, { 0.7, 0.94 }, { 0.7, 1.0 });
}

void Lighthouse(Canvas& c, Random& r)
{
    c.Polygon({ { 0.42, 0.3 }, { 0.58, 0.3 }, { 0.64, 0.8 }, { 0.36, 0.8 } });
    for (int i = 1; i <= 3; ++i) {
        // The tower widens by 0.06 on each side over a height of 0.5, and dx follows that slope.
        // For i = 2, y is 0.55 and dx 0.03, so the band runs from 0.39 to 0.61, exactly side to
        // side.
        const double y = 0.3 + 0.125 * i, dx = 0.06 * (y - 0.3) / 0.5;
        c.Line({ 0.42 - dx, y }, { 0.58 + dx, y });
    }
    c.Rect({ 0.4, 0.18 }, { 0.6, 0.3 });
    c.Line({ 0.5, 0.18 }, { 0.5, 0.3 });
    c.Polygon({ { 0.38, 0.18 }, { 0.5, 0.08 }, { 0.62, 0.18 } });
    c.Polygon({ { 0.62, 0.22 }, { 0.95, 0.12 }, { 0.95, 0.34 } });
    c.Polygon({ { 0.38, 0.22 }, { 0.05, 0.12 }, { 0.05, 0.34 } });
    c.Rect({ 0.46, 0.68 }, { 0.54, 0.8 });
    c.Quad({ 0.0, 0.82 }, { 0.5, 0.74 }, { 1.0, 0.82 });
    Waves(c, 0.9, 0.02, 5, r.Uniform(0, 6));
    for (int i = 0; i < 3; ++i)
        Stone(c, { 0.15 + 0.32 * i + r.Uniform(-0.03, 0.03), 0.8 }, 0.05);
    Cloud(c, { 0.2, 0.5 }, 0.06);
    Cloud(c, { 0.82, 0.48 }, 0.06);
    c.Line({ 0.0, 0.96 }, { 1.0, 0.96 });
}

void Village(Canvas& c, Random& r)
{
    const double tops[3] = { 0.5, 0.42, 0.52 };
    // Houses are 0.24 wide at a pitch of 0.32. The roofs overhang by about 0.02 each, which still
    // leaves a gap of about 0.04 between neighbours.
    for (int i = 0; i < 3; ++i)
        House(c, 0.05 + 0.32 * i, 0.29 + 0.32 * i, tops[i], 0.82, r);
    c.Line({ 0.0, 0.82 }, { 1.0, 0.82 });
    c.Rect({ 0.0, 0.9 }, { 1.0, 0.94 });
}

void TownHouse(Canvas& c, Random& r)
{
    c.Rect({ 0.25, 0.2 }, { 0.75, 0.88 });
    c.Polygon({ { 0.22, 0.2 }, { 0.78, 0.2 }, { 0.72, 0.12 }, { 0.28, 0.12 } });
    const int floors = r.Int(3, 4);
    // The rows share a fixed band of 0.54, so 3 floors are 0.18 high and 4 are 0.135, and the
    // windows shrink with them.
    const double h = 0.54 / floors;
    for (int f = 0; f < floors; ++f)
        for (int k = 0; k < 3; ++k)
            Window(c, { 0.3 + 0.15 * k, 0.25 + h * f }, 0.1, h * 0.6);
    c.Rect({ 0.43, 0.78 }, { 0.57, 0.88 });
    c.Arc({ 0.5, 0.78 }, 0.07, Pi, 2 * Pi);
    c.Line({ 0.0, 0.88 }, { 1.0, 0.88 });
}

} // namespace

// House and Window are not listed, as they are helpers whose parameters don't match Draw.
void AddHouses(std::vector<Design>& designs)
{
    designs.push_back({ "house_cottage", "houses", Cottage });
    designs.push_back({ "house_castle", "houses", Castle });
    designs.push_back({ "house_lighthouse", "houses", Lighthouse });
    designs.push_back({ "house_village", "houses", Village });
    designs.push_back({ "house_town", "houses", TownHouse });
}

} // namespace Tools::LineGen
