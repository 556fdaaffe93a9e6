// Coloring engine figures, each against a baseline in the same run: BM_TapFill against
// BM_ScanlineFloodFillBaseline; the frames of the coloring view (moving camera, stroke, combine at
// rest) and the undo repaint against BM_BlitBaseline, one full-screen copy of a 2048 picture;
// BM_RenderFinal2048 against BM_CombineFrame (its goal) and, with BM_FilterSwitch, against
// BM_DirectCombinePass; BM_EyeDropperSample (a pixel of the paint layer and of the segment map read
// back) against BM_PaintMapReadback (what a sample would cost if it copied the whole layer back).
#include "BenchDevice.h"
#include "RatioReporter.h"
#include "coloring/coloring/ColoringBook.h"
#include "coloring/model/BrushLibrary.h"
#include "coloring/model/TexturesModel.h"
#include "coloring/view/ColoringView.h"
#include "content/services/UserImagesService.h"
#include "content/textures/NullTexturesLoadService.h"
#include "finishing/FinalPicture.h"
#include "finishing/ImageFiltersModel.h"
#include "palettes/ui/eye_dropper/EyeDropperController.h"
#include "platform/camera/OrthographicCamera.h"
#include "platform/core/Log.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Game::Src::ColoringBook;
namespace Filters = Game::Src::ColoringBook::Filters;
using Game::Src::Services::DeviceTierDetector;
using Platform::Core::Color;
using Platform::Core::Color32;
using Platform::Core::Vector2;
using Platform::Gfx::Texture;
using Platform::Gfx::TexturePtr;

constexpr int PictureSide = 2048;
Platform::Gfx::GraphicsDevice* g_device = nullptr;

// A 2048 x 2048 picture of four large segments split by 4-pixel lines, as a background-heavy page is.
bool IsLine(int x, int y)
{
    return (x >= 1022 && x < 1026) || (y >= 1022 && y < 1026) || x < 2 || y < 2 || x >= 2046 || y >= 2046;
}
Color32 SegmentOf(int x, int y)
{
    const int index = (x < 1024 ? 0 : 1) + (y < 1024 ? 0 : 2);
    return { static_cast<std::uint8_t>(10 + index * 20), static_cast<std::uint8_t>(7 + index), 200 };
}

TexturePtr MakeSegments()
{
    auto texture = Texture::Create(PictureSide, PictureSide, Platform::Gfx::TextureFormat::RGB8);
    for (int y = 0; y < PictureSide; ++y)
        for (int x = 0; x < PictureSide; ++x)
            texture->SetPixel(x, y, IsLine(x, y) ? Color32 { 255, 255, 0 } : SegmentOf(x, y));
    return texture;
}

TexturePtr MakeOutlines()
{
    auto texture = Texture::Create(PictureSide, PictureSide, Platform::Gfx::TextureFormat::RGBA8);
    for (int y = 0; y < PictureSide; ++y)
        for (int x = 0; x < PictureSide; ++x)
            texture->SetPixel(x, y, IsLine(x, y) ? Color32 { 0, 0, 0, 255 } : Color32 { 0, 0, 0, 0 });
    return texture;
}

using NullLoadService = Game::Src::Services::NullTexturesLoadService;

class NoAnalytics : public Coloring::IColoringAnalytics {
    void BatchColoringColoredMultipleSegments() override { }
    void UndoButtonClicked(int) override { }
};

