#pragma once

#include "platform/image/Image.h"

#include <vector>

namespace Tools::LineGen {

struct Point {
    double X = 0;
    double Y = 0;
};
inline Point operator+(Point a, Point b)
{
    return { a.X + b.X, a.Y + b.Y };
}
inline Point operator-(Point a, Point b)
{
    return { a.X - b.X, a.Y - b.Y };
}
inline Point operator*(Point a, double k)
{
    return { a.X * k, a.Y * k };
}
Point Polar(Point centre, double radius, double angle);
Point Lerp(Point a, Point b, double t);

using Path = std::vector<Point>;

// Ink coverage of a square picture, drawn in unit coordinates (0..1, y down) so a design renders
// at any size. Every primitive is anti-aliased: a pixel's ink is its distance-based coverage.
class Canvas {
public:
    explicit Canvas(int size);

    // The stroke width in unit coordinates used by the outline primitives.
    void SetWidth(double width) { _width = width; }
    double Width() const { return _width; }

    void Line(Point a, Point b);
    void Polyline(const Path& points);
    void Polygon(const Path& points); // closed
    void Circle(Point centre, double radius);
    void Ellipse(Point centre, double rx, double ry, double rotation = 0);
    void Arc(Point centre, double radius, double from, double to);
    void Quad(Point a, Point control, Point b);
    void Cubic(Point a, Point c1, Point c2, Point b);
    void Rect(Point topLeft, Point bottomRight);
    void Disc(Point centre, double radius); // filled, for pupils and dots

    Platform::Image::Image ToImage() const; // Gray8, dark ink on white

private:
    void Capsule(Point a, Point b);
    int _size;
    double _width = 0.006;
    std::vector<float> _ink;
};

// Sampled curves, shared by the designs.
Path EllipsePath(Point centre, double rx, double ry, double rotation = 0, int steps = 96);
Path ArcPath(Point centre, double radius, double from, double to, int steps = 48);
Path QuadPath(Point a, Point control, Point b, int steps = 24);
Path CubicPath(Point a, Point c1, Point c2, Point b, int steps = 32);
Path StarPath(Point centre, double outer, double inner, int points, double rotation = 0);
Path RegularPolygonPath(Point centre, double radius, int sides, double rotation = 0);
// A leaf or petal between two tips, bulging by width on both sides.
Path PetalPath(Point from, Point to, double width);
void Append(Path& path, const Path& more);

} // namespace Tools::LineGen
