// In-process app figures: an idle frame (allocations and redraws) and opening a large picture.
#include "AllocationCounter.h"
#include "ReturningUser.h"
#include "Screens.h"
#include "TempFolder.h"
#include "main/AppServices.h"
#include "platform/core/Log.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

using Tintara::App::AppOptions;
using Tintara::App::AppServices;
using Tintara::Testing::TempFolder;
namespace fs = std::filesystem;

constexpr int SettleFrames = 180;

// Takes two numbers parted by white space: "120 300" gives x 120 and y 300.
Platform::Core::Vector2 Point(const std::string& xy)
{
    std::istringstream in(xy);
    Platform::Core::Vector2 p;
    in >> p.x >> p.y;
    return p;
}

// Gives null when the app fails to build, so callers must test the result before using it. The
// data folder is seeded before Build, which means the app starts with the returning user's files
// already in place.
std::unique_ptr<AppServices> BuildApp(const fs::path& data, const fs::path& assets)
{
    Platform::Core::Log::SetStderrEnabled(false); // the app's lines would drown the figures
    AppOptions options;
    options.SurfaceKind = AppOptions::Surface::Headless;
    options.ScreenWidth = 360;
    options.ScreenHeight = 640;
    Tintara::Testing::SeedReturningUser(data); // no first-start questions over the screens measured
    auto app = AppServices::Build(options, Platform::Core::AppPaths { data, assets });
    return app ? std::move(*app) : nullptr;
}

// Press and release go into separate frames, so a tap costs two frames. BM_OpenPicture counts both
// in its figure.
void Tap(AppServices& app, const std::string& at)
{
    using Phase = Platform::Input::PointerEvent::Phase;
    app.Platform().Input.Inject(Platform::Input::PointerEvent { Phase::Down, 0, Point(at) });
    app.RunFrame();
    app.Platform().Input.Inject(Platform::Input::PointerEvent { Phase::Up, 0, Point(at) });
    app.RunFrame();
}

// Baseline: the least any frame does, polling the window system's input.
void BM_BareFrameBaseline(benchmark::State& state)
{
    Platform::Core::AppLifecycle lifecycle;
    Platform::Input::EventPump pump(lifecycle);
    for (auto _ : state)
        pump.Poll();
}
BENCHMARK(BM_BareFrameBaseline)->Unit(benchmark::kMicrosecond);

