/*
 * Judges a picture against numeric rules and returns the complaints as text. ParseQualityRules
 * reads the limits, MeasurePicture boils the segment map and the outlines down to a few numbers,
 * and PictureProblems compares the two. Limits on regions and lines are kept apart from pixel size
 * and scaled by the picture's longer side, so one set of rules serves different resolutions.
 * ForSide gives the segmenter its limits from the same formulas that MeasurePicture checks with.
 * PreviewProblems judges the small outline image on its own.
 */
#include "pipeline/Quality.h"

#include "pipeline/Distance.h"
#include "pipeline/SegmentMap.h"
#include "pipeline/Segmenter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace Tools::Pipeline {

using Platform::Core::Error;
using Platform::Core::Fail;
using Platform::Image::Image;

// The radius in pixels of a fingertip at the deepest zoom. With FitWidthDp 400, DeepestZoom 8 and
// side 1600, a pixel covers 2 dp, so a 48 dp fingertip gives 24 / 2 = 12 pixels. A larger side
// gives a larger radius.
double QualityRules::MinInteriorRadius(int side) const
{
    const double dpPerPixel = FitWidthDp * DeepestZoom / side;
    return FingertipDp / 2.0 / dpPerPixel;
}

int QualityRules::MinRegionPixels(int side) const
{
    // A share of the square on the longer side, even for an oblong picture. Rounded up: a fraction
    // of 0.0001 at side 1250 is 156.25, so 157 pixels are needed.
    return static_cast<int>(std::ceil(MinRegionFraction * side * side));
}

// Works on its own copy of the options and replaces only the two size limits; the rest pass
// through as given.
SegmentOptions QualityRules::ForSide(int side, SegmentOptions options) const
{
    options.MinRegionPixels = MinRegionPixels(side);
    options.MinInteriorRadius = MinInteriorRadius(side);
    return options;
}

std::map<std::string, std::pair<int, int>> QualityRules::RegionCountRanges(
    const std::vector<std::string>& categories) const
{
    std::map<std::string, std::pair<int, int>> ranges;
    for (const std::string& category : categories) {
        if (const auto found = RegionCounts.find(category); found != RegionCounts.end())
            ranges.insert(*found);
    }
    // The default applies only when no category is known; one known category is enough to leave it
    // out. The result is never empty, so the region count is checked against at least one range.
    if (ranges.empty()) {
        const auto fallback = RegionCounts.find("default");
        ranges["default"] = fallback != RegionCounts.end() ? fallback->second : std::pair { 1, MaxSegments };
    }
    return ranges;
}

Platform::Core::Expected<QualityRules> ParseQualityRules(const std::string& text)
{
    // The false makes bad JSON come back as a discarded value instead of an exception, which is
    // why it is tested before the try block.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Fail(Error::Kind::Parse, "the quality rules are not a JSON object");
    QualityRules rules;
    try {
        // A missing key keeps the default already in rules; a value of the wrong type throws and
        // ends in the catch below.
        rules.FingertipDp = doc.value("FingertipDp", rules.FingertipDp);
        rules.FitWidthDp = doc.value("FitWidthDp", rules.FitWidthDp);
        rules.DeepestZoom = doc.value("DeepestZoom", rules.DeepestZoom);
        rules.MinRegionFraction = doc.value("MinRegionFraction", rules.MinRegionFraction);
        rules.MaxThickInkFraction = doc.value("MaxThickInkFraction", rules.MaxThickInkFraction);
        rules.MinHashDistance = doc.value("MinHashDistance", rules.MinHashDistance);
        if (const auto line = doc.find("LineWidth"); line != doc.end()) {
            rules.DesignLineWidth = line->value("Design", rules.DesignLineWidth);
            rules.MinLineWidth = line->value("Min", rules.MinLineWidth);
            rules.MaxLineWidth = line->value("Max", rules.MaxLineWidth);
        }
        if (const auto preview = doc.find("Preview"); preview != doc.end()) {
            rules.PreviewMinSide = preview->value("MinSide", rules.PreviewMinSide);
            rules.PreviewMaxSide = preview->value("MaxSide", rules.PreviewMaxSide);
            rules.PreviewMinInk = preview->value("MinInk", rules.PreviewMinInk);
            rules.PreviewMaxInk = preview->value("MaxInk", rules.PreviewMaxInk);
            rules.PreviewMinContrast = preview->value("MinContrast", rules.PreviewMinContrast);
        }
        if (const auto counts = doc.find("RegionCounts"); counts != doc.end()) {
            // A range with fewer than two entries throws from at() and is reported as a bad rule.
            for (const auto& [category, range] : counts->items())
                rules.RegionCounts[category] = { range.at(0).get<int>(), range.at(1).get<int>() };
        }
    } catch (const nlohmann::json::exception& e) {
        return Fail(Error::Kind::Parse, std::string("bad quality rule: ") + e.what());
    }
    // The first two are multiplied into the divisor of MinInteriorRadius, so neither may be zero.
    // Equal line width limits are allowed.
    if (rules.FitWidthDp <= 0 || rules.DeepestZoom <= 0 || rules.MinLineWidth > rules.MaxLineWidth)
        return Fail(Error::Kind::Invalid, "the quality rules contradict themselves");
    return rules;
}

