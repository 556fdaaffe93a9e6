// BM_EdgeProcess1080p (the compute kernels) and BM_EdgeProcess1080pFragment (the fallback's passes)
// against BM_EdgeProcess1080pCpuBaseline: the same luminance, blur and Sobel with directions in plain
// single-threaded C++ (the GPU paths also clear their buffers and write the picture back, which the
// baseline skips). BM_PhotoToPage: a 12-megapixel JPEG to a segmented page, the steps an import
// takes, and its parts: BM_PhotoDecode (decode and scale down to the page), BM_PhotoLines (onto the
// page, lines, read back) and BM_PhotoSegment.
#include "BenchDevice.h"
#include "EdgeReference.h"
#include "RatioReporter.h"
#include "photo_import/PhotoToPage.h"
#include "photo_import/TextureProcessorEdge.h"
#include "platform/core/Log.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/image/Codec.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

namespace PhotoImport = Game::Src::UI::Windows::Menu::PhotoImport;
// Does not own the device: main holds it and sets this pointer before the benchmarks run.
// Programs() and the benchmarks that use the GPU dereference it unchecked.
Platform::Gfx::GraphicsDevice* g_device = nullptr;

// A photo-like picture: smooth light, a few hard shapes, fine texture.
Platform::Image::Image Scene(int width, int height)
{
    Platform::Image::Image image { width, height, Platform::Image::PixelFormat::Rgb8,
        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3) };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Position as a fraction of the picture, so the shapes scale with its size. The sine
            // texture below uses pixel coordinates instead and keeps a period of about 20 by 23
            // pixels at any size.
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            double l = 0.4 + 0.3 * u + 0.05 * std::sin(x * 0.31) * std::sin(y * 0.27);
            // Measured in fractions, this disc is an ellipse in pixels: at 1920 x 1080 it reaches
            // 384 across and 216 down from its centre. It ends at u = 0.55, short of the dark
            // rectangle that starts at 0.6, so the two never overlap.
            if (std::hypot(u - 0.35, v - 0.5) < 0.2)
                l = 0.9;
            if (u > 0.6 && u < 0.85 && v > 0.25 && v < 0.75)
                l = 0.15;
            auto* p = &image.Pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            // The three channels scale the light differently for a warm tint with lifted blue: the
            // rectangle's 0.15 becomes 38, 34, 60. The clamp keeps the conversion to a byte
            // defined if the light values are changed.
            p[0] = static_cast<std::uint8_t>(std::clamp(l * 255, 0.0, 255.0));
            p[1] = static_cast<std::uint8_t>(std::clamp(l * 230, 0.0, 255.0));
            p[2] = static_cast<std::uint8_t>(std::clamp(l * 200 + 30, 0.0, 255.0));
        }
    return image;
}

PhotoImport::ProcessorPrograms Programs()
{
    // Each call builds a new set for the current device, so it may only be called once main has
    // set g_device.
    return { *g_device, std::filesystem::path(TINTARA_BENCH_ASSETS) / "shaders" / "photo" };
}

using Choice = PhotoImport::TextureProcessorEdge::PathChoice;

void EdgeProcess1080p(benchmark::State& state, Choice choice)
{
    // Setup, the scene and both targets are made before the loop, so the figure covers only
    // Process and the wait for it to finish.
    PhotoImport::TextureProcessorEdge edge(Programs(), choice);
    edge.Init();
    auto texture = *Platform::Gfx::Texture::FromImage(Scene(1920, 1080));
    auto input = g_device->CreateRenderTarget(1920, 1080);
    input->Blit(texture);
    auto output = g_device->CreateRenderTarget(1920, 1080);
    // The label records the path really taken, since ByCapability may settle on either. If it
    // reads "fragment" for both benchmarks, they measured the same passes.
    state.SetLabel(edge.ChosenPath() == PhotoImport::TextureProcessorEdge::Path::Compute ? "compute" : "fragment");
    for (auto _ : state) {
        edge.Process(input, output);
        g_device->Finish();
    }
}
void BM_EdgeProcess1080p(benchmark::State& state)
{
    EdgeProcess1080p(state, Choice::ByCapability);
}
BENCHMARK(BM_EdgeProcess1080p)->Unit(benchmark::kMillisecond);
void BM_EdgeProcess1080pFragment(benchmark::State& state)
{
    EdgeProcess1080p(state, Choice::FragmentOnly);
}
BENCHMARK(BM_EdgeProcess1080pFragment)->Unit(benchmark::kMillisecond);