// The menu left alone: nothing changes, so a frame should neither draw nor allocate.
void BM_IdleFrame(benchmark::State& state)
{
    // Declared before the app and therefore destroyed after it: the folder object outlives the app
    // that was built on its path.
    TempFolder data;
    auto app = BuildApp(data.Path(), TINTARA_TEST_ASSETS);
    if (!app) {
        state.SkipWithError("the app did not build");
        return;
    }
    for (int i = 0; i < SettleFrames; ++i)
        app->RunFrame();
    // Both counts are read after the settling frames, so the differences taken below leave out the
    // work of start-up.
    const auto redraws = app->RedrawCount();
    const auto allocations = Tintara::Testing::AllocationCount();
    for (auto _ : state)
        app->RunFrame();
    const double frames = static_cast<double>(state.iterations());
    // The right side of an assignment is evaluated first, so the map entry made for this counter
    // is not in the count. The result is an average: 5 allocations over 1000 frames show as 0.005.
    state.counters["allocs_per_frame"]
        = static_cast<double>(Tintara::Testing::AllocationCount() - allocations) / frames;
    state.counters["redraws_per_frame"] = static_cast<double>(app->RedrawCount() - redraws) / frames;
    app->Quit();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// Nearest-neighbour doubling keeps segment ids and line colours exact.
Platform::Core::Expected<void> WriteDoubled(const fs::path& from, const fs::path& to)
{
    auto bytes = Platform::Storage::ReadFile(from);
    if (!bytes)
        return Platform::Core::Unexpected<Platform::Core::Error> { bytes.GetError() };
    auto image = Platform::Image::DecodePng(*bytes);
    if (!image)
        return Platform::Core::Unexpected<Platform::Core::Error> { image.GetError() };
    const int channels = Platform::Image::ChannelCount(image->Format);
    Platform::Image::Image big { image->Width * 2, image->Height * 2, image->Format, {} };
    big.Pixels.resize(big.RowBytes() * big.Height);
    // Each target pixel takes the source pixel at half its coordinates, rounded down. In a
    // 1024-wide picture with 4 channels, target (5, 3) reads source (2, 1): offset (1 * 1024 + 2)
    // * 4 = 4104 is copied to (3 * 2048 + 5) * 4 = 24596. The offsets take rows as packed without
    // padding.
    for (int y = 0; y < big.Height; ++y)
        for (int x = 0; x < big.Width; ++x)
            std::copy_n(&image->Pixels[(static_cast<std::size_t>(y / 2) * image->Width + x / 2) * channels], channels,
                &big.Pixels[(static_cast<std::size_t>(y) * big.Width + x) * channels]);
    auto png = Platform::Image::EncodePng(big);
    if (!png)
        return Platform::Core::Unexpected<Platform::Core::Error> { png.GetError() };
    return Platform::Storage::WriteFileAtomic(to, *png);
}

// The real assets, but the first picture's segment map and line art at 2048 x 2048.
class LargePictureAssets {
public:
    // Links the top-level entries but rebuilds PictureImages as real folders holding linked files.
    // Were that folder a link itself, replacing a picture in it would change the shipped assets.
    LargePictureAssets()
    {
        const fs::path real = TINTARA_TEST_ASSETS;
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "PictureImages")
                fs::create_symlink(entry.path(), _folder / entry.path().filename().string());
        for (const auto& kind : fs::directory_iterator(real / "PictureImages")) {
            const auto own = _folder / "PictureImages" / kind.path().filename();
            fs::create_directories(own);
            for (const auto& file : fs::directory_iterator(kind.path()))
                fs::create_symlink(file.path(), own / file.path().filename());
        }
        for (const char* file : { "Segments/image_1.png", "Outlines/image_1_outlines.png" }) {
            const auto target = _folder / "PictureImages" / file;
            // Removing a symbolic link deletes the link and not the file behind it, so the shipped
            // picture stays and the doubled one takes its place here.
            fs::remove(target);
            // A failed write doesn't stop the constructor; it is kept in _ok, which callers check
            // through Ok() before using the folder.
            if (!WriteDoubled(real / "PictureImages" / file, target))
                _ok = false;
        }
    }
    const fs::path& Path() const { return _folder.Path(); }
    bool Ok() const { return _ok; }

private:
    TempFolder _folder;
    bool _ok = true;
};

// A variable the registry can't supply counts as not loading.
bool IsLoadingGame(AppServices& app)
{
    auto loading = app.Registry().GetBool("IsLoadingGame");
    return loading && (*loading)->CurrentValue();
}

// From the tap on the thumbnail to the first frame drawn with the loaded picture.
void BM_OpenPicture(benchmark::State& state)
{
    // Built once, ahead of the loop, so doubling and encoding the pictures stay out of the timing.
    LargePictureAssets assets;
    if (!assets.Ok()) {
        state.SkipWithError("the large picture was not written");
        return;
    }
    std::unique_ptr<TempFolder> data;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh folder for each opening, so nothing saved by the last one carries over. The old
        // folder is released here, with the clock stopped and its app already gone.
        data = std::make_unique<TempFolder>();
        auto app = BuildApp(data->Path(), assets.Path());
        if (!app) {
            state.SkipWithError("the app did not build");
            return;
        }
        for (int i = 0; i < Tintara::Testing::Screens::MenuFrames; ++i)
            app->RunFrame();
        state.ResumeTiming();
        Tap(*app, Tintara::Testing::Screens::FirstThumbnail);
        bool loaded = false;
        // Loading must be seen on before a frame and off after it to count as finished. The loop
        // then runs on to a frame that drew: if loading ends in frame 40 without a redraw and
        // frame 41 draws, it stops at 41. The cap of 2000 frames ends the wait when a load hangs.
        for (int frame = 0; frame < 2000; ++frame) {
            const bool loading = IsLoadingGame(*app);
            const bool drew = app->RunFrame();
            if (loading && !IsLoadingGame(*app))
                loaded = true;
            if (loaded && drew)
                break;
        }
        state.PauseTiming();
        if (!loaded)
            state.SkipWithError("the picture never finished loading");
        app->Quit();
        app.reset();
        state.ResumeTiming();
        if (!loaded)
            return;
    }
}
// The count is fixed because the library would otherwise choose it from the timed part alone,
// while each iteration also pays for an untimed app start.
BENCHMARK(BM_OpenPicture)->Unit(benchmark::kMicrosecond)->Iterations(3);

} // namespace
