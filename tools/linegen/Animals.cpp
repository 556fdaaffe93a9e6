// Animals: simple friendly shapes with big eyes.
#include "linegen/Design.h"

#include <numbers>

namespace Tools::LineGen {

namespace {

constexpr double Pi = std::numbers::pi;

// The inner disc sits off centre, which gives the eye a direction. For radius 0.035 it moves by
// 0.007 and 0.0035 and has radius 0.01575. Its far side reaches about 0.67 of the radius, so it
// stays inside the circle at any size.
void Eye(Canvas& c, Point centre, double radius)
{
    c.Circle(centre, radius);
    c.Disc({ centre.X + radius * 0.2, centre.Y + radius * 0.1 }, radius * 0.45);
}

// Positions are fractions of the picture with y growing downwards: the head at 0.36 lies above the
// body at 0.7. The random values are taken in the order written, so a new draw placed before the
// others shifts what they get.
void Cat(Canvas& c, Random& r)
{
    const Point head { 0.5, 0.36 };
    c.Ellipse({ 0.5, 0.7 }, 0.2, 0.2);
    c.Ellipse({ 0.5, 0.74 }, 0.1, 0.12);
    c.Circle(head, 0.18);
    c.Polygon({ { 0.35, 0.27 }, { 0.36, 0.1 }, { 0.46, 0.2 } });
    c.Polygon({ { 0.65, 0.27 }, { 0.64, 0.1 }, { 0.54, 0.2 } });
    Eye(c, { 0.43, 0.34 }, 0.035);
    Eye(c, { 0.57, 0.34 }, 0.035);
    c.Polygon({ { 0.48, 0.41 }, { 0.52, 0.41 }, { 0.5, 0.44 } });
    c.Arc({ 0.47, 0.44 }, 0.03, 0.2, Pi - 0.6);
    c.Arc({ 0.53, 0.44 }, 0.03, 0.6, Pi - 0.2);
    // Puts the tip of the tail between y 0.45 and 0.55.
    const double tail = r.Uniform(-0.05, 0.05);
    c.Polygon(PetalPath({ 0.68, 0.82 }, { 0.9, 0.5 + tail }, 0.02));
    c.Ellipse({ 0.42, 0.9 }, 0.06, 0.03);
    c.Ellipse({ 0.58, 0.9 }, 0.06, 0.03);
    c.Line({ 0.0, 0.93 }, { 1.0, 0.93 });
    const Point ball { 0.2, 0.84 };
    c.Circle(ball, 0.08);
    // The two seams bulge towards each other and touch at the ball's centre, x = 0.2. At the angle
    // 0.9 each ends about 0.087 from that centre, just outside the radius of 0.08, so the seams
    // cut the ball right through.
    c.Arc({ 0.1, 0.84 }, 0.1, -0.9, 0.9);
    c.Arc({ 0.3, 0.84 }, 0.1, Pi - 0.9, Pi + 0.9);
    c.Line({ 0.5, 0.2 }, { 0.5, 0.28 });
    const Point stars[3] = { { 0.1, 0.1 }, { 0.9, 0.12 }, { 0.12, 0.5 } };
    for (const Point& star : stars)
        c.Polygon(StarPath({ star.X + r.Uniform(0, 0.03), star.Y }, 0.035, 0.015, 5));
}

void Fish(Canvas& c, Random& r)
{
    const Point body { 0.45, 0.48 };
    c.Ellipse(body, 0.26, 0.17);
    // The body reaches x = 0.71, so a tail starting at 0.69 overlaps it and leaves no gap between
    // the two.
    c.Polygon({ { 0.69, 0.48 }, { 0.88, 0.34 }, { 0.84, 0.48 }, { 0.88, 0.62 } });
    c.Polygon({ { 0.4, 0.32 }, { 0.5, 0.22 }, { 0.58, 0.34 } });
    c.Arc({ 0.3, 0.48 }, 0.13, -Pi / 2.6, Pi / 2.6);
    for (int i = 0; i < 3; ++i)
        c.Arc({ 0.42 + 0.08 * i, 0.48 }, 0.1, -Pi / 3, Pi / 3);
    Eye(c, { 0.27, 0.44 }, 0.03);
    // Bubbles grow as they rise: radii 0.02, 0.03 and 0.04 at y 0.30, 0.22 and 0.14. They are
    // spaced so that they do not touch.
    for (int i = 0; i < 3; ++i)
        c.Circle({ 0.14 + 0.03 * i, 0.3 - 0.08 * i }, 0.02 + 0.01 * i);
    // Seaweed grows between the pebbles, never across them.
    for (int i = 0; i < 4; ++i) {
        // Stalks start near x 0.2, 0.4, 0.6 and 0.8, halfway between the pebbles at 0.1, 0.3 and
        // so on. With both shifts of 0.01 against each other, the bases are still 0.08 from a
        // pebble's centre, against a pebble size of 0.06; larger shifts would use that up.
        const double x = 0.2 + 0.2 * i + r.Uniform(-0.01, 0.01);
        c.Polygon(PetalPath({ x, 0.975 }, { x + 0.02, 0.78 }, 0.012));
    }
    Waves(c, 0.08, 0.015, 4);
    // At x = 0.34 the body's outline lies at about y 0.326 and 0.634, so this line spans nearly
    // its full height and has to move with the body.
    c.Line({ 0.34, 0.33 }, { 0.34, 0.63 });
    for (int i = 0; i < 5; ++i)
        Stone(c, { 0.1 + 0.2 * i + r.Uniform(-0.01, 0.01), 0.93 }, 0.06);
}

void Owl(Canvas& c, Random& r)
{
    c.Ellipse({ 0.5, 0.52 }, 0.24, 0.3);
    c.Polygon({ { 0.3, 0.32 }, { 0.32, 0.16 }, { 0.42, 0.26 } });
    c.Polygon({ { 0.7, 0.32 }, { 0.68, 0.16 }, { 0.58, 0.26 } });
    // The rings are 0.18 apart and 0.16 wide, which leaves a gap of 0.02 between them.
    c.Circle({ 0.41, 0.38 }, 0.08);
    c.Circle({ 0.59, 0.38 }, 0.08);
    Eye(c, { 0.41, 0.38 }, 0.04);
    Eye(c, { 0.59, 0.38 }, 0.04);
    c.Polygon({ { 0.47, 0.46 }, { 0.53, 0.46 }, { 0.5, 0.52 } });
    c.Polygon(PetalPath({ 0.3, 0.42 }, { 0.33, 0.72 }, 0.04));
    c.Polygon(PetalPath({ 0.7, 0.42 }, { 0.67, 0.72 }, 0.04));
    const int rows = r.Int(2, 3);
    // Odd rows shift left by 0.03, half the spacing, so the feathers are staggered: centres at
    // 0.44, 0.50, 0.56, then 0.41, 0.47, 0.53. The radius of 0.03 makes neighbours in a row meet
    // end to end.
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < 3; ++i)
            c.Arc({ 0.44 + 0.06 * i - 0.03 * (row % 2), 0.58 + 0.07 * row }, 0.03, 0, Pi);
    // The top edge at 0.82 is where the body ends (0.52 + 0.3), so the owl sits on the branch. The
    // feet at 0.81 straddle that edge.
    c.Rect({ 0.05, 0.82 }, { 0.95, 0.87 });
    for (int i = 0; i < 3; ++i)
        c.Ellipse({ 0.44 + 0.06 * i, 0.81 }, 0.02, 0.02);
    c.Arc({ 0.14, 0.14 }, 0.08, -Pi / 2, Pi / 2);
    c.Arc({ 0.08, 0.14 }, 0.07, -1.1, 1.1);
    for (int i = 0; i < 4; ++i)
        c.Polygon(StarPath({ 0.9 - 0.05 * (i % 2), 0.1 + 0.16 * i + r.Uniform(0, 0.02) }, 0.03, 0.013, 5));
    Leaf(c, { 0.8, 0.86 }, { 0.92, 0.96 }, 0.025);
    Leaf(c, { 0.2, 0.87 }, { 0.08, 0.97 }, 0.025);
}

void Butterfly(Canvas& c, Random& r)
{
    c.Ellipse({ 0.5, 0.5 }, 0.03, 0.22);
    c.Circle({ 0.5, 0.25 }, 0.04);
    c.Quad({ 0.49, 0.22 }, { 0.44, 0.12 }, { 0.4, 0.1 });
    c.Quad({ 0.51, 0.22 }, { 0.56, 0.12 }, { 0.6, 0.1 });
    // Runs for -1 and +1, mirroring the offsets and the tilt of the wings about x = 0.5. The
    // random draw is inside the loop, so the lower spots may differ slightly in size from left to
    // right.
    for (int side = -1; side <= 1; side += 2) {
        c.Ellipse({ 0.5 + side * 0.22, 0.38 }, 0.19, 0.14, side * 0.5);
        c.Ellipse({ 0.5 + side * 0.18, 0.64 }, 0.13, 0.11, -side * 0.5);
        c.Circle({ 0.5 + side * 0.24, 0.36 }, 0.06);
        c.Circle({ 0.5 + side * 0.3, 0.43 }, 0.025);
        c.Circle({ 0.5 + side * 0.18, 0.66 }, 0.04 + r.Uniform(0, 0.01));
        c.Circle({ 0.5 + side * 0.14, 0.3 }, 0.03);
        c.Circle({ 0.5 + side * 0.27, 0.58 }, 0.022);
    }
    // The half length of 0.025 stays just within the body, whose half width at these heights is
    // about 0.026 to 0.03.
    for (int i = 0; i < 4; ++i)
        c.Line({ 0.475, 0.4 + 0.07 * i }, { 0.525, 0.4 + 0.07 * i });
    for (int i = 0; i < 4; ++i)
        SmallFlower(c, { 0.12 + 0.25 * i + r.Uniform(-0.02, 0.02), 0.9 }, 0.06);
}

void Snail(Canvas& c, Random& r)
{
    const Point shell { 0.5, 0.52 };
    Path spiral;
    // Radius grows from 0.02 to 0.24 over 5 Pi, two and a half turns in steps of 3 degrees. The
    // end lands on the shell's circle of radius 0.24, which closes the last band; the two values
    // and the outer radius of the spokes belong together.
    for (int i = 0; i <= 300; ++i) {
        const double t = i / 300.0;
        spiral.push_back(Polar(shell, 0.22 * t + 0.02, t * 5 * Pi));
    }
    c.Polyline(spiral);
    c.Circle(shell, 0.24);
    // The curve and the line that follow start from the two ends of this path, so the outline
    // joins up only while those points stay equal.
    c.Polyline({ { 0.15, 0.76 }, { 0.82, 0.76 }, { 0.9, 0.7 }, { 0.86, 0.52 } });
    c.Quad({ 0.15, 0.76 }, { 0.14, 0.68 }, { 0.27, 0.7 });
    c.Line({ 0.86, 0.52 }, { 0.74, 0.56 });
    c.Line({ 0.84, 0.53 }, { 0.83, 0.38 });
    c.Line({ 0.8, 0.54 }, { 0.75, 0.4 });
    // Each disc covers the upper end of its feeler, 0.01 below the disc's centre.
    c.Disc({ 0.83, 0.37 }, 0.02);
    c.Disc({ 0.75, 0.39 }, 0.02);
    Grass(c, 0.82 + r.Uniform(0, 0.02));
    Spokes(c, shell, 0.03, 0.24, 6);
    for (int i = 0; i < 2; ++i) {
        const double x = 0.12 + 0.72 * i;
        // The half circle and the line below it share both ends, x - 0.06 and x + 0.06, which
        // closes the cap.
        c.Arc({ x, 0.88 }, 0.06, Pi, 2 * Pi);
        c.Line({ x - 0.06, 0.88 }, { x + 0.06, 0.88 });
        c.Rect({ x - 0.015, 0.88 }, { x + 0.015, 0.95 });
    }
}

void Turtle(Canvas& c, Random& r)
{
    // The arc runs from x 0.2 to 0.8 at y 0.6, and the next line joins those same points to close
    // the shell.
    c.Arc({ 0.5, 0.6 }, 0.3, Pi, 2 * Pi);
    c.Line({ 0.2, 0.6 }, { 0.8, 0.6 });
    c.Polygon(RegularPolygonPath({ 0.5, 0.46 }, 0.08, 6));
    // The extra 0.12 from i = 2 on skips one place in the row: the centres are at x 0.32, 0.44,
    // 0.68 and 0.80.
    for (int i = 0; i < 4; ++i)
        c.Polygon(RegularPolygonPath({ 0.32 + 0.12 * i + (i > 1 ? 0.12 : 0), 0.53 }, 0.055, 6));
    c.Circle({ 0.88, 0.52 }, 0.07);
    Eye(c, { 0.9, 0.5 }, 0.015);
    c.Line({ 0.81, 0.56 }, { 0.79, 0.6 });
    for (int i = 0; i < 2; ++i)
        c.Ellipse({ 0.3 + 0.4 * i, 0.68 }, 0.05, 0.08);
    c.Polygon({ { 0.2, 0.6 }, { 0.12, 0.64 }, { 0.2, 0.64 } });
    c.Line({ 0.0, 0.76 }, { 1.0, 0.76 });
    for (int i = 0; i < 4; ++i)
        SmallFlower(c, { 0.12 + 0.25 * i + r.Uniform(-0.03, 0.03), 0.88 }, 0.05);
    c.Arc({ 0.5, 0.6 }, 0.22, Pi + 0.3, 2 * Pi - 0.3);
}

void Bird(Canvas& c, Random& r)
{
    c.Ellipse({ 0.45, 0.52 }, 0.2, 0.15);
    c.Circle({ 0.62, 0.38 }, 0.1);
    Eye(c, { 0.64, 0.36 }, 0.022);
    c.Polygon({ { 0.71, 0.36 }, { 0.8, 0.4 }, { 0.71, 0.43 } });
    c.Polygon(PetalPath({ 0.32, 0.5 }, { 0.55, 0.52 }, 0.04));
    c.Polygon({ { 0.27, 0.5 }, { 0.08, 0.42 }, { 0.1, 0.56 } });
    // The legs start less than 0.01 inside the body's lower edge and end on the top of the perch
    // at 0.74, so body, legs and perch connect.
    c.Line({ 0.42, 0.66 }, { 0.42, 0.74 });
    c.Line({ 0.5, 0.66 }, { 0.5, 0.74 });
    c.Rect({ 0.02, 0.74 }, { 0.98, 0.79 });
    Leaf(c, { 0.8, 0.76 }, { 0.92, 0.64 }, 0.025);
    Leaf(c, { 0.2, 0.77 }, { 0.1, 0.88 }, 0.025);
    // Three feather lines run together at (0.25, 0.5), near the tail's front corner.
    for (int i = 0; i < 3; ++i)
        c.Line({ 0.12 + 0.03 * i, 0.45 + 0.015 * i }, { 0.25, 0.5 });
    for (int i = 0; i < 3; ++i)
        SmallFlower(c, { 0.3 + 0.25 * i + r.Uniform(-0.03, 0.03), 0.9 }, 0.05);
}

} // namespace

// Appends without clearing, so designs already in the list stay. The drawing functions are stored,
// not called; a new animal needs its function above and an entry here.
void AddAnimals(std::vector<Design>& designs)
{
    designs.push_back({ "animal_cat", "animals", Cat });
    designs.push_back({ "animal_fish", "animals", Fish });
    designs.push_back({ "animal_owl", "animals", Owl });
    designs.push_back({ "animal_butterfly", "animals", Butterfly });
    designs.push_back({ "animal_snail", "animals", Snail });
    designs.push_back({ "animal_turtle", "animals", Turtle });
    designs.push_back({ "animal_bird", "animals", Bird });
}

} // namespace Tools::LineGen