// The real model and controller on the 2048 picture at High tier (2048 paint layer).
struct World {
    Platform::Rx::ManualFrameScheduler frames;
    NullLoadService service;
    NoAnalytics analytics;
    Model::ColoringBookParameters parameters;
    DeviceTierDetector tier { nullptr, DeviceTierDetector::Tier::High };
    Brelk::Variables::IntVariable high { "high", 2048 }, medium { "medium", 1024 };
    Brelk::Variables::ColorVariable mainColor { "main", Color { 1, 0, 0, 1 } },
        secondaryColor { "secondary", Color { 1, 0, 0, 1 } };
    Brelk::Variables::ToolTypeVariable toolType { "tool", Model::ToolType::Fill };
    Brelk::Variables::BoolVariable undoAvailable { "u", false }, redoAvailable { "r", false }, ignore { "i", false };
    Brelk::Variables::FloatVariable zoom { "zoom", 18.f };
    Brelk::Variables::FloatReference reference { 18.f };
    Variables::Source::Commands::Command<> undo, redo;
    Variables::Source::Commands::Vector2Command dragged, down, up;
    Variables::Source::Commands::IntCommand colored;
    int touches = 0;
    std::optional<Model::BrushLibrary> brushes;
    std::unique_ptr<Model::TexturesModel> model;
    std::unique_ptr<Model::SelectedColoringToolModel> tool;
    std::unique_ptr<Coloring::ColoringBook> book;

    World()
    {
        model = std::make_unique<Model::TexturesModel>(Model::TexturesModel::Dependencies { .Device = *g_device,
            .TexturesLoadService = service,
            .Parameters = parameters,
            .DeviceTierDetector = tier,
            .HighTierDeviceTextureResolution = high,
            .MediumTierDeviceTextureResolution = medium,
            .AssetsFolder = TINTARA_BENCH_ASSETS,
            .SceneTime = [this] { return static_cast<float>(frames.Time()); } });
        model->Load();
        brushes = std::move(*Model::BrushLibrary::Load(TINTARA_BENCH_ASSETS));
        tool = std::make_unique<Model::SelectedColoringToolModel>(mainColor, secondaryColor, toolType);
        tool->SelectedBrush = brushes->Find(1);
        book = std::make_unique<Coloring::ColoringBook>(Coloring::ColoringBook::Dependencies { .UndoCommand = undo,
            .RedoCommand = redo,
            .UndoAvailable = undoAvailable,
            .RedoAvailable = redoAvailable,
            .ColoringTool = *tool,
            .TexturesModel = *model,
            .CurrentCameraZoom = zoom,
            .ReferenceCameraZoom = reference,
            .DeviceTierDetector = tier,
            .OnDraggedCommand = dragged,
            .OnPointerDownCommand = down,
            .OnPointerUpCommand = up,
            .BrushIgnoreSegments = ignore,
            .ColoredCommand = colored,
            .Analytics = analytics,
            .Frames = frames,
            .TouchCount = [this] { return touches; } });
        book->Init();
        model->InitPaintTextureResolutions();
        model->TextureSegments.ForceSetValue(MakeSegments());
        model->TextureOutlines.ForceSetValue(MakeOutlines());
        model->TextureColors.ForceSetValue(model->GetDefaultTexture(Game::Src::Model::TextureType::Colors));
        model->TextureSecondaryColors.ForceSetValue(
            model->GetDefaultTexture(Game::Src::Model::TextureType::ColorsSecondary));
        model->TextureEffects.ForceSetValue(model->GetDefaultTexture(Game::Src::Model::TextureType::Effects));
        model->CreatePaintTextures(nullptr);
        frames.Step();
    }
    ~World() { book->PrepareForQuit(); }

    void Finish() { g_device->Finish(); }
    // One stroke of the selected brush with exactly `stamps` stamps along a horizontal line.
    void StrokeOf(int stamps, float y)
    {
        const float spacing = book->ZoomAdjustedBrushMinDistance();
        const Vector2 start { 0.05f, y };
        touches = 1;
        book->OnPointerDown(start);
        book->OnDragged(start + Vector2 { spacing * (stamps + 0.5f), 0 });
        book->PaintWithBrushStrokeEnded();
        touches = 0;
    }
};

