// Vehicles: car, sailboat, rocket, train, hot-air balloon and aeroplane.
#include "linegen/Design.h"

#include <cmath>
#include <numbers>

namespace Tools::LineGen {

namespace {

// Draws each vehicle from fixed unit coordinates, with y growing downwards, and adds scenery
// around it. The random source only varies details such as wave phases, star positions and cloud
// sizes. Since the canvas keeps all ink, a shape drawn later does not cover an earlier one, and
// crossing outlines both remain visible. Numbers that belong together, such as a wheel's bottom
// and the ground, are repeated by hand and must be changed together.
constexpr double Pi = std::numbers::pi;

// Hub and spokes scale with the radius, and the spokes start on the hub circle: radius 0.08 gives
// a hub of 0.036.
void Wheel(Canvas& c, Point centre, double radius)
{
    c.Circle(centre, radius);
    c.Circle(centre, radius * 0.45);
    Spokes(c, centre, radius * 0.45, radius, 5);
}

// Takes no random values, so each seed gives the same car. The parameter stays because designs are
// called with a canvas and a random source.
void Car(Canvas& c, Random&)
{
    c.Polygon({ { 0.1, 0.62 }, { 0.1, 0.5 }, { 0.28, 0.47 }, { 0.36, 0.34 }, { 0.66, 0.34 }, { 0.76, 0.47 },
        { 0.9, 0.5 }, { 0.9, 0.62 } });
    c.Polygon({ { 0.39, 0.38 }, { 0.5, 0.38 }, { 0.5, 0.47 }, { 0.32, 0.47 } });
    c.Polygon({ { 0.54, 0.38 }, { 0.64, 0.38 }, { 0.71, 0.47 }, { 0.54, 0.47 } });
    c.Line({ 0.52, 0.47 }, { 0.52, 0.62 });
    c.Circle({ 0.86, 0.54 }, 0.02);
    // The centre at 0.64 plus the radius 0.08 gives 0.72, the height of the ground line below.
    Wheel(c, { 0.28, 0.64 }, 0.08);
    Wheel(c, { 0.72, 0.64 }, 0.08);
    c.Line({ 0.0, 0.72 }, { 1.0, 0.72 });
}

void Sailboat(Canvas& c, Random& r)
{
    c.Polygon({ { 0.18, 0.62 }, { 0.82, 0.62 }, { 0.7, 0.74 }, { 0.3, 0.74 } });
    c.Line({ 0.5, 0.14 }, { 0.5, 0.62 });
    // Both sails keep 0.02 away from the mast at x = 0.5, so the three outlines stay separate.
    c.Polygon({ { 0.52, 0.16 }, { 0.52, 0.58 }, { 0.78, 0.58 } });
    c.Polygon({ { 0.48, 0.2 }, { 0.48, 0.58 }, { 0.24, 0.58 } });
    c.Polygon({ { 0.5, 0.14 }, { 0.6, 0.1 }, { 0.5, 0.06 } });
    for (int i = 0; i < 3; ++i)
        c.Circle({ 0.38 + 0.12 * i, 0.68 }, 0.025);
    // Each random value is drawn in its own statement, which fixes their order. Swapping these
    // calls would change the picture for a given seed.
    Waves(c, 0.78, 0.02, 5, r.Uniform(0, 6));
    Waves(c, 0.88, 0.02, 4, r.Uniform(0, 6));
    c.Line({ 0.52, 0.3 }, { 0.7, 0.3 });
    c.Line({ 0.52, 0.44 }, { 0.74, 0.44 });
    c.Line({ 0.48, 0.36 }, { 0.3, 0.36 });
    c.Line({ 0.48, 0.48 }, { 0.26, 0.48 });
    for (int i = 0; i < 2; ++i) {
        // The two fish sit at x = 0.25 and 0.75. The tail starts at fish.X + 0.05, exactly where
        // the body ellipse ends.
        const Point fish { 0.25 + 0.5 * i, 0.95 };
        c.Ellipse(fish, 0.05, 0.025);
        c.Polygon({ { fish.X + 0.05, fish.Y }, { fish.X + 0.08, fish.Y - 0.02 }, { fish.X + 0.08, fish.Y + 0.02 } });
    }
}

void Rocket(Canvas& c, Random& r)
{
    c.Polygon({ { 0.5, 0.1 }, { 0.6, 0.28 }, { 0.6, 0.68 }, { 0.4, 0.68 }, { 0.4, 0.28 } });
    c.Line({ 0.4, 0.28 }, { 0.6, 0.28 });
    c.Circle({ 0.5, 0.4 }, 0.05);
    c.Line({ 0.4, 0.56 }, { 0.6, 0.56 });
    c.Polygon({ { 0.4, 0.52 }, { 0.3, 0.68 }, { 0.3, 0.76 }, { 0.4, 0.68 } });
    c.Polygon({ { 0.6, 0.52 }, { 0.7, 0.68 }, { 0.7, 0.76 }, { 0.6, 0.68 } });
    c.Polygon({ { 0.43, 0.68 }, { 0.57, 0.68 }, { 0.54, 0.76 }, { 0.46, 0.76 } });
    // The flame hangs from the middle of the nozzle's lower edge at y = 0.76.
    c.Polygon(PetalPath({ 0.5, 0.76 }, { 0.5, 0.94 }, 0.025));
    c.Circle({ 0.18, 0.22 }, 0.09);
    // With y pointing down, the negative angle lifts the right end of the planet's ring.
    c.Ellipse({ 0.18, 0.22 }, 0.14, 0.03, -0.3);
    // Only x is random. The heights 0.12, 0.32, 0.52 and 0.72 are far enough apart for a radius of
    // 0.035 that these stars cannot touch each other.
    for (int i = 0; i < 4; ++i)
        c.Polygon(StarPath({ r.Uniform(0.7, 0.9), 0.12 + 0.2 * i }, 0.035, 0.015, 5));
    c.Circle({ 0.16, 0.6 }, 0.05);
    c.Circle({ 0.18, 0.22 }, 0.04);
    c.Circle({ 0.13, 0.87 }, 0.08);
    c.Circle({ 0.85, 0.9 }, 0.05);
    for (int i = 0; i < 3; ++i)
        c.Polygon(StarPath({ 0.3 + 0.4 * i, 0.88 - 0.1 * (i % 2) }, 0.03, 0.013, 5));
}

void Train(Canvas& c, Random& r)
{
    c.Rect({ 0.44, 0.4 }, { 0.7, 0.66 });
    c.Rect({ 0.48, 0.44 }, { 0.66, 0.54 });
    c.Rect({ 0.7, 0.5 }, { 0.92, 0.66 });
    c.Rect({ 0.76, 0.36 }, { 0.82, 0.5 });
    c.Polygon({ { 0.74, 0.36 }, { 0.84, 0.36 }, { 0.82, 0.32 }, { 0.76, 0.32 } });
    c.Polygon({ { 0.42, 0.4 }, { 0.72, 0.4 }, { 0.7, 0.36 }, { 0.44, 0.36 } });
    c.Rect({ 0.08, 0.48 }, { 0.4, 0.66 });
    c.Rect({ 0.13, 0.52 }, { 0.23, 0.6 });
    c.Rect({ 0.26, 0.52 }, { 0.36, 0.6 });
    c.Line({ 0.4, 0.62 }, { 0.44, 0.62 });
    // The first two wheels lie under the wagon, the next two under the tall box from 0.44 to 0.7,
    // and the last under the front part.
    for (double x : { 0.16, 0.32, 0.52, 0.64, 0.84 })
        Wheel(c, { x, 0.7 }, 0.05);
    c.Line({ 0.0, 0.76 }, { 1.0, 0.76 });
    // The puffs drift left and up from above the chimney while growing. The random part is at most
    // 0.005, below the 0.01 step, so each puff stays larger than the one before.
    for (int i = 0; i < 3; ++i)
        Cloud(c, { 0.78 - 0.1 * i, 0.24 - 0.06 * i }, 0.035 + 0.01 * i + r.Uniform(0, 0.005));
}

void Balloon(Canvas& c, Random& r)
{
    const Point centre { 0.5, 0.34 };
    c.Circle(centre, 0.24);
    // Half widths 0.06, 0.12 and 0.18 share the circle's full height, so the seams meet at the top
    // and bottom. A fourth would repeat the circle itself.
    for (int i = 1; i <= 3; ++i) {
        const double w = 0.24 * i / 4;
        c.Ellipse(centre, w, 0.24);
    }
    c.Line({ 0.34, 0.52 }, { 0.44, 0.7 });
    c.Line({ 0.66, 0.52 }, { 0.56, 0.7 });
    c.Rect({ 0.43, 0.7 }, { 0.57, 0.8 });
    c.Line({ 0.43, 0.74 }, { 0.57, 0.74 });
    Cloud(c, { 0.16, 0.7 }, 0.07);
    Cloud(c, { 0.84, 0.6 }, 0.06 + r.Uniform(0, 0.01));
    Waves(c, 0.9, 0.03, 2);
    // The circle equation gives the half width of each horizontal band: y = 0.16 is 0.75 of the
    // radius above the centre, so it is 0.236 * 0.661, about 0.156. Using 0.236 instead of 0.24
    // ends the lines just inside the outline. Each y must stay within 0.24 of 0.34, or the square
    // root gets a negative argument.
    for (int i = 0; i < 3; ++i) {
        const double y = 0.16 + 0.12 * i;
        c.Line({ 0.5 - 0.236 * std::sqrt(1 - ((y - 0.34) / 0.24) * ((y - 0.34) / 0.24)), y },
            { 0.5 + 0.236 * std::sqrt(1 - ((y - 0.34) / 0.24) * ((y - 0.34) / 0.24)), y });
    }
    c.Circle({ 0.84, 0.16 }, 0.08);
    c.Line({ 0.84, 0.24 }, { 0.84, 0.3 });
    c.Rect({ 0.82, 0.3 }, { 0.86, 0.33 });
    c.Line({ 0.76, 0.16 }, { 0.92, 0.16 });
}

void Aeroplane(Canvas& c, Random& r)
{
    c.Ellipse({ 0.5, 0.45 }, 0.36, 0.08);
    c.Polygon({ { 0.44, 0.47 }, { 0.56, 0.47 }, { 0.44, 0.74 }, { 0.36, 0.74 } });
    c.Polygon({ { 0.44, 0.43 }, { 0.54, 0.43 }, { 0.46, 0.22 }, { 0.4, 0.22 } });
    c.Polygon({ { 0.16, 0.42 }, { 0.1, 0.24 }, { 0.16, 0.24 }, { 0.26, 0.39 } });
    for (int i = 0; i < 4; ++i)
        c.Circle({ 0.58 + 0.06 * i, 0.44 }, 0.018);
    // Runs from straight up through the right to straight down, so the nose bulges to x = 0.89,
    // past the body's end at 0.86.
    c.Arc({ 0.84, 0.45 }, 0.05, -Pi / 2, Pi / 2);
    Cloud(c, { 0.2, 0.82 }, 0.08 + r.Uniform(0, 0.01));
    Cloud(c, { 0.75, 0.84 }, 0.07);
    Cloud(c, { 0.8, 0.14 }, 0.06);
    Sun(c, { 0.15, 0.14 }, 0.06, 12);
    c.Line({ 0.16, 0.48 }, { 0.8, 0.48 });
    Cloud(c, { 0.48, 0.9 }, 0.05 + r.Uniform(0, 0.01));
    // The base at x = 0.14 touches the left tip of the body ellipse, 0.5 - 0.36.
    c.Polygon({ { 0.14, 0.44 }, { 0.06, 0.47 }, { 0.14, 0.5 } });
}

} // namespace

void AddVehicles(std::vector<Design>& designs)
{
    designs.push_back({ "vehicle_car", "vehicles", Car });
    designs.push_back({ "vehicle_sailboat", "vehicles", Sailboat });
    designs.push_back({ "vehicle_rocket", "vehicles", Rocket });
    designs.push_back({ "vehicle_train", "vehicles", Train });
    designs.push_back({ "vehicle_balloon", "vehicles", Balloon });
    designs.push_back({ "vehicle_aeroplane", "vehicles", Aeroplane });
}

} // namespace Tools::LineGen
