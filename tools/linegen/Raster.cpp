/*
 * Turns shapes given in unit coordinates into an ink map and then into a grey picture. Outline
 * primitives sample their curve into a Path, which Polyline or Polygon splits into segments for
 * Capsule to paint; Disc fills its pixels directly. Both painters keep the larger of the old and
 * new ink in _ink, so drawing order does not matter and overlaps do not darken. The free path
 * functions touch no canvas, so designs can build an outline and hand it to Polygon.
 */
#include "linegen/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tools::LineGen {

// Since y points down, growing angles turn clockwise on the picture and -pi / 2 points up.
Point Polar(Point centre, double radius, double angle)
{
    return { centre.X + radius * std::cos(angle), centre.Y + radius * std::sin(angle) };
}

Point Lerp(Point a, Point b, double t)
{
    return a + (b - a) * t;
}

// The cast comes before the product, so the pixel count is computed as size_t and not as int. A
// negative size would wrap to a huge count.
Canvas::Canvas(int size)
    : _size(size)
    , _ink(static_cast<std::size_t>(size) * size, 0.0f)
{
}

// Coverage of a round-capped segment: 1 inside, falling linearly over one pixel at the edge.
void Canvas::Capsule(Point a, Point b)
{
    const double s = _size;
    a = a * s;
    b = b * s;
    // Strokes never get thinner than one pixel, so they stay visible in small pictures: width
    // 0.006 at 100 pixels would give a half width of 0.3, raised to 0.5.
    const double half = std::max(0.5, _width * s / 2);
    // The box has a spare pixel around it for the soft edge and is clipped to the picture. A
    // segment wholly outside gives a start beyond its end, and the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.X, b.X) - half - 1)));
    const int x1 = std::min(_size - 1, static_cast<int>(std::ceil(std::max(a.X, b.X) + half + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.Y, b.Y) - half - 1)));
    const int y1 = std::min(_size - 1, static_cast<int>(std::ceil(std::max(a.Y, b.Y) + half + 1)));
    const Point d = b - a;
    const double len2 = d.X * d.X + d.Y * d.Y;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Point p { x + 0.5 - a.X, y + 0.5 - a.Y };
            // t is the nearest position along the segment; clamping it makes the ends round. A
            // segment of zero length would divide by zero, so it uses t = 0 and becomes a round
            // dot.
            const double t = len2 > 0 ? std::clamp((p.X * d.X + p.Y * d.Y) / len2, 0.0, 1.0) : 0.0;
            const double dx = p.X - d.X * t, dy = p.Y - d.Y * t;
            // With half = 3, a pixel centre 2.5 from the line gets full ink, one at 3 gets half
            // and one at 3.5 none.
            const double cover = std::clamp(half + 0.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            float& ink = _ink[static_cast<std::size_t>(y) * _size + x];
            ink = std::max(ink, static_cast<float>(cover));
        }
    }
}

void Canvas::Line(Point a, Point b)
{
    Capsule(a, b);
}

void Canvas::Polyline(const Path& points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        Capsule(points[i - 1], points[i]);
    // A lone point still leaves a dot, while an empty path draws nothing.
    if (points.size() == 1)
        Capsule(points[0], points[0]);
}

void Canvas::Polygon(const Path& points)
{
    Polyline(points);
    // With two points the closing edge would only retrace the first one.
    if (points.size() > 2)
        Capsule(points.back(), points.front());
}

void Canvas::Circle(Point centre, double radius)
{
    Ellipse(centre, radius, radius);
}

void Canvas::Ellipse(Point centre, double rx, double ry, double rotation)
{
    // The step count grows with the larger radius in pixels: radius 0.3 at 1000 pixels gives 240
    // steps. The lower limit keeps tiny circles round, the upper one bounds the work.
    const int steps = std::clamp(static_cast<int>(std::max(rx, ry) * _size * 0.8), 24, 720);
    Polygon(EllipsePath(centre, rx, ry, rotation, steps));
}

void Canvas::Arc(Point centre, double radius, double from, double to)
{
    const int steps = std::clamp(static_cast<int>(radius * _size * std::abs(to - from) * 0.15), 8, 720);
    Polyline(ArcPath(centre, radius, from, to, steps));
}

void Canvas::Quad(Point a, Point control, Point b)
{
    Polyline(QuadPath(a, control, b, 48));
}
void Canvas::Cubic(Point a, Point c1, Point c2, Point b)
{
    Polyline(CubicPath(a, c1, c2, b, 64));
}

