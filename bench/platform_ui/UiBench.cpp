// UI frame costs, each reported as a ratio to drawing 500 plain rects in one batch, measured in the same run.
#include "AllocationCounter.h"
#include "BenchDevice.h"
#include "RatioReporter.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRenderer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace Platform;

// Times frames of 500 small images in three looks, and the tree walk of frames that draw nothing.
// Grid builds the views for every benchmark; RenderLoop draws them for the three render
// benchmarks, while the last two only update the tree and query it. main fills these globals
// before any benchmark runs and releases them in reverse order.
std::unique_ptr<Gfx::GraphicsDevice> g_device;
std::unique_ptr<Text::FontLibrary> g_fonts;
std::unique_ptr<Ui::UiRenderer> g_renderer;

constexpr int Side = 256;
constexpr int Views = 500;

// Plain is the baseline, and each other look changes only its own properties on the same grid, so
// its ratio shows what they cost.
enum class Look { Plain, TwoSprites, RoundedOutlined };

// A grid of small images on a 256 x 256 canvas.
std::unique_ptr<Ui::Canvas> Grid(Look look)
{
    auto canvas = std::make_unique<Ui::Canvas>();
    canvas->ReferenceResolution = { Side, Side };
    canvas->SetScreenSize(Side, Side);
    Gfx::TexturePtr sprites[2] = { Gfx::Texture::Create(4, 4, Gfx::TextureFormat::RGBA8),
        Gfx::Texture::Create(4, 4, Gfx::TextureFormat::RGBA8) };
    for (int i = 0; i < Views; ++i) {
        auto& image = canvas->AddChild<Ui::Image>();
        image.Transform.AnchorMin = image.Transform.AnchorMax = image.Transform.Pivot = { 0, 0 };
        // 25 columns and 20 rows, 10 apart: view 30 lands at (50, 10), the last, 499, at (240,
        // 190). At 9 units wide and high the views never overlap.
        image.Transform.AnchoredPosition = { static_cast<float>(i % 25) * 10, static_cast<float>(i / 25) * 10 };
        image.Transform.SizeDelta = { 9, 9 };
        image.Color = { 0.2f, 0.6f, 0.9f, 0.8f };
        // Neighbours in child order never share a sprite (0, 1, 0, 1, ...), so no two views in a
        // row can be joined by texture.
        if (look == Look::TwoSprites)
            image.Sprite = sprites[i % 2];
        if (look == Look::RoundedOutlined) {
            image.CornerRadius = 3;
            image.Outline = Ui::Image::OutlineEffect { { 0, 0, 0, 1 }, 1 };
        }
    }
    return canvas;
}

void RenderLoop(benchmark::State& state, Look look)
{
    auto canvas = Grid(look);
    auto target = g_device->CreateRenderTarget(Side, Side);
    // Opened after the canvas and target exist, so building them is not counted.
    const Tintara::Testing::AllocationScope allocations;
    for (auto _ : state) {
        g_device->SetActiveTarget(target.get());
        g_device->ClearActive({ 0, 0, 0, 0 });
        // The tree is not updated in this loop; each pass draws the same unchanged views again.
        canvas->Render(*g_renderer);
        g_device->Finish();
    }
    state.counters["draw_calls"] = g_renderer->LastDrawCalls();
    // An average over all passes; the cast keeps fractions, so 1 allocation in 4 frames shows as
    // 0.25 and not 0.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Allocations()) / state.iterations();
}

void BM_RenderBaseline(benchmark::State& state)
{
    RenderLoop(state, Look::Plain);
}
BENCHMARK(BM_RenderBaseline)->Unit(benchmark::kMicrosecond);

void BM_RenderAlternatingSprites(benchmark::State& state)
{
    RenderLoop(state, Look::TwoSprites);
}
BENCHMARK(BM_RenderAlternatingSprites)->Unit(benchmark::kMicrosecond);

void BM_RenderRoundedOutlined(benchmark::State& state)
{
    RenderLoop(state, Look::RoundedOutlined);
}
BENCHMARK(BM_RenderRoundedOutlined)->Unit(benchmark::kMicrosecond);

// The per-frame walk of a tree where nothing changed (the frame then skips drawing).
void BM_IdleFrame(benchmark::State& state)
{
    auto canvas = Grid(Look::Plain);
    // One update and MarkDrawn settle the new tree first, so the loop measures frames with nothing
    // left to do.
    canvas->UpdateTree(0.016);
    canvas->MarkDrawn();
    const Tintara::Testing::AllocationScope allocations;
    for (auto _ : state) {
        canvas->UpdateTree(0.016);
        benchmark::DoNotOptimize(canvas->NeedsRedraw());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Allocations()) / state.iterations();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// One view moves every frame: the walk plus the layout of that view when the frame asks for it.
void BM_FrameWithOneMovingView(benchmark::State& state)
{
    auto canvas = Grid(Look::Plain);
    // Child 250 of 500, which starts at column 0 of row 10, at (0, 100).
    Ui::View& moving = *canvas->Children()[Views / 2];
    float x = 0;
    for (auto _ : state) {
        // A new position on every pass, so a rect computed for the last frame cannot be reused.
        // The view soon leaves the canvas, which does not matter because nothing is drawn.
        moving.Transform.AnchoredPosition.x = (x += 0.5f);
        canvas->UpdateTree(0.016);
        benchmark::DoNotOptimize(moving.WorldRect());
        // Puts the tree back into the drawn state, so each pass starts like the one before.
        canvas->MarkDrawn();
    }
}
BENCHMARK(BM_FrameWithOneMovingView)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path assetFolder = Tintara::Bench::AssetFolder();
    g_device = Tintara::Bench::OffscreenDevice("bench_platform_ui");
    if (!g_device)
        return 1;
    // The renderer needs a font library, but the views hold no text, so the list of font files is
    // empty.
    g_fonts = std::make_unique<Text::FontLibrary>(assetFolder / "fonts", std::vector<Text::FontLibrary::FontFile> {});
    g_renderer = std::make_unique<Ui::UiRenderer>(*g_device, *g_fonts, assetFolder / "shaders");
    benchmark::Initialize(&argc, argv);
    Tintara::Bench::RatioReporter reporter("BM_RenderBaseline");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The renderer was built on the fonts and the device, so it is released before them.
    g_renderer.reset();
    g_fonts.reset();
    g_device.reset();
    return 0;
}