void BM_TapFill(benchmark::State& state)
{
    World world;
    const Vector2 tap { 0.25f, 0.25f };
    bool red = true;
    for (auto _ : state) {
        world.mainColor.SetCurrentValue(red ? Color { 1, 0, 0, 1 } : Color { 0, 0, 1, 1 });
        world.secondaryColor.SetCurrentValue(world.mainColor.CurrentValue());
        red = !red;
        world.touches = 1;
        world.book->OnPointerDown(tap);
        world.book->OnPointerUp(tap);
        world.touches = 0;
        world.Finish();
        state.PauseTiming();
        world.book->PrepareForQuit(); // the brush clearing under the fill runs outside the figure
        world.Finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TapFill)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A classic scanline flood fill of the same segment on a CPU copy of the picture.
void BM_ScanlineFloodFillBaseline(benchmark::State& state)
{
    std::vector<Color32> pixels(static_cast<std::size_t>(PictureSide) * PictureSide);
    for (int y = 0; y < PictureSide; ++y)
        for (int x = 0; x < PictureSide; ++x)
            pixels[static_cast<std::size_t>(y) * PictureSide + x]
                = IsLine(x, y) ? Color32 { 0, 0, 0 } : Color32 { 255, 255, 255 };
    auto at = [&](int x, int y) -> Color32& { return pixels[static_cast<std::size_t>(y) * PictureSide + x]; };
    bool red = true;
    std::vector<std::pair<int, int>> stack;
    for (auto _ : state) {
        const Color32 target = at(512, 512);
        const Color32 fill = red ? Color32 { 255, 0, 0 } : Color32 { 0, 0, 255 };
        red = !red;
        stack.assign(1, { 512, 512 });
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            int left = x;
            while (left > 0 && at(left - 1, y) == target)
                --left;
            bool above = false, below = false;
            for (int i = left; i < PictureSide && at(i, y) == target; ++i) {
                at(i, y) = fill;
                for (auto [row, flag] : { std::pair { y + 1, &above }, std::pair { y - 1, &below } }) {
                    if (row < 0 || row >= PictureSide)
                        continue;
                    const bool match = at(i, row) == target;
                    if (match && !*flag)
                        stack.push_back({ i, row });
                    *flag = match;
                }
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_ScanlineFloodFillBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

struct ScreenFrame {
    World world;
    Platform::Gfx::RenderTargetPtr screen = g_device->CreateRenderTarget(1080, 1920);
    Model::MaterialPtr combine = world.model->CreateCombineMaterial();
    ScreenFrame()
    {
        // The High tier's combine smooths edges, as the coloring view sets it up there.
        g_device->EnableGlobalKeyword("ANTI_ALIASING_ENABLED");
        // Some paint so the layer is not trivially empty.
        world.toolType.SetCurrentValue(Model::ToolType::Brush);
        world.StrokeOf(50, 0.3f);
        combine->SetTexture("_DetailTex", world.model->TextureColors.CurrentValue());
        combine->SetTexture("_OutlinesTex", world.model->TextureOutlines.CurrentValue());
        combine->SetTexture("_ColorsSecondary", world.model->TextureSecondaryColors.CurrentValue());
        combine->SetTexture("_Effects", world.model->TextureEffects.CurrentValue());
        combine->SetTexture("_PaintMap", world.model->PaintTexture.CurrentValue());
        combine->SetTexture("_TempPaintMap", world.model->TempPaintTexture.CurrentValue());
        for (int i = 0; i < 2; ++i) { // warm both programs and uploads
            screen->Blit(world.model->TextureSegments.CurrentValue(), combine.get());
            screen->Blit(world.model->TextureSegments.CurrentValue());
        }
        g_device->Finish();
    }
    ~ScreenFrame() { g_device->DisableGlobalKeyword("ANTI_ALIASING_ENABLED"); }
};

// The combine shader drawn straight over the screen at High, smoothing from the four nearest texels'
// fills (22 reads a pixel): what the final picture and previews use.
void BM_DirectCombinePass(benchmark::State& state)
{
    ScreenFrame frame;
    for (auto _ : state) {
        frame.screen->Blit(frame.world.model->TextureSegments.CurrentValue(), frame.combine.get());
        g_device->Finish();
    }
}
BENCHMARK(BM_DirectCombinePass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The direct pass with the empty stroke layer of the time between strokes, a 1 x 1 texture.
void BM_CombineFrameBetweenStrokes(benchmark::State& state)
{
    ScreenFrame frame;
    frame.combine->SetTexture("_TempPaintMap", frame.world.model->EmptyStrokeLayer());
    for (auto _ : state) {
        frame.screen->Blit(frame.world.model->TextureSegments.CurrentValue(), frame.combine.get());
        g_device->Finish();
    }
}
BENCHMARK(BM_CombineFrameBetweenStrokes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The coloring view on a 1080 x 1920 phone screen at High tier, the picture filling the width.
struct ViewFrame {
    World world;
    Platform::Gfx::RenderTargetPtr screen = g_device->CreateRenderTarget(1080, 1920);
    Platform::Camera::OrthographicCamera camera;
    PictureArea area;
    Brelk::Variables::BoolVariable loading { "loading", false }, quitting { "quitting", false };
    std::unique_ptr<Coloring::ColoringView> view;

    ViewFrame()
    {
        camera.SetScreenSize(1080, 1920);
        camera.SetOrthographicSize(18.f);
        view = std::make_unique<Coloring::ColoringView>(Coloring::ColoringView::Dependencies { *g_device, *world.model,
            Brelk::Variables::BoolReference(loading), quitting, world.tier, camera, area, 20.48f, world.frames,
            [this] { return static_cast<float>(world.frames.Time()); }, world.undo, world.redo, world.down,
            world.dragged, world.up });
        world.toolType.SetCurrentValue(Model::ToolType::Brush);
        world.ignore.SetCurrentValue(true);
        world.StrokeOf(50, 0.3f); // some paint so the layer is not trivially empty
        for (int i = 0; i < 3; ++i)
            Frame();
    }
    ~ViewFrame() { g_device->DisableGlobalKeyword("ANTI_ALIASING_ENABLED"); }
    // One frame of the app: the view drawn into the screen, flushed and waited for.
    void Frame()
    {
        world.frames.Step(1.0 / 60.0);
        screen->MakeActive();
        view->Draw();
        g_device->SetActiveTarget(nullptr);
        g_device->Finish();
    }
};

// A pan: the camera moves a little every frame.
void BM_CameraMoveFrame(benchmark::State& state)
{
    ViewFrame frame;
    int step = 0;
    for (auto _ : state) {
        frame.camera.SetPosition({ 0.37f * static_cast<float>(step % 9) - 1.5f, 0.21f * static_cast<float>(step % 7) });
        ++step;
        frame.Frame();
    }
}
BENCHMARK(BM_CameraMoveFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame that draws the full combine at High (smoothed) once the camera has come to rest.
void BM_CombineFrame(benchmark::State& state)
{
    ViewFrame frame;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frame.camera.SetPosition({ 0.37f * static_cast<float>(step % 9) - 1.5f, 0.21f * static_cast<float>(step % 7) });
        ++step;
        frame.Frame(); // moving
        state.ResumeTiming();
        frame.Frame(); // at rest
    }
}
BENCHMARK(BM_CombineFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame while a brush stroke paints: the stamps of one drag, then the view.
void BM_StrokeFrame(benchmark::State& state)
{
    ViewFrame frame;
    auto& book = *frame.world.book;
    const float spacing = book.ZoomAdjustedBrushMinDistance();
    int row = 0;
    Vector2 at { 0.05f, 0.1f };
    auto start = [&] {
        at = { 0.05f, 0.1f + 0.02f * static_cast<float>(row++ % 40) };
        frame.world.touches = 1;
        book.OnPointerDown(at);
    };
    start();
    for (auto _ : state) {
        at.x += spacing * 2.f;
        book.OnDragged(at);
        frame.Frame();
        if (at.x > 0.9f) { // a new stroke; merging the old one is the stroke's end, not one of its frames
            state.PauseTiming();
            book.PaintWithBrushStrokeEnded();
            frame.Frame();
            start();
            state.ResumeTiming();
        }
    }
    book.PaintWithBrushStrokeEnded();
    frame.world.touches = 0;
}
BENCHMARK(BM_StrokeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlitBaseline(benchmark::State& state)
{
    ScreenFrame frame;
    for (auto _ : state) {
        frame.screen->Blit(frame.world.model->TextureSegments.CurrentValue());
        g_device->Finish();
    }
}
BENCHMARK(BM_BlitBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Stroke100(benchmark::State& state)
{
    World world;
    world.toolType.SetCurrentValue(Model::ToolType::Brush);
    world.ignore.SetCurrentValue(true);
    int row = 0;
    for (auto _ : state) {
        world.StrokeOf(100, 0.1f + 0.02f * (row++ % 40));
        world.Finish();
    }
}
BENCHMARK(BM_Stroke100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoRepaint20(benchmark::State& state)
{
    World world;
    world.toolType.SetCurrentValue(Model::ToolType::Brush);
    for (int i = 0; i < 20; ++i)
        world.StrokeOf(30, 0.06f + 0.045f * i); // rows inside the segments, off the middle line
    for (auto _ : state) {
        world.book->Undo();
        world.Finish();
        state.PauseTiming();
        world.book->Redo();
        world.Finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoRepaint20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintMapReadback(benchmark::State& state)
{
    World world;
    world.toolType.SetCurrentValue(Model::ToolType::Brush);
    for (auto _ : state) {
        state.PauseTiming();
        world.StrokeOf(1, 0.6f); // marks the paint map dirty
        world.Finish();
        state.ResumeTiming();
        benchmark::DoNotOptimize(world.model->GetCurrentPaintMap().get());
    }
}
BENCHMARK(BM_PaintMapReadback)->Unit(benchmark::kMillisecond)->UseRealTime();

// The finished picture as the filter screen renders it: the saved paint map, the 2048 target reused.
struct FinalFrame {
    ScreenFrame frame;
    std::unique_ptr<Filters::ImageFiltersModel> filters;
    Filters::FinalPictureSources sources;
    TexturePtr target;
    // The filter screen's own draw target, kept while it is open.
    Platform::Gfx::RenderTargetPtr drawTarget = g_device->CreateRenderTarget(PictureSide, PictureSide);
    FinalFrame()
    {
        auto loaded = Filters::ImageFiltersModel::Load(TINTARA_BENCH_ASSETS);
        filters = std::move(*loaded);
        auto& model = *frame.world.model;
        sources = Filters::PrepareFinalPictureSources(
            { model.TextureSegments.CurrentValue(), model.TextureOutlines.CurrentValue(),
                model.TextureColors.CurrentValue(), model.TextureSecondaryColors.CurrentValue(),
                model.GetCurrentPaintMap()->Clone(), model.TextureEffects.CurrentValue() });
    }
    void Render(const char* filterId)
    {
        target = Filters::RenderFinalPicture(
            *frame.world.model, sources, *filters->GetFilterWithId(filterId), PictureSide, target, drawTarget);
    }
};

// One filter render with read-back into the CPU texture.
void BM_RenderFinal2048(benchmark::State& state)
{
    FinalFrame final;
    for (auto _ : state)
        final.Render("plain");
}
BENCHMARK(BM_RenderFinal2048)->Unit(benchmark::kMillisecond)->UseRealTime();

// A tap on another filter to the frame that shows it: the render with read-back, the upload of the
// shown picture and its draw over the screen, alternating two of the richer filters.
void BM_FilterSwitch(benchmark::State& state)
{
    FinalFrame final;
    bool pencil = true;
    for (auto _ : state) {
        final.Render(pencil ? "pencil_sketch" : "stained_glass");
        pencil = !pencil;
        final.target->Upload();
        final.frame.screen->Blit(final.target);
        g_device->Finish();
    }
}
BENCHMARK(BM_FilterSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

struct NoEngineAnalytics final : Platform::Services::Analytics::IEngineAnalytics {
    void CustomEvent(const std::string&, const Platform::Services::Analytics::AnalyticsParameters&) override { }
};
struct NoRemoteAnalytics final : Platform::Services::Analytics::IRemoteAnalytics {
    bool IsInitialized() const override { return false; }
    void LogEvent(const std::string&, const std::vector<Platform::Services::Analytics::AnalyticsParameter>&) override {
    }
    void DropPending() override { }
};

// One eye dropper sample on the 2048 picture with a brush stroke on it: through the textures
// model's CPU copies, alternating between a painted pixel and an unpainted segment.
void BM_EyeDropperSample(benchmark::State& state)
{
    World world;
    world.toolType.SetCurrentValue(Model::ToolType::Brush);
    world.StrokeOf(20, 0.6f);
    world.Finish();
    NoEngineAnalytics engine;
    NoRemoteAnalytics remote;
    Brelk::Variables::BoolVariable tracking { "tracking", false }, eyeDropping { "eye_dropping", false };
    Game::Src::Analytics::AnalyticsTracker tracker { engine, remote, tracking,
        Game::Src::Analytics::AnalyticsTracker::Build::Release };
    Game::Src::Services::UserImagesService users { std::filesystem::temp_directory_path().string() };
    Game::Src::Analytics::AnalyticsEvent event { "eye_dropper_color_selected", tracker, users };
    Game::Src::Palettes::UI::EyeDropperModel model { eyeDropping };
    Platform::Rx::Subject<Platform::Input::PointerEvent> pointer;
    Game::Src::Palettes::UI::EyeDropperController dropper(
        { world.frames, model, *world.model, *world.tool, event, pointer.AsObservable(),
            [](Vector2 s) {
                return Vector2 { s.x / 1000.f, 1.f - s.y / 1000.f };
            },
            [] { return 1000; } });
    dropper.UpdateEyeDropper({ 100, 450 });
    bool painted = true;
    for (auto _ : state) {
        dropper.UpdateEyeDropper(painted ? Vector2 { 100, 450 } : Vector2 { 700, 800 });
        painted = !painted;
        benchmark::DoNotOptimize(model.MainColor.CurrentValue());
    }
    if (model.HasValidPosition.CurrentValue() != true)
        state.SkipWithError("the samples fell outside the picture");
}
BENCHMARK(BM_EyeDropperSample)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    Platform::Core::Log::SetMinimumLevel(Platform::Core::LogLevel::Warning);
    auto device = Tintara::Bench::OffscreenDevice("bench_coloring");
    if (!device)
        return 1;
    g_device = device.get();
    benchmark::Initialize(&argc, argv);
    using Tintara::Bench::Ratio;
    const std::string blit = "BM_BlitBaseline";
    Tintara::Bench::RatioReporter reporter({
        Ratio { "BM_TapFill", "BM_ScanlineFloodFillBaseline" },
        Ratio { "BM_CameraMoveFrame", blit, 1.3 },
        Ratio { "BM_StrokeFrame", blit, 2.0 },
        Ratio { "BM_CombineFrame", blit, 2.5 },
        Ratio { "BM_DirectCombinePass", blit },
        Ratio { "BM_CombineFrameBetweenStrokes", blit },
        Ratio { "BM_UndoRepaint20", blit, 4.0 },
        Ratio { "BM_Stroke100", blit },
        Ratio { "BM_PaintMapReadback", blit },
        Ratio { "BM_RenderFinal2048", "BM_CombineFrame", 3.0 },
        Ratio { "BM_RenderFinal2048", "BM_DirectCombinePass" },
        Ratio { "BM_FilterSwitch", "BM_DirectCombinePass" },
        Ratio { "BM_EyeDropperSample", "BM_PaintMapReadback" },
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