void Canvas::Rect(Point topLeft, Point bottomRight)
{
    Polygon({ topLeft, { bottomRight.X, topLeft.Y }, bottomRight, { topLeft.X, bottomRight.Y } });
}

// Ignores the stroke width: ink depends on the distance from the centre alone, and a pixel centre
// exactly on the radius gets half ink.
void Canvas::Disc(Point centre, double radius)
{
    const double s = _size, r = radius * s;
    const Point c = centre * s;
    const int x0 = std::max(0, static_cast<int>(c.X - r - 1)), x1 = std::min(_size - 1, static_cast<int>(c.X + r + 1));
    const int y0 = std::max(0, static_cast<int>(c.Y - r - 1)), y1 = std::min(_size - 1, static_cast<int>(c.Y + r + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - c.X, y + 0.5 - c.Y);
            float& ink = _ink[static_cast<std::size_t>(y) * _size + x];
            ink = std::max(ink, static_cast<float>(std::clamp(r + 0.5 - d, 0.0, 1.0)));
        }
    }
}

Platform::Image::Image Canvas::ToImage() const
{
    Platform::Image::Image image { _size, _size, Platform::Image::PixelFormat::Gray8, {} };
    image.Pixels.resize(_ink.size());
    // Ink stays within 0 to 1, so the result fits a byte: no ink gives 255, full ink 0 and half
    // ink 128.
    for (std::size_t i = 0; i < _ink.size(); ++i)
        image.Pixels[i] = static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - _ink[i])));
    return image;
}

// Leaves out the repeated start point, because Polygon adds the closing edge. ArcPath, in
// contrast, includes both ends and returns steps + 1 points.
Path EllipsePath(Point centre, double rx, double ry, double rotation, int steps)
{
    Path path;
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * std::numbers::pi * i / steps;
        const double x = rx * std::cos(a), y = ry * std::sin(a);
        path.push_back({ centre.X + x * c - y * s, centre.Y + x * s + y * c });
    }
    return path;
}

Path ArcPath(Point centre, double radius, double from, double to, int steps)
{
    Path path;
    for (int i = 0; i <= steps; ++i)
        path.push_back(Polar(centre, radius, from + (to - from) * i / steps));
    return path;
}

Path QuadPath(Point a, Point control, Point b, int steps)
{
    Path path;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        path.push_back(Lerp(Lerp(a, control, t), Lerp(control, b, t), t));
    }
    return path;
}

Path CubicPath(Point a, Point c1, Point c2, Point b, int steps)
{
    Path path;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Repeated interpolation between the control points (de Casteljau) gives the point on the
        // curve, and the ends come out at a and b.
        const Point ab = Lerp(a, c1, t), bc = Lerp(c1, c2, t), cd = Lerp(c2, b, t);
        path.push_back(Lerp(Lerp(ab, bc, t), Lerp(bc, cd, t), t));
    }
    return path;
}

// Tips and notches alternate every pi / points, starting with a tip straight up: five points put
// tips 72 degrees apart with a notch halfway. RegularPolygonPath instead starts its first corner
// at the right.
Path StarPath(Point centre, double outer, double inner, int points, double rotation)
{
    Path path;
    for (int i = 0; i < points * 2; ++i)
        path.push_back(
            Polar(centre, i % 2 ? inner : outer, rotation - std::numbers::pi / 2 + std::numbers::pi * i / points));
    return path;
}

Path RegularPolygonPath(Point centre, double radius, int sides, double rotation)
{
    Path path;
    for (int i = 0; i < sides; ++i)
        path.push_back(Polar(centre, radius, rotation + 2 * std::numbers::pi * i / sides));
    return path;
}

Path PetalPath(Point from, Point to, double width)
{
    const Point d = to - from;
    const Point normal { -d.Y, d.X };
    const double len = std::hypot(d.X, d.Y);
    const Point n = len > 0 ? normal * (width / len) : Point {};
    const Point mid = Lerp(from, to, 0.5);
    // A quadratic curve reaches only half its control point's offset, so the control sits at twice
    // the width: width 0.03 needs an offset of 0.06. Tips that coincide leave n at zero, which
    // avoids a division by zero.
    Path path = QuadPath(from, mid + n * 2, to);
    Path back = QuadPath(to, mid - n * 2, from);
    // The way back drops its first and last points, which repeat the two tips. With the default 24
    // steps the outline has 25 + 23 = 48 points.
    path.insert(path.end(), back.begin() + 1, back.end() - 1);
    return path;
}

void Append(Path& path, const Path& more)
{
    path.insert(path.end(), more.begin(), more.end());
}

} // namespace Tools::LineGen
