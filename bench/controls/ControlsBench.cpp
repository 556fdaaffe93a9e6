// Frames of the coloring screen in which only the controls move, as multiples of a plain blit of
// the whole screen: the picture must not be combined again for them.
#include "RatioReporter.h"
#include "ReturningUser.h"
#include "TempFolder.h"
#include "main/AppServices.h"
#include "platform/core/Log.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"

#include <benchmark/benchmark.h>

namespace {

using Tintara::App::AppOptions;
using Tintara::App::AppServices;
using Phase = Platform::Input::PointerEvent::Phase;

// A phone screen; the first thumbnail and the middle of the palette page at its scale.
constexpr int Width = 1080, Height = 1920;
const Platform::Core::Vector2 FirstThumbnail { 246, 480 };
const Platform::Core::Vector2 PalettePage { 540, 1592 };

std::unique_ptr<AppServices> OpenPicture(const std::filesystem::path& data)
{
    Platform::Core::Log::SetStderrEnabled(false);
    AppOptions options;
    options.SurfaceKind = AppOptions::Surface::Headless;
    options.ScreenWidth = Width;
    options.ScreenHeight = Height;
    Tintara::Testing::SeedReturningUser(data); // no first-start questions over the picture
    auto built = AppServices::Build(options, Platform::Core::AppPaths { data, TINTARA_TEST_ASSETS });
    if (!built)
        return nullptr;
    auto app = std::move(*built);
    for (int i = 0; i < 90; ++i)
        app->RunFrame();
    auto& input = app->Platform().Input;
    input.Inject({ Phase::Down, 0, FirstThumbnail });
    app->RunFrame();
    input.Inject({ Phase::Up, 0, FirstThumbnail });
    // Loading, then the fill animation and the settle time run out.
    for (int i = 0; i < 240; ++i)
        app->RunFrame();
    return app;
}

void BM_ScreenBlitBaseline(benchmark::State& state)
{
    Tintara::Testing::TempFolder data;
    auto app = OpenPicture(data.Path());
    if (!app) {
        state.SkipWithError("the app did not build");
        return;
    }
    auto& device = *app->Platform().Device;
    auto source = device.CreateRenderTarget(Width, Height);
    source->Clear({ .5f, .5f, .5f, 1 });
    for (auto _ : state) {
        device.SetActiveTarget(nullptr);
        device.CopyMaterial().SetTexture("_MainTex", source);
        device.Draw(device.CopyMaterial(), { 0, 0, Width, Height });
        device.Swap();
        device.Finish();
    }
    app->Quit();
}
BENCHMARK(BM_ScreenBlitBaseline)->Unit(benchmark::kMillisecond);

// Nothing painted, the camera still: only the selected swatch pulses.
void BM_ControlsPulseFrame(benchmark::State& state)
{
    Tintara::Testing::TempFolder data;
    auto app = OpenPicture(data.Path());
    if (!app) {
        state.SkipWithError("the app did not build");
        return;
    }
    const auto before = app->RedrawCount();
    for (auto _ : state) {
        app->RunFrame();
        app->Platform().Device->Finish();
    }
    state.counters["redraws_per_frame"]
        = static_cast<double>(app->RedrawCount() - before) / static_cast<double>(state.iterations());
    app->Quit();
}
BENCHMARK(BM_ControlsPulseFrame)->Unit(benchmark::kMillisecond);

// A finger drags the palette pages back and forth.
void BM_PaletteScrollFrame(benchmark::State& state)
{
    Tintara::Testing::TempFolder data;
    auto app = OpenPicture(data.Path());
    if (!app) {
        state.SkipWithError("the app did not build");
        return;
    }
    auto& input = app->Platform().Input;
    input.Inject({ Phase::Down, 0, PalettePage });
    app->RunFrame();
    int frame = 0;
    for (auto _ : state) {
        // Eight frames out to the right, eight back, and so on.
        const int step = frame % 16;
        const float offset = static_cast<float>(step < 8 ? step : 16 - step) * 20.f;
        ++frame;
        input.Inject({ Phase::Move, 0, { PalettePage.x + offset, PalettePage.y } });
        app->RunFrame();
        app->Platform().Device->Finish();
    }
    input.Inject({ Phase::Up, 0, PalettePage });
    app->RunFrame();
    app->Quit();
}
BENCHMARK(BM_PaletteScrollFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Tintara::Bench::RatioReporter reporter("BM_ScreenBlitBaseline");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
