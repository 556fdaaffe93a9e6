#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "ReturningUser.h"
#include "TempFolder.h"
#include "content/model/UserImage.h"
#include "main/AppServices.h"
#include "main/AppUi.h"
#include "platform/core/Log.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Texture.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"
#include "screens/gallery/GalleryWindow.h"
#include "screens/sections_list/SectionsListWindow.h"
#include "shell/tab_bar/TabBarController.h"
#include "shell/ui/navigation/NavigationController.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <nlohmann/json.hpp>

namespace {

using Tintara::App::AppOptions;
using Tintara::App::AppServices;
using Tintara::Testing::TempFolder;
namespace fs = std::filesystem;

constexpr int Width = 1080, Height = 1920;
constexpr int SettleFrames = 120;

std::unique_ptr<AppServices> BuildApp(const fs::path& data)
{
    Platform::Core::Log::SetStderrEnabled(false);
    AppOptions options;
    options.SurfaceKind = AppOptions::Surface::Headless;
    options.ScreenWidth = Width;
    options.ScreenHeight = Height;
    Tintara::Testing::SeedReturningUser(data); // no first-start questions over the screens measured
    auto app = AppServices::Build(options, Platform::Core::AppPaths { data, TINTARA_TEST_ASSETS });
    if (!app || !(*app)->Ui())
        return nullptr;
    for (int i = 0; i < SettleFrames; ++i)
        (*app)->RunFrame();
    return std::move(*app);
}

Game::Src::UI::TabBarController::TabBarController* TabBar(AppServices& app)
{
    for (auto* window : app.Ui()->Menu().OpenWindows())
        if (auto* root = dynamic_cast<Game::Src::UI::NavigationController*>(window))
            return dynamic_cast<Game::Src::UI::TabBarController::TabBarController*>(root->TopWindow());
    return nullptr;
}

// Baseline: one full-screen texture copied to a screen-sized target.
void BM_ScreenBlitBaseline(benchmark::State& state)
{
    TempFolder data;
    auto app = BuildApp(data.Path());
    auto* device = app ? app->Platform().Device.get() : nullptr;
    if (!device) {
        state.SkipWithError("no app or GL");
        return;
    }
    auto source = Platform::Gfx::Texture::Create(Width, Height, Platform::Gfx::TextureFormat::RGBA8);
    source->Upload();
    auto screen = device->CreateRenderTarget(Width, Height);
    screen->Blit(source);
    device->Finish();
    for (auto _ : state) {
        screen->Blit(source);
        device->Finish();
    }
}
BENCHMARK(BM_ScreenBlitBaseline)->Unit(benchmark::kMillisecond);

// A frame of the catalogue while it scrolls, thumbnails on screen: the list moves, the frame is
// drawn and finished. One pass through the catalogue first, so every thumbnail has loaded; its
// slowest frame against its median is the cold_worst_to_median counter.
void BM_SectionsScrollFrame(benchmark::State& state)
{
    TempFolder data;
    auto app = BuildApp(data.Path());
    auto* bar = app ? TabBar(*app) : nullptr;
    auto* sections = bar
        ? dynamic_cast<Game::Src::UI::Windows::Menu::Browser::SectionsList::SectionsListWindow*>(bar->ActiveWindow())
        : nullptr;
    if (!sections) {
        state.SkipWithError("no catalogue screen");
        return;
    }
    auto& list = sections->List();
    const float range = list.ScrollRange();
    float position = 0, step = 24;
    auto advance = [&] {
        position += step;
        if (position > range || position < 0) {
            step = -step;
            position += 2 * step;
        }
        list.SetScrollPosition(position);
        app->RunFrame();
        app->Platform().Device->Finish();
    };
    // The first pass meets every thumbnail for the first time: their loads must not stall a frame.
    std::vector<double> coldFrames;
    for (int i = 0; i < 2 * static_cast<int>(range / 24) + 4; ++i) {
        const auto start = std::chrono::steady_clock::now();
        advance();
        coldFrames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    auto sorted = coldFrames;
    std::ranges::sort(sorted);
    state.counters["cold_worst_to_median"] = sorted.back() / sorted[sorted.size() / 2];
    std::int64_t redraws = app->RedrawCount();
    for (auto _ : state)
        advance();
    state.counters["redraws_per_frame"]
        = static_cast<double>(app->RedrawCount() - redraws) / static_cast<double>(state.iterations());
    app->Quit();
}
BENCHMARK(BM_SectionsScrollFrame)->Unit(benchmark::kMillisecond);

// A user images file of `count` works, each with a small preview of its own.
void WriteWorks(const fs::path& data, int count)
{
    Platform::Image::Image preview;
    preview.Width = preview.Height = 64;
    preview.Pixels.assign(64 * 64 * 4, 200);
    const auto png = Platform::Image::EncodePng(preview);
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        const auto name = Game::Src::Model::UserImage::ColorsFileNameFor(1 + i % 30, 1'700'000'000 + i);
        items.push_back({ { "id", 1 + i % 30 }, { "colorsFileName", name }, { "timestamp", 1'700'000'000 + i },
            { "lastOpenTimestamp", 1'700'000'000 + i }, { "filterId", "" }, { "isFinished", false } });
        if (png)
            (void)Platform::Storage::WriteFileAtomic(data / ("preview_" + name), *png);
    }
    (void)Platform::Storage::WriteFileAtomic(data / "user_images", nlohmann::json { { "Items", items } }.dump());
}

// From the tap on the gallery tab to its first drawn frame, with `works` works; counters: the
// row views made and the allocations of the open, which follow the visible rows, not the works.
void GalleryOpen(benchmark::State& state, int works)
{
    double cellViews = 0, allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Made and removed while the clock is paused: 500 files take a while to delete.
        auto data = std::make_unique<TempFolder>();
        WriteWorks(data->Path(), works);
        auto app = BuildApp(data->Path());
        auto* bar = app ? TabBar(*app) : nullptr;
        if (!bar) {
            state.SkipWithError("no tab bar");
            return;
        }
        const auto before = Tintara::Testing::AllocationCount();
        state.ResumeTiming();
        bar->SelectTab(1);
        while (!app->RunFrame()) { }
        app->Platform().Device->Finish();
        state.PauseTiming();
        allocations += static_cast<double>(Tintara::Testing::AllocationCount() - before);
        if (auto* gallery = dynamic_cast<Game::Src::UI::Windows::Menu::Gallery::GalleryWindow*>(bar->ActiveWindow()))
            cellViews += gallery->List().CellViewCount();
        app->Quit();
        app.reset();
        data.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["row_views"] = cellViews / n;
    state.counters["allocations"] = allocations / n;
}

void BM_GalleryOpen500(benchmark::State& state)
{
    GalleryOpen(state, 500);
}
BENCHMARK(BM_GalleryOpen500)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GalleryOpen50(benchmark::State& state)
{
    GalleryOpen(state, 50);
}
BENCHMARK(BM_GalleryOpen50)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Tintara::Bench::RatioReporter reporter("BM_ScreenBlitBaseline");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
