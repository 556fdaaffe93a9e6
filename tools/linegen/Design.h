#pragma once

#include "linegen/Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::LineGen {

// A small deterministic generator (SplitMix64), identical on every platform and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : _state(seed)
    {
    }
    std::uint64_t Next();
    double Uniform(double low, double high);
    int Int(int low, int high); // inclusive
    bool Chance(double p) { return Uniform(0, 1) < p; }

private:
    std::uint64_t _state;
};

// One picture of the set: a name, the category it is listed under, and how to draw it.
struct Design {
    std::string Name;
    std::string Category;
    void (*Draw)(Canvas& canvas, Random& random);
};

void AddMandalas(std::vector<Design>& designs);
void AddFlowers(std::vector<Design>& designs);
void AddAnimals(std::vector<Design>& designs);
void AddVehicles(std::vector<Design>& designs);
void AddHouses(std::vector<Design>& designs);
void AddPatterns(std::vector<Design>& designs);
void AddLandscapes(std::vector<Design>& designs);
void AddOrnaments(std::vector<Design>& designs);

// Every design in a fixed order: the categories in the order above, each in its own order.
const std::vector<Design>& AllDesigns();

// Shared motifs.
void Petals(Canvas& canvas, Point centre, double from, double to, int count, double width, double phase = 0);
void Scallops(Canvas& canvas, Point centre, double radius, int count, double depth, double phase = 0);
void DotRing(Canvas& canvas, Point centre, double radius, int count, double dotRadius, double phase = 0);
void Spokes(Canvas& canvas, Point centre, double from, double to, int count, double phase = 0);
void Leaf(Canvas& canvas, Point from, Point to, double width); // with a midrib
void Cloud(Canvas& canvas, Point centre, double size);
void Sun(Canvas& canvas, Point centre, double radius, int rays);
void Tree(Canvas& canvas, Point base, double height);
void Waves(Canvas& canvas, double y, double amplitude, int count, double phase = 0); // a full-width wavy line
void Grass(Canvas& canvas, double y); // a ground line
void SmallFlower(Canvas& canvas, Point centre, double size);
void Stone(Canvas& canvas, Point centre, double size);

} // namespace Tools::LineGen
