// Device-level drawing costs, each reported as a ratio to a plain 512 x 512 copy blit measured in the same run.
#include "BenchDevice.h"
#include "RatioReporter.h"
#include "platform/gfx/GraphicsDevice.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace Platform::Gfx;

// Benchmark functions receive only their state, so the device reaches them through this global.
// main fills it before any benchmark runs and resets it before returning, so it is not left to
// static destruction.
std::unique_ptr<GraphicsDevice> g_device;

constexpr int Side = 512;

std::shared_ptr<Texture> Pattern(int side, TextureFormat format)
{
    // Red and green repeat every 256 pixels because the coordinates are cut to a byte: x = 300 is
    // stored as 44.
    auto texture = Texture::Create(side, side, format);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            texture->SetPixel(x, y, { static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 128, 255 });
    return texture;
}

std::vector<Quad> Stroke(int count)
{
    std::vector<Quad> quads;
    // Centres are 4 apart and stamps 32 wide, so neighbours overlap heavily. With 100 stamps the
    // last centre lies at 40 + 99 * 4 = 436, which keeps the whole stroke inside the 512 target.
    for (int i = 0; i < count; ++i)
        quads.push_back({ .Center = { 40.f + i * 4.f, 256.f },
            .Size = { 32, 32 },
            .Rotation = i * 0.1f,
            .Tint = { 1, 0, 0, 0.5f } });
    return quads;
}

void BM_BlitBaseline(benchmark::State& state)
{
    auto source = Pattern(Side, TextureFormat::RGBA8);
    auto target = g_device->CreateRenderTarget(Side, Side);
    for (auto _ : state) {
        target->Blit(source);
        // Finishing inside the loop charges each iteration for the drawing itself and not just for
        // handing it over.
        g_device->Finish();
    }
}
// main passes this benchmark's name to the reporter as a string, so renaming the function means
// changing it there too.
BENCHMARK(BM_BlitBaseline)->Unit(benchmark::kMicrosecond);

// An alpha-blended copy material with a 64² stamp, as a brush draws.
Material StampMaterial()
{
    Material material(g_device->CopyShader());
    material.SetTexture("_MainTex", Pattern(64, TextureFormat::RGBA8));
    material.SetBlend(BlendMode::Alpha);
    return material;
}

void BM_StrokeOf100StampsBatched(benchmark::State& state)
{
    auto target = g_device->CreateRenderTarget(Side, Side);
    Material material = StampMaterial();
    const auto quads = Stroke(100);
    for (auto _ : state) {
        target->DrawQuads(material, quads);
        g_device->Finish();
    }
}
BENCHMARK(BM_StrokeOf100StampsBatched)->Unit(benchmark::kMicrosecond);

void BM_StrokeOf100StampsOneDrawEach(benchmark::State& state)
{
    auto target = g_device->CreateRenderTarget(Side, Side);
    Material material = StampMaterial();
    const auto quads = Stroke(100);
    for (auto _ : state) {
        // The same quads in the same order as the batched version, with one Finish for the whole
        // stroke, so the difference between the two is the price of 100 calls. The span points at
        // the quad in place and copies nothing.
        for (const Quad& quad : quads)
            target->DrawQuads(material, std::span<const Quad>(&quad, 1));
        g_device->Finish();
    }
}
BENCHMARK(BM_StrokeOf100StampsOneDrawEach)->Unit(benchmark::kMicrosecond);

void BM_ReadBack(benchmark::State& state)
{
    auto target = g_device->CreateRenderTarget(Side, Side);
    target->Clear({ 1, 1, 1, 0 });
    // The receiving texture is made once and reused, which keeps its allocation out of the figure.
    auto into = Texture::Create(Side, Side, TextureFormat::RGBA8);
    for (auto _ : state)
        benchmark::DoNotOptimize(target->ReadPixels(*into));
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMicrosecond);

// A fill: three pixels of a 256 x 256 lookup change and the texture goes to the GPU again.
void BM_LookupPixelAndUpload(benchmark::State& state)
{
    auto lookup = Pattern(256, TextureFormat::RGB8);
    // A first upload before the loop, so that the timed ones send a texture that has been uploaded
    // before.
    lookup->Upload();
    std::uint8_t value = 0;
    for (auto _ : state) {
        // The value differs from the previous iteration's, so each upload follows a real change;
        // after 255 it wraps to 0.
        lookup->SetPixel(51, 102, { ++value, 0, 0, 255 });
        lookup->Upload();
        g_device->Finish();
    }
}
BENCHMARK(BM_LookupPixelAndUpload)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Without a device the program exits with 1 before any benchmark can touch the null pointer.
    g_device = Tintara::Bench::OffscreenDevice("bench_gfx");
    if (!g_device)
        return 1;
    benchmark::Initialize(&argc, argv);
    Tintara::Bench::RatioReporter reporter("BM_BlitBaseline");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_device.reset();
    return 0;
}
