// Text costs, each reported as a ratio to laying out one dialog paragraph whose glyphs are in the atlas,
// measured in the same run.
#include "BenchDevice.h"
#include "RatioReporter.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRenderer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// Times the layout of one paragraph with a kept and with a fresh font library, and whole frames of
// 40 labels whose texts stay or change. The benchmarks borrow the device, fonts and renderer
// through these globals, so main must fill them before it runs any. The renderer is built last,
// from the other two, and released first. Both label benchmarks go through RenderLabels and differ
// only in the text swap.
std::filesystem::path g_assets;
std::unique_ptr<Gfx::GraphicsDevice> g_device;
std::unique_ptr<Text::FontLibrary> g_fonts;
std::unique_ptr<Ui::UiRenderer> g_renderer;

constexpr int Side = 256;
constexpr int Labels = 40;
const std::string Paragraph = "Continue your last work or start over? Your colours stay saved until you start over.";

std::unique_ptr<Ui::Canvas> LabelGrid()
{
    auto canvas = std::make_unique<Ui::Canvas>();
    canvas->ReferenceResolution = { Side, Side };
    canvas->SetScreenSize(Side, Side);
    for (int i = 0; i < Labels; ++i) {
        auto& label = canvas->AddChild<Ui::Label>();
        // Anchors and pivot share one corner, so AnchoredPosition is a plain offset from that
        // corner of the canvas.
        label.Transform.AnchorMin = label.Transform.AnchorMax = label.Transform.Pivot = { 0, 0 };
        // Two columns, filled row by row: label 5 lands at (128, 24). The last one, 39, lands at
        // (128, 228) and ends at 240, inside the 256 of the canvas.
        label.Transform.AnchoredPosition = { static_cast<float>(i % 2) * 128, static_cast<float>(i / 2) * 12 };
        label.Transform.SizeDelta = { 126, 12 };
        label.Style.Size = 10;
        label.Text = "Label " + std::to_string(i) + ": Start over";
    }
    return canvas;
}

enum class Change { None, TextEveryFrame };

// The canvas and the target are built before the loop, so only updating, text swapping and drawing
// are timed.
void RenderLabels(benchmark::State& state, Change change)
{
    auto canvas = LabelGrid();
    auto target = g_device->CreateRenderTarget(Side, Side);
    // Texts of the same length take turns, so both cases draw as many glyphs.
    std::vector<std::string> texts[2];
    for (int i = 0; i < Labels; ++i) {
        texts[0].push_back("Label " + std::to_string(i) + ": Start over");
        texts[1].push_back("Label " + std::to_string(i) + ": Start ever");
    }
    int turn = 0;
    for (auto _ : state) {
        if (change == Change::TextEveryFrame) {
            // Flipped before use: the grid starts with the texts of set 0, so the first frame
            // already takes set 1 and no frame assigns a text the label has.
            turn = 1 - turn;
            // The unchecked cast below relies on LabelGrid adding nothing but labels, in index
            // order.
            for (int i = 0; i < Labels; ++i)
                static_cast<Ui::Label&>(*canvas->Children()[i]).Text = texts[turn][i];
        }
        canvas->UpdateTree(1 / 60.0);
        g_device->SetActiveTarget(target.get());
        g_device->ClearActive({ 1, 1, 1, 1 });
        canvas->Render(*g_renderer);
        g_device->Finish();
    }
    // Read once after the loop, so it describes the last frame and is not a sum over frames.
    state.counters["draw_calls"] = g_renderer->LastDrawCalls();
}

void BM_LabelsUnchanged(benchmark::State& state)
{
    RenderLabels(state, Change::None);
}
BENCHMARK(BM_LabelsUnchanged)->Unit(benchmark::kMicrosecond);

void BM_LabelsNewTextEveryFrame(benchmark::State& state)
{
    RenderLabels(state, Change::TextEveryFrame);
}
BENCHMARK(BM_LabelsNewTextEveryFrame)->Unit(benchmark::kMicrosecond);

// Shared by both paragraph benchmarks, so that their difference comes from the fonts and not from
// the style.
Text::TextStyle ParagraphStyle()
{
    Text::TextStyle style;
    style.Size = 16;
    style.HAlign = Text::HorizontalAlign::Center;
    return style;
}

// Glyphs already in the atlas: shaping, breaking and placing only.
void BM_LayoutParagraph(benchmark::State& state)
{
    // Kept across passes so LayoutInto can fill the same object again.
    Text::TextLayout layout;
    for (auto _ : state) {
        Text::LayoutInto(layout, *g_fonts, Paragraph, ParagraphStyle(), { 280, 120 }, 3);
        benchmark::DoNotOptimize(layout.Glyphs.data());
    }
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond);

// Every glyph rasterised and packed first (a fresh library: its font loading is not timed).
void BM_LayoutParagraphFreshAtlas(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto fonts = std::make_unique<Text::FontLibrary>(g_assets / "fonts");
        state.ResumeTiming();
        const Text::TextLayout layout = Text::Layout(*fonts, Paragraph, ParagraphStyle(), { 280, 120 }, 3);
        benchmark::DoNotOptimize(layout.Glyphs.data());
        state.PauseTiming();
        // Released by hand while the clock is stopped; left to the end of the scope, the library's
        // destruction would be timed. The layout's glyphs have been read by then.
        fonts.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutParagraphFreshAtlas)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    g_assets = Tintara::Bench::AssetFolder();
    g_device = Tintara::Bench::OffscreenDevice("bench_platform_text");
    // OffscreenDevice has already printed the reason.
    if (!g_device)
        return 1;
    g_fonts = std::make_unique<Text::FontLibrary>(g_assets / "fonts");
    g_renderer = std::make_unique<Ui::UiRenderer>(*g_device, *g_fonts, g_assets / "shaders");
    benchmark::Initialize(&argc, argv);
    Tintara::Bench::RatioReporter reporter("BM_LayoutParagraph");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Reverse order of creation: the renderer goes while the device and fonts it was built on
    // still exist.
    g_renderer.reset();
    g_fonts.reset();
    g_device.reset();
    return 0;
}