namespace {

// Darkness of any picture layer: outlines keep their lines in alpha, line art in luminance.
std::vector<std::uint8_t> Ink(const Image& image)
{
    return Darkness(image);
}

// Estimates line width from how deep ink pixels lie: the mask marks the paper, so each ink pixel
// gets its distance to the nearest paper. Without ink, out keeps the values it came with. Without
// paper, every depth is UnreachableDistance.
void MeasureLines(const Image& outlines, const QualityRules& rules, Cores cores, PictureMeasures& out)
{
    const std::vector<std::uint8_t> darkness = Ink(outlines);
    std::vector<std::uint8_t> paper(darkness.size());
    std::size_t inkPixels = 0;
    for (std::size_t i = 0; i < darkness.size(); ++i) {
        paper[i] = darkness[i] < 128 ? 1 : 0;
        inkPixels += 1 - paper[i];
    }
    if (inkPixels == 0)
        return;
    const std::vector<float> depth = DistanceToMask(outlines.Width, outlines.Height, paper, cores);
    // Compared with a depth, which is about half a stroke's width. If this comes to 10 pixels, a
    // stroke 20 wide reaches depth 10 and passes, while one 21 wide reaches 11 along its middle
    // and counts there as thick.
    const double thick = rules.MaxLineWidth * out.Side;
    double sum = 0;
    std::size_t thickPixels = 0;
    for (std::size_t i = 0; i < depth.size(); ++i) {
        if (paper[i])
            continue;
        sum += depth[i];
        thickPixels += depth[i] > thick ? 1 : 0;
    }
    // Across a line of width w the depths run 1 .. w/2, so their mean is about (w + 2) / 4.
    const double mean = sum / static_cast<double>(inkPixels);
    out.LineWidth = std::max(0.0, 4.0 * mean - 2.0) / out.Side;
    out.ThickInk = static_cast<double>(thickPixels) / static_cast<double>(inkPixels);
}

} // namespace

PictureMeasures MeasurePicture(const Image& segments, const Image& outlines, const QualityRules& rules, Cores cores)
{
    PictureMeasures out;
    // Must be set before MeasureLines, which scales its limit and its result by it.
    out.Side = std::max(segments.Width, segments.Height);
    // A segment's own edge pixels, where the distance is taken from, lie a pixel inside the line the
    // segmenter measured from.
    const double minRadius = rules.MinInteriorRadius(out.Side) - 1.5;
    const int minPixels = rules.MinRegionPixels(out.Side);
    for (const SegmentStats& s : MeasureSegments(segments, cores)) {
        ++out.Regions;
        // A region that fails both limits still counts once.
        if (s.InteriorRadius < minRadius || s.Pixels < minPixels)
            ++out.SmallRegions;
    }
    MeasureLines(outlines, rules, cores, out);
    out.Hash = PerceptualHash(outlines);
    return out;
}

