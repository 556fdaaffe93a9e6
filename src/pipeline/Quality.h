#pragma once

#include "pipeline/Distance.h"
#include "pipeline/Segmenter.h"
#include "platform/core/Expected.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tools::Pipeline {

// The quality rules of a shipped picture, read from assets/catalogue/quality.json. Lengths are
// fractions of the picture's side unless they say otherwise.
struct QualityRules {
    double FingertipDp = 32;
    double FitWidthDp = 360;
    double DeepestZoom = 6;
    double MinRegionFraction = 0.0001;
    double DesignLineWidth = 0.0035;
    double MinLineWidth = 0.0025;
    double MaxLineWidth = 0.0075;
    double MaxThickInkFraction = 0.12;
    int MinHashDistance = 8;
    int PreviewMinSide = 128;
    int PreviewMaxSide = 512;
    double PreviewMinInk = 0.01;
    double PreviewMaxInk = 0.5;
    int PreviewMinContrast = 128;
    std::map<std::string, std::pair<int, int>> RegionCounts; // by category; "default" for the rest

    // The smallest distance (pixels) from a region's deepest point to its edge: half a fingertip
    // at the deepest zoom of a picture shown at fit on the narrowest screen.
    double MinInteriorRadius(int side) const;
    int MinRegionPixels(int side) const;
    // options with the fingertip rule's smallest region and interior radius at this side.
    SegmentOptions ForSide(int side, SegmentOptions options = {}) const;
    // The ranges that apply to a picture listed in these categories.
    std::map<std::string, std::pair<int, int>> RegionCountRanges(const std::vector<std::string>& categories) const;
};

Platform::Core::Expected<QualityRules> ParseQualityRules(const std::string& json);

// What the rules look at in one picture.
struct PictureMeasures {
    int Side = 0;
    int Regions = 0;
    int SmallRegions = 0; // under the fingertip rule
    double LineWidth = 0; // typical width of the lines, fraction of the side
    double ThickInk = 0; // fraction of the ink deeper than the widest line
    std::uint64_t Hash = 0;
};

PictureMeasures MeasurePicture(const Platform::Image::Image& segments, const Platform::Image::Image& outlines,
    const QualityRules& rules, Cores cores = Cores::All);

// A 64-bit perceptual hash (low frequencies of the cosine transform of a 32x32 reduction of the
// image's darkness): near-identical pictures differ in few bits.
std::uint64_t PerceptualHash(const Platform::Image::Image& image);
int HashDistance(std::uint64_t a, std::uint64_t b);

// Each broken rule as a sentence; empty when the picture passes.
std::vector<std::string> PictureProblems(
    const QualityRules& rules, const std::vector<std::string>& categories, const PictureMeasures& measures);
std::vector<std::string> PreviewProblems(const QualityRules& rules, const Platform::Image::Image& preview);

} // namespace Tools::Pipeline