void BM_EdgeProcess1080pCpuBaseline(benchmark::State& state)
{
    const auto scene = Scene(1920, 1080);
    Tintara::Testing::EdgeReferenceBuffers buffers(1920, 1080);
    for (auto _ : state) {
        // The conversion to luminance is inside the loop because the GPU paths do that step as
        // well; leaving it out would flatter the baseline.
        for (std::size_t i = 0; i < buffers.Luminance.size(); ++i) {
            const auto* p = &scene.Pixels[i * 3];
            buffers.Luminance[i] = Tintara::Testing::Luminance(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f);
        }
        Tintara::Testing::ReferenceEdges(buffers, 0.85f);
        // Both results are marked as used, so the compiler cannot drop the work that produces
        // them.
        benchmark::DoNotOptimize(buffers.Edges.data());
        benchmark::DoNotOptimize(buffers.Orientations.data());
    }
}
BENCHMARK(BM_EdgeProcess1080pCpuBaseline)->Unit(benchmark::kMillisecond);

constexpr int PageSide = 2048;

const std::vector<std::uint8_t>& PhotoJpeg()
{
    // 4000 x 3000 is the 12-megapixel photo. It is encoded once and kept, so later calls return
    // the same bytes.
    static const auto jpeg = *Platform::Image::EncodeJpeg(Scene(4000, 3000), 90);
    return jpeg;
}

Platform::Image::Image DecodeAndFit()
{
    // Decoding and fitting belong together here because the whole import and its decode part both
    // start with this step, while the other two parts prepare their input with it.
    return PhotoImport::FitPhoto(*PhotoImport::DecodePhoto(PhotoJpeg()), PageSide);
}

// Decode, scale down to the 2048 page, lines, read back and segment: what an import waits for.
void BM_PhotoToPage(benchmark::State& state)
{
    // The processor is built and initialised once, outside the loop, so an import is not charged
    // for that setup.
    PhotoImport::TextureProcessorEdge edge(Programs());
    edge.Init();
    for (auto _ : state) {
        // The result of each step feeds the next: the fitted photo becomes lines, and the lines
        // become the page.
        auto lines = PhotoImport::ProcessPhoto(*g_device, edge, DecodeAndFit(), PageSide);
        auto page = PhotoImport::LinesToPage(*lines);
        if (!page)
            state.SkipWithError("the photo made no page");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_PhotoToPage)->Unit(benchmark::kMillisecond);

void BM_PhotoDecode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeAndFit());
}
BENCHMARK(BM_PhotoDecode)->Unit(benchmark::kMillisecond);

void BM_PhotoLines(benchmark::State& state)
{
    PhotoImport::TextureProcessorEdge edge(Programs());
    edge.Init();
    // Prepared once and passed again in each iteration, so decoding does not count towards the
    // lines.
    const auto photo = DecodeAndFit();
    for (auto _ : state)
        benchmark::DoNotOptimize(PhotoImport::ProcessPhoto(*g_device, edge, photo, PageSide));
}
BENCHMARK(BM_PhotoLines)->Unit(benchmark::kMillisecond);

void BM_PhotoSegment(benchmark::State& state)
{
    PhotoImport::TextureProcessorEdge edge(Programs());
    edge.Init();
    // Decoding and line drawing happen before the loop, which leaves segmentation alone in the
    // figure.
    const auto lines = *PhotoImport::ProcessPhoto(*g_device, edge, DecodeAndFit(), PageSide);
    for (auto _ : state)
        benchmark::DoNotOptimize(PhotoImport::LinesToPage(lines));
}
BENCHMARK(BM_PhotoSegment)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Platform::Core::Log::SetMinimumLevel(Platform::Core::LogLevel::Warning);
    auto device = Tintara::Bench::OffscreenDevice("bench_photo_import");
    if (!device)
        return 1;
    // The local variable stays the owner until main returns, after the last benchmark has run.
    g_device = device.get();
    benchmark::Initialize(&argc, argv);
    using Tintara::Bench::Ratio;
    // The names given to the reporter have to match the registered functions. Edge processing is
    // compared with the CPU version, the three photo steps with the whole import, so with steady
    // timings those three shares add up to about 1.
    const std::string cpu = "BM_EdgeProcess1080pCpuBaseline";
    Tintara::Bench::RatioReporter reporter({
        Ratio { "BM_EdgeProcess1080p", cpu, 0.25 },
        Ratio { "BM_EdgeProcess1080pFragment", cpu },
        Ratio { "BM_PhotoDecode", "BM_PhotoToPage" },
        Ratio { "BM_PhotoLines", "BM_PhotoToPage" },
        Ratio { "BM_PhotoSegment", "BM_PhotoToPage" },
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
