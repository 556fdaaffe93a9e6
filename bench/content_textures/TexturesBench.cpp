// Saving and loading picture textures: our PNG settings against libpng's defaults, how long an
// asynchronous save holds up the frame, and decoding a picture's segments and outlines.
#include "content/textures/TextureJobs.h"
#include "content/textures/TexturesLoadService.h"
#include "platform/core/JobPool.h"
#include "platform/core/Log.h"
#include "platform/image/Codec.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/storage/Files.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;
using Platform::Image::Image;
using Platform::Image::PixelFormat;

// Every full-size picture here is a square of this side, so an Rgba8 layer holds 2048 x 2048 x 4 =
// 16,777,216 bytes and an Rgb8 segment map 12,582,912.
constexpr int Side = 2048;

// A paint layer as brushes leave it: transparent white with several soft, overlapping strokes.
Image PaintLayer()
{
    Image image { Side, Side, PixelFormat::Rgba8, {} };
    // The buffer is sized from RowBytes, while the loops below index it as (y * Side + x) * 4, so
    // both rely on rows without padding.
    image.Pixels.resize(image.RowBytes() * Side);
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
        image.Pixels[i] = image.Pixels[i + 1] = image.Pixels[i + 2] = 255;
        image.Pixels[i + 3] = 0;
    }
    // The seed is fixed and the generator's raw output is used, so runs are given the same random
    // sequence and their timings and file sizes can be compared.
    std::mt19937 random(3);
    for (int stroke = 0; stroke < 8; ++stroke) {
        float x = random() % Side, y = random() % Side;
        float dx = (random() % 200 - 100) / 100.0f, dy = (random() % 200 - 100) / 100.0f;
        const float radius = 20.0f + random() % 40;
        const std::uint8_t colour[3] = { std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()) };
        for (int step = 0; step < 300; ++step) {
            x += dx * 6;
            y += dy * 6;
            dx += (random() % 100 - 50) / 250.0f;
            dy += (random() % 100 - 50) / 250.0f;
            for (int py = int(y - radius); py <= int(y + radius); ++py) {
                for (int px = int(x - radius); px <= int(x + radius); ++px) {
                    // The distance from the stroke's centre is in units of the radius: 0 at the
                    // centre, 1 at the rim.
                    const float d = std::hypot(px - x, py - y) / radius;
                    // The bounds test must come before the pixel address is formed, because a
                    // stamp may hang over the border. Beyond d = 1 the opacity below would turn
                    // negative.
                    if (px < 0 || py < 0 || px >= Side || py >= Side || d > 1)
                        continue;
                    // Opacity falls off with the square of the distance: 0.35 at the centre,
                    // 0.2625 halfway out, 0 at the rim.
                    const float a = (1 - d * d) * 0.35f;
                    std::uint8_t* p = &image.Pixels[(std::size_t(py) * Side + px) * 4];
                    // Source-over blending with colours that are not premultiplied, hence the
                    // division by the resulting alpha. On an untouched pixel "below" is 0, so the
                    // white underneath drops out and the stroke's own colour is stored. A centre
                    // hit there gives alpha 0.35 * 255, rounded to 89; a second one gives 0.35 +
                    // 0.349 * 0.65 = 0.577, stored as 147.
                    const float below = p[3] / 255.0f, out = a + below * (1 - a);
                    for (int c = 0; c < 3; ++c)
                        p[c] = std::uint8_t(std::lround((colour[c] * a + p[c] * below * (1 - a)) / out));
                    p[3] = std::uint8_t(std::lround(out * 255));
                }
            }
        }
    }
    return image;
}

// A segment map (R, G index the segment, B its size) of irregular cells, and its line art.
std::pair<Image, Image> PicturePair()
{
    Image segments { Side, Side, PixelFormat::Rgb8, {} };
    Image outlines { Side, Side, PixelFormat::Rgba8, {} };
    segments.Pixels.resize(segments.RowBytes() * Side);
    outlines.Pixels.resize(outlines.RowBytes() * Side);
    auto cell = [](int x, int y) {
        // The shift stays within 29 pixels either way, which bends the borders of the 96 x 80
        // grid. Near the left and top edges the sums can go below zero, but integer division
        // truncates towards zero, so those pixels join cell 0 and no index is negative.
        const int wobble = int(18 * std::sin(y * 0.013) + 11 * std::cos(x * 0.021));
        return std::pair((x + wobble) / 96, (y - wobble) / 80);
    };
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const auto [cx, cy] = cell(x, y);
            std::uint8_t* s = &segments.Pixels[(std::size_t(y) * Side + x) * 3];
            // Indices reach at most 21 across and 25 down, so 9 * 21 = 189 and 7 * 25 = 175 stay
            // below 256 and each cell keeps its own R, G pair. Cell (3, 2) becomes 27, 14, 45. A
            // larger Side could make the pairs repeat.
            s[0] = std::uint8_t(cx * 9 % 256);
            s[1] = std::uint8_t(cy * 7 % 256);
            s[2] = std::uint8_t(40 + (cx + cy) % 60);
            // A pixel is on a line when the cell two pixels to its right or two below differs,
            // which draws lines about two pixels thick on the near side of a border. Clamping to
            // the last column and row makes the comparison there meet the pixel itself, so the
            // picture's rim gets no line of its own.
            const bool edge
                = cell(std::min(x + 2, Side - 1), y) != cell(x, y) || cell(x, std::min(y + 2, Side - 1)) != cell(x, y);
            std::uint8_t* o = &outlines.Pixels[(std::size_t(y) * Side + x) * 4];
            o[0] = o[1] = o[2] = 0;
            o[3] = edge ? 255 : 0;
        }
    }
    return { segments, outlines };
}

