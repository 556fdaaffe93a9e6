/*
 * Turns a segment image and an outline image into a small coloured RGB tile. ColouredHeader checks
 * the sizes, converts both images to fixed pixel layouts and runs Colour and then Scale, so lines
 * are blended at full size and smoothed by the averaging. ColouredCollage does this for four
 * pictures at half size and copies the results into the quarters of one image. Bad input yields
 * nullopt instead of a partial tile.
 */
#include "linegen/Header.h"

#include "linegen/Design.h"
#include "platform/image/Convert.h"

#include <algorithm>
#include <array>

namespace Tools::LineGen {

using Platform::Image::Image;
using Platform::Image::PixelFormat;

namespace {

using Rgb = std::array<int, 3>;
constexpr std::array<Rgb, 10> Palette
    = { { { 255, 179, 186 }, { 255, 223, 186 }, { 255, 255, 186 }, { 186, 255, 201 }, { 186, 225, 255 },
        { 205, 180, 255 }, { 255, 200, 230 }, { 170, 230, 220 }, { 250, 210, 140 }, { 200, 230, 150 } } };

Image Colour(const Image& segments, const Image& outlines, std::uint64_t seed)
{
    const std::size_t count = static_cast<std::size_t>(segments.Width) * segments.Height;
    Image out { segments.Width, segments.Height, PixelFormat::Rgb8, std::vector<std::uint8_t>(count * 3) };
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = &segments.Pixels[i * 3];
        Rgb colour { 255, 255, 255 };
        if (s[0] != 255 || s[1] != 255) {
            // Red and green form the segment number, and 255 in both stays white. A fresh
            // generator per pixel gives a whole segment one colour without a table. Red 2 and
            // green 1 make 258, so seed 1 starts from 65536 + 258 = 65794. Two segments can still
            // share a colour.
            Random pick(seed * 65536u + s[0] + 256u * s[1]);
            colour = Palette[pick.Next() % Palette.size()];
        }
        // Only the outline's alpha counts: 255 gives black whatever the line's own colour, and 0
        // leaves the fill unchanged.
        const int alpha = outlines.Pixels[i * 4 + 3];
        for (int k = 0; k < 3; ++k)
            out.Pixels[i * 3 + k] = static_cast<std::uint8_t>(colour[k] * (255 - alpha) / 255);
    }
    return out;
}

Image Scale(const Image& image, int size)
{
    Image out { size, size, PixelFormat::Rgb8, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3) };
    for (int y = 0; y < size; ++y) {
        // Each output pixel averages a block of source pixels. When enlarging, a block could be
        // empty, so the maximum keeps at least one row and the divisor above zero: height 100 to
        // size 200 gives row 0 the range 0 to 1.
        const int y0 = y * image.Height / size, y1 = std::max(y0 + 1, (y + 1) * image.Height / size);
        for (int x = 0; x < size; ++x) {
            const int x0 = x * image.Width / size, x1 = std::max(x0 + 1, (x + 1) * image.Width / size);
            for (int k = 0; k < 3; ++k) {
                long sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        sum += image.Pixels[(static_cast<std::size_t>(sy) * image.Width + sx) * 3 + k];
                out.Pixels[(static_cast<std::size_t>(y) * size + x) * 3 + k]
                    = static_cast<std::uint8_t>(sum / ((y1 - y0) * (x1 - x0)));
            }
        }
    }
    return out;
}

} // namespace

std::optional<Image> ColouredHeader(const Image& segments, const Image& outlines, std::uint64_t seed, int size)
{
    // Equal sizes let Colour use one pixel index for both images.
    if (segments.Width != outlines.Width || segments.Height != outlines.Height || segments.IsEmpty())
        return std::nullopt;
    return Scale(Colour(Platform::Image::ToRgb8(segments), Platform::Image::ToRgba8(outlines), seed), size);
}

std::optional<Image> ColouredCollage(const std::vector<PictureLayers>& pictures, std::uint64_t seed, int size)
{
    if (pictures.size() != 4)
        return std::nullopt;
    // An odd size leaves the last row and column in the white fill: 301 gives tiles of 150, which
    // cover 300.
    const int half = size / 2;
    Image out { size, size, PixelFormat::Rgb8,
        std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3, 255) };
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const auto tile = ColouredHeader(pictures[k].Segments, pictures[k].Outlines, seed + k, half);
        if (!tile)
            return std::nullopt;
        const int ox = static_cast<int>(k % 2) * half, oy = static_cast<int>(k / 2) * half;
        for (int y = 0; y < half; ++y)
            std::copy_n(&tile->Pixels[static_cast<std::size_t>(y) * half * 3], half * 3,
                &out.Pixels[(static_cast<std::size_t>(oy + y) * size + ox) * 3]);
    }
    // A thin white cross keeps the four pictures apart.
    for (int i = 0; i < size; ++i)
        for (int d = -1; d <= 1; ++d)
            for (int c = 0; c < 3; ++c) {
                // Drawn after the tiles, which would otherwise cover it. It spans half - 1 to half
                // + 1, so size must be at least 3.
                out.Pixels[(static_cast<std::size_t>(half + d) * size + i) * 3 + c] = 255;
                out.Pixels[(static_cast<std::size_t>(i) * size + half + d) * 3 + c] = 255;
            }
    return out;
}

} // namespace Tools::LineGen
