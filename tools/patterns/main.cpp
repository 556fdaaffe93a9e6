// Writes the texture-brush pattern images and their swatch icons as PNG files.
// Usage: tintara-patterns OUTPUT_FOLDER   (the repository keeps them in assets/TextureBrushTextures)
#include "patterns/Patterns.h"
#include "platform/image/Codec.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Platform::Image::Image;
using Platform::Image::PixelFormat;
using Tools::Patterns::Coverage;

constexpr int PatternSize = 256;
constexpr int IconSize = 64;
constexpr int Samples = 4; // per axis, for smooth edges

// White everywhere; the pattern lives in alpha so that the brush can tint it.
Image Render(int size, const std::function<float(double, double)>& alphaAt)
{
    Image image { size, size, PixelFormat::GrayAlpha8, {} };
    image.Pixels.resize(static_cast<std::size_t>(size) * size * 2);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx)
                    sum += alphaAt((x + (sx + 0.5) / Samples) / size, (y + (sy + 0.5) / Samples) / size);
            const std::size_t at = (static_cast<std::size_t>(y) * size + x) * 2;
            image.Pixels[at] = 255;
            image.Pixels[at + 1] = static_cast<std::uint8_t>(std::lround(255.0 * sum / (Samples * Samples)));
        }
    return image;
}

// A round swatch: the pattern over a faint disc, so the swatch colour shows the whole face.
Image RenderIcon(const Coverage& shape)
{
    return Render(IconSize, [&shape](double u, double v) {
        const double dx = u - 0.5, dy = v - 0.5;
        if (dx * dx + dy * dy > 0.46 * 0.46)
            return 0.0;
        return 0.3 + 0.7 * shape(u, v);
    });
}

bool Write(const Image& image, const std::filesystem::path& path)
{
    auto png = Platform::Image::EncodePng(image, { Platform::Image::PngOptions::Preset::Default });
    if (!png) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), png.GetError().Message.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "Icons");
    bool ok = true;
    for (const auto& pattern : Tools::Patterns::AllPatterns()) {
        const auto& shape = pattern.Shape;
        ok &= Write(
            Render(PatternSize, [&shape](double u, double v) { return shape(u, v); }), folder / (pattern.Id + ".png"));
        ok &= Write(RenderIcon(shape), folder / "Icons" / (pattern.Id + ".png"));
    }
    return ok ? 0 : 1;
}