const Image& SharedPaintLayer()
{
    // Painted once, on the first call, and shared, so both presets encode the same pixels. Callers
    // fetch it ahead of their timed loop, which keeps the painting out of the figures.
    static const Image layer = PaintLayer();
    return layer;
}

fs::path BenchFolder()
{
    // The process id keeps runs at the same time out of each other's files. The folder is made on
    // first use and removed at the end of main.
    static const fs::path folder = [] {
        auto f = fs::temp_directory_path() / ("tintara_bench_textures_" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

void SavePaintMap(benchmark::State& state, Platform::Image::PngOptions::Preset preset)
{
    const Image& layer = SharedPaintLayer();
    const fs::path path = BenchFolder() / "paintMap.png";
    std::size_t size = 0;
    for (auto _ : state) {
        // Encoding and the file write are timed together, with each iteration replacing the same
        // file.
        auto png = Platform::Image::EncodePng(layer, { preset });
        if (!png || !Platform::Storage::WriteFileAtomic(path, *png))
            state.SkipWithError("save failed");
        else
            size = png->size();
    }
    state.counters["bytes"] = double(size);
}

void BM_SavePaintMap2048(benchmark::State& state)
{
    SavePaintMap(state, Platform::Image::PngOptions::Preset::Fast);
}
void BM_SavePaintMap2048_Default(benchmark::State& state)
{
    SavePaintMap(state, Platform::Image::PngOptions::Preset::Default);
}
// Wall-clock time is used because a save also waits for the disk, which CPU time would not show.
BENCHMARK(BM_SavePaintMap2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SavePaintMap2048_Default)->Unit(benchmark::kMillisecond)->UseRealTime();

// How long the frame that asks for an asynchronous save of a whole picture is held up.
void BM_SaveAllTexturesStall(benchmark::State& state)
{
    Platform::Core::Log::SetMinimumLevel(Platform::Core::LogLevel::Warning);
    // The client, scheduler and pool are declared before the service that is given them, so they
    // are destroyed after it.
    Platform::Net::HttpClient http;
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Core::JobPool jobs { 2 };
    const std::string data = BenchFolder().string();
    Game::Src::Services::TexturesLoadService service({ data, data }, http, frames, jobs, nullptr);
    auto lookup = [](int side, PixelFormat format) {
        Image image { side, side, format, {} };
        image.Pixels.assign(image.RowBytes() * side, 128);
        return *Platform::Gfx::Texture::FromImage(image);
    };
    auto colors = lookup(256, PixelFormat::Rgba8), secondary = lookup(256, PixelFormat::Rgba8),
         effects = lookup(256, PixelFormat::Rgba8);
    auto paintMap = *Platform::Gfx::Texture::FromImage(SharedPaintLayer());
    Game::Src::Model::Picture picture;
    picture.Id = 17;
    const Game::Src::Model::UserImage work(picture, 1700000000);
    for (auto _ : state) {
        // Only this call is timed: it is the part the calling frame has to sit through.
        service.SaveAllTextures(
            colors, secondary, effects, paintMap, work, Game::Src::Services::ITexturesLoadService::SaveMode::Async);
        state.PauseTiming();
        // Draining the writes here lets the next iteration start with none pending, so one save's
        // background work does not slow the next call.
        service.WaitForPendingWrites();
        state.ResumeTiming();
    }
}
// Each iteration waits for its writes outside the figure; left to itself the library would run hundreds
// of them to fill its measuring time with the short stalls.
BENCHMARK(BM_SaveAllTexturesStall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Decoding a cached picture: its segments and outlines files.
void BM_LoadPicture2048(benchmark::State& state)
{
    // The pair is built and written to disk before the loop, which leaves only reading and
    // decoding in the figure.
    const auto [segments, outlines] = PicturePair();
    const std::string segmentsPath = (BenchFolder() / "segments.png").string();
    const std::string outlinesPath = (BenchFolder() / "outlines.png").string();
    (void)Platform::Storage::WriteFileAtomic(segmentsPath, *Platform::Image::EncodePng(segments));
    (void)Platform::Storage::WriteFileAtomic(outlinesPath, *Platform::Image::EncodePng(outlines));
    for (auto _ : state) {
        auto s = Game::Src::Services::Detail::ReadTexture(segmentsPath, std::nullopt);
        auto o
            = Game::Src::Services::Detail::ReadTexture(outlinesPath, Game::Src::Services::Detail::Size { Side, Side });
        if (!s || !o)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(o);
    }
    state.counters["segments_bytes"] = double(fs::file_size(segmentsPath));
    state.counters["outlines_bytes"] = double(fs::file_size(outlinesPath));
}
BENCHMARK(BM_LoadPicture2048)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With an error code the removal does not throw, so a failed clean-up leaves the exit code at
    // 0. If no benchmark asked for the folder, this call creates it and then removes it.
    std::error_code ignored;
    fs::remove_all(BenchFolder(), ignored);
    return 0;
}