// Shrinks the picture to 32 x 32 mean darknesses, takes the 64 lowest frequencies of their cosine
// transform and sets a bit for each that exceeds the median. Fine detail and size hardly matter,
// so similar pictures differ in few bits.
std::uint64_t PerceptualHash(const Image& image)
{
    constexpr int N = 32;
    const std::vector<std::uint8_t> darkness = Ink(image);
    std::array<double, N * N> small {};
    for (int y = 0; y < N; ++y) {
        // At height 100, cell row 1 takes picture rows 3 to 5. Below 32 rows the bounds can
        // coincide, so the max keeps at least one row and the mean never divides by zero.
        const int y0 = y * image.Height / N, y1 = std::max(y0 + 1, (y + 1) * image.Height / N);
        for (int x = 0; x < N; ++x) {
            const int x0 = x * image.Width / N, x1 = std::max(x0 + 1, (x + 1) * image.Width / N);
            double sum = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    sum += darkness[static_cast<std::size_t>(sy) * image.Width + sx];
            small[y * N + x] = sum / ((y1 - y0) * (x1 - x0));
        }
    }
    std::array<double, 64> low {};
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            // The usual scale factors are left out. Adding them would shrink row and column 0
            // against the rest and could flip bits, so new hashes would no longer compare with old
            // ones.
            double sum = 0;
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x)
                    sum += small[y * N + x] * std::cos((2 * x + 1) * u * std::numbers::pi / (2 * N))
                        * std::cos((2 * y + 1) * v * std::numbers::pi / (2 * N));
            low[v * 8 + u] = sum;
        }
    }
    std::array<double, 63> sorted {};
    // Entry 0 is the sum of all cells, the overall darkness, so it stays out of the median and its
    // bit stays 0.
    std::copy(low.begin() + 1, low.end(), sorted.begin());
    // Index 31 is the middle of 63 values, so at most 31 bits can be set.
    std::nth_element(sorted.begin(), sorted.begin() + 31, sorted.end());
    const double median = sorted[31];
    std::uint64_t hash = 0;
    for (int k = 1; k < 64; ++k)
        hash |= (low[k] > median ? 1ull : 0ull) << k;
    return hash;
}

int HashDistance(std::uint64_t a, std::uint64_t b)
{
    return std::popcount(a ^ b);
}

// An empty list means the picture passes. The checks don't stop at the first failure, and a
// picture in several known categories must fit the range of each. Widths are compared as fractions
// and multiplied by the side only for the message.
std::vector<std::string> PictureProblems(
    const QualityRules& rules, const std::vector<std::string>& categories, const PictureMeasures& m)
{
    std::vector<std::string> problems;
    if (m.SmallRegions > 0)
        problems.push_back(std::to_string(m.SmallRegions) + " regions too small for a fingertip at the deepest zoom");
    for (const auto& [category, range] : rules.RegionCountRanges(categories)) {
        if (m.Regions < range.first || m.Regions > range.second)
            problems.push_back(std::to_string(m.Regions) + " regions, outside " + std::to_string(range.first) + "-"
                + std::to_string(range.second) + " for " + category);
    }
    if (m.LineWidth < rules.MinLineWidth || m.LineWidth > rules.MaxLineWidth)
        problems.push_back("line width " + std::to_string(m.LineWidth * m.Side) + " px, outside "
            + std::to_string(rules.MinLineWidth * m.Side) + "-" + std::to_string(rules.MaxLineWidth * m.Side));
    if (m.ThickInk > rules.MaxThickInkFraction)
        problems.push_back(std::to_string(static_cast<int>(m.ThickInk * 100)) + "% of the ink is thicker than a line");
    return problems;
}

std::vector<std::string> PreviewProblems(const QualityRules& rules, const Image& preview)
{
    std::vector<std::string> problems;
    const int side = std::max(preview.Width, preview.Height);
    if (side < rules.PreviewMinSide || side > rules.PreviewMaxSide)
        problems.push_back("small outline image is " + std::to_string(side) + " px");
    const std::vector<std::uint8_t> darkness = Darkness(preview);
    // Without pixels there is no ink share to divide out, so only the size is judged.
    if (darkness.empty())
        return problems;
    std::size_t ink = 0;
    int darkest = 0, lightest = 255;
    for (const std::uint8_t d : darkness) {
        // Lower than the 128 of MeasureLines, so fainter grey counts as ink here.
        ink += d >= 96 ? 1 : 0;
        darkest = std::max<int>(darkest, d);
        lightest = std::min<int>(lightest, d);
    }
    const double share = static_cast<double>(ink) / static_cast<double>(darkness.size());
    // The message cuts the share to tenths of a percent: 0.1234 becomes 123, then 12.3.
    if (share < rules.PreviewMinInk || share > rules.PreviewMaxInk)
        problems.push_back("small outline image has "
            + std::to_string(static_cast<int>(share * 1000) / 10.0).substr(0, 4) + "% ink, unreadable");
    if (darkest - lightest < rules.PreviewMinContrast)
        problems.push_back("small outline image has too little contrast");
    return problems;
}

} // namespace Tools::Pipeline
