/*
 * Builds a whole coloring scene for GPU tests out of the real services, with small fakes where a
 * screen, an advertisement or a failing download is needed. A test makes a work with NewWork,
 * opens it with OpenGame and then drives it through the same commands and variables that the
 * services were given. Frame time moves only when the scheduler is stepped, but loads and writes
 * may need real time as well, hence the short sleeps while loading and FinishWrites before files
 * are checked. Results are read from saved PNG files, the shared variables and the lists that the
 * fakes fill.
 */
#pragma once

#include "GpuTest.h"
#include "TempFolder.h"
#include "coloring/coloring/ColoringBook.h"
#include "coloring/model/TexturesModel.h"
#include "coloring/services/GameQuitController.h"
#include "coloring/services/GameSetupService.h"
#include "coloring/services/TexturesManager.h"
#include "content/model/events/PicturePreviewChangedEvent.h"
#include "content/services/UserImagesService.h"
#include "content/textures/TexturesLoadService.h"
#include "palettes/model/PalettesModel.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/JobPool.h"
#include "platform/core/Log.h"
#include "platform/image/Codec.h"
#include "platform/net/HttpClient.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/MessageBroker.h"
#include "platform/rx/Operators.h"
#include "platform/storage/Files.h"
#include "shell/common/EventDispatcher.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace Tintara::Testing {

namespace fs = std::filesystem;
namespace GameServices = Game::Src::ColoringBook::Services;
namespace Model = Game::Src::ColoringBook::Model;
using Game::Src::Model::TextureType;
using Platform::Core::Color32;
using Platform::Core::Vector2;
using Platform::Gfx::TexturePtr;
using Platform::Image::Image;
using Platform::Image::PixelFormat;

// A 64 x 64 picture of two segments (left and right of a line at x = 32).
struct TwoSegmentPicture {
    static constexpr int Side = 64;
    // Red and green of a segment colour also serve as coordinates: after a fill of the left half,
    // the quit test looks up its colour in the Colors file at column 10, row 5 from the bottom.
    static constexpr Color32 Left { 10, 5, 128 };
    static constexpr Color32 Right { 30, 12, 77 };
    // Normalised to the picture: 0.25 of 64 is column 16, midway between the left edge and the
    // line, so a tap here does not touch the line.
    static constexpr Vector2 LeftCenter { 0.25f, 0.5f };

    // Pixels are appended row by row, giving 64 * 64 * 3 = 12288 bytes. Column 32 gets a colour
    // that belongs to neither segment, so the left one covers columns 0 to 31 and the right one 33
    // to 63.
    static Image Segments()
    {
        Image image { Side, Side, PixelFormat::Rgb8, {} };
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const Color32 c = x == 32 ? Color32 { 255, 255, 0 } : x < 32 ? Left : Right;
                image.Pixels.insert(image.Pixels.end(), { c.r, c.g, c.b });
            }
        return image;
    }
    // Every pixel is black and only alpha tells the line (255) from the rest (0), which is why
    // this image needs four channels.
    static Image Outlines()
    {
        Image image { Side, Side, PixelFormat::Rgba8, {} };
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                image.Pixels.insert(image.Pixels.end(), { 0, 0, 0, static_cast<std::uint8_t>(x == 32 ? 255 : 0) });
        return image;
    }
};

// An image of one colour; Rgb8 or Rgba8 as the colour's alpha asks.
inline Image Solid(int width, int height, Color32 color, PixelFormat format)
{
    Image image { width, height, format, {} };
    for (int i = 0; i < width * height; ++i) {
        image.Pixels.insert(image.Pixels.end(), { color.r, color.g, color.b });
        // The format argument alone decides on the fourth byte; for Rgb8 the colour's alpha is
        // dropped. A 256 x 256 image thus holds 196608 bytes as Rgb8 and 262144 as Rgba8.
        if (format == PixelFormat::Rgba8)
            image.Pixels.push_back(color.a);
    }
    return image;
}

// The assertions return from this helper only. A failed encode or write marks the test as failed,
// but the calling function carries on with its next line.
inline void WritePng(const std::string& path, const Image& image)
{
    fs::create_directories(fs::path(path).parent_path());
    auto png = Platform::Image::EncodePng(image);
    ASSERT_TRUE(png);
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(path, *png));
}

// A file that cannot be opened gives an empty string rather than an error, so the failure shows up
// later, at decoding. Binary mode keeps the bytes free of newline translation.
inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The real load service, except that loads of chosen paths fail (a frame later, as a download
// would) or never end.
class ScriptedLoadService : public Game::Src::Services::ITexturesLoadService {
public:
    using TextureStream = Game::Src::Services::TextureStream;
    using ProgressObserver = Game::Src::Services::ProgressObserver;
    using ConstTexturePtr = Game::Src::Services::ConstTexturePtr;

    // Both arguments are held by reference, so the inner service and the scheduler must outlive
    // this object.
    ScriptedLoadService(Game::Src::Services::TexturesLoadService& inner, Platform::Rx::IFrameScheduler& frames)
        : _inner(inner)
        , _frames(frames)
    {
    }
    // Keyed by the exact local path passed to GetTexture. The map is read at that call, so an
    // entry has to be in place before the scene asks for the texture.
    std::map<std::string, std::exception_ptr> Failures;
    // Looked at before Failures: a path listed in both stalls and does not fail.
    std::vector<std::string> Stalled;

    TextureStream GetTexture(const std::string& path, const std::string& url, ProgressObserver progress) override
    {
        // The stream accepts a subscriber and then never calls it, so whoever waits for this
        // texture keeps waiting until something else ends the load.
        if (std::find(Stalled.begin(), Stalled.end(), path) != Stalled.end())
            return TextureStream([](Platform::Rx::Observer<TexturePtr>) { return Platform::Rx::Subscription {}; });
        if (auto it = Failures.find(path); it != Failures.end()) {
            // The exception is copied into the stream, which therefore does not depend on the map
            // entry staying there.
            auto error = it->second;
            // The error comes from a timer on the frame scheduler and not from within Subscribe,
            // so nothing fails until the test steps frames.
            auto timer = Platform::Rx::Timer(_frames, 0.05);
            return TextureStream([timer, error](Platform::Rx::Observer<TexturePtr> observer) {
                return timer.Subscribe([observer, error](const std::int64_t&) { observer.Fail(error); });
            });
        }
        return _inner.GetTexture(path, url, std::move(progress));
    }
    // From here on the calls are forwarded unchanged. Failures and Stalled have no effect on them,
    // since the inner service knows nothing of this wrapper and does not call back through it.
    TextureStream GetPicturePreview(const Game::Src::Model::Picture& p) override { return _inner.GetPicturePreview(p); }
    TextureStream GetPreviewTexture(const Game::Src::Model::UserImage& u) override
    {
        return _inner.GetPreviewTexture(u);
    }
    TextureStream GetCategoryHeader(const Game::Src::Model::Category& c) override
    {
        return _inner.GetCategoryHeader(c);
    }
    void AddToCache(const std::string& key, const TexturePtr& texture) override { _inner.AddToCache(key, texture); }
    void UpdateCacheEntry(const std::string& key) override { _inner.UpdateCacheEntry(key); }
    void UpdatePicturePreviewCacheEntry(const Game::Src::Model::Picture& p) override
    {
        _inner.UpdatePicturePreviewCacheEntry(p);
    }
    void RemoveFromCache(const std::string& key) override { _inner.RemoveFromCache(key); }
    void RemovePreviewTextureFromCache(const Game::Src::Model::Picture& p) override
    {
        _inner.RemovePreviewTextureFromCache(p);
    }
    void RemovePaintingTexturesFromCache(const Game::Src::Model::Picture& p) override
    {
        _inner.RemovePaintingTexturesFromCache(p);
    }
    void RemoveUserTexturesFromCache(const Game::Src::Model::UserImage& u) override
    {
        _inner.RemoveUserTexturesFromCache(u);
    }
    void RemoveBrushTextureFromCache(const std::string& path) override { _inner.RemoveBrushTextureFromCache(path); }
    Platform::Core::Expected<void> SaveTexture(const TexturePtr& t, const std::string& path) override
    {
        return _inner.SaveTexture(t, path);
    }
    void SaveTextureAsync(const TexturePtr& t, const std::string& path) override { _inner.SaveTextureAsync(t, path); }
    void SavePreviewTexture(const TexturePtr& t, const Game::Src::Model::UserImage& u, SaveMode mode) override
    {
        _inner.SavePreviewTexture(t, u, mode);
    }
    void SaveAllTextures(const TexturePtr& colors, const TexturePtr& secondary, const TexturePtr& effects,
        const ConstTexturePtr& paintMap, const Game::Src::Model::UserImage& u, SaveMode mode) override
    {
        _inner.SaveAllTextures(colors, secondary, effects, paintMap, u, mode);
    }

private:
    Game::Src::Services::TexturesLoadService& _inner;
    Platform::Rx::IFrameScheduler& _frames;
};

class FakeScreens : public GameServices::IGameSetupScreens {
public:
    int Opened = 0, Closed = 0;
    std::vector<float> Progress;
    std::vector<std::string> Toasts;
    // Empty until a downloading window opens, then the callback of the latest one. Calling it
    // plays the part of the player pressing cancel; it stays set after the window closes.
    std::function<void()> Cancel;
    void OpenDownloadingWindow(std::function<void()> onCancel) override
    {
        ++Opened;
        Cancel = std::move(onCancel);
    }
    void UpdateDownloadProgress(float progress) override { Progress.push_back(progress); }
    void CloseDownloadingWindow() override { ++Closed; }
    void ShowToast(const std::string& term) override { Toasts.push_back(term); }
};

class FakeAdvertising : public Game::Src::Ads::IAdvertisingService {
public:
    bool Playing = false;
    void Initialize() override { }
    bool IsEnabled() const override { return false; }
    bool IsPlaying() const override { return Playing; }
    // Runs the continuation before returning, so code that waits for an advertisement goes on
    // within the same call. Nothing is left to cancel, hence the empty subscription.
    Platform::Rx::Subscription WaitForInterstitial(bool, std::function<void()> continuation) override
    {
        continuation();
        return {};
    }
};

// Fills the coloring book's analytics dependency and discards what it is told.
class NoAnalytics : public Game::Src::ColoringBook::Coloring::IColoringAnalytics {
public:
    void BatchColoringColoredMultipleSegments() override { }
    void UndoButtonClicked(int) override { }
};

// Collects log lines for as long as the object lives. Create it after the steps whose output
// should not count.
class LogLines {
public:
    LogLines()
        : _sink(Platform::Core::Log::AddSink([this](Platform::Core::LogLevel, std::string_view line) {
            // The mutex lets a line be logged from another thread while the test thread is
            // counting.
            std::lock_guard lock(_mutex);
            // The line arrives as a view, so it is copied into a string of its own before the
            // callback returns.
            _lines.emplace_back(line);
        }))
    {
    }
    int Count(const std::string& text) const
    {
        std::lock_guard lock(_mutex);
        int count = 0;
        // Counts lines and not occurrences: a line that contains the text twice still adds one.
        for (const auto& line : _lines)
            count += line.find(text) != std::string::npos;
        return count;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    // Declared last, so it is constructed after the mutex and the list that its callback uses, and
    // destroyed before them.
    Platform::Rx::Subscription _sink;
};

// The coloring scene's game services over the real textures model, coloring controller, load
// service and user images, on fresh asset and data folders and a hand-stepped frame clock.
class GameTest : public GpuTest {
protected:
    using Tier = Game::Src::Services::DeviceTierDetector::Tier;
    static constexpr int PictureId = 7;

    // Override this to run the same scene on another tier. It is called from SetUp and not from a
    // constructor, so the derived version takes effect.
    virtual Tier DeviceTier() const { return Tier::Low; }

    // Builds what outlives a scene, in dependency order: files, load service, wrapper, tier,
    // model, then tool, palettes and user images. The scene's own objects wait for StartScene,
    // which leaves a test room to script failures or place files first.
    void SetUp() override
    {
        GpuTest::SetUp();
        // The base class may have skipped the test. Stopping here leaves the pointers null, which
        // TearDown allows for.
        if (IsSkipped())
            return;
        fs::create_directories(assets);
        fs::create_directories(data);
        picture.Id = PictureId;
        picture.Url = "http://127.0.0.1:9/image_7.png";
        picture.UrlOutlines = "http://127.0.0.1:9/image_7_outlines.png";
        // With both textures already at their local paths, an ordinary opening does not depend on
        // a download.
        WritePng(picture.SegmentsTextureLocalPath(assets), TwoSegmentPicture::Segments());
        WritePng(picture.OutlinesTextureLocalPath(assets), TwoSegmentPicture::Outlines());

        // The callback answers every picture with a null user image, so the load service learns of
        // no saved work through it.
        realService = std::make_unique<Game::Src::Services::TexturesLoadService>(
            Game::Src::Services::TexturesLoadService::Folders { assets, data }, http, frames, jobs,
            [](const Game::Src::Model::Picture&) { return Game::Src::Model::UserImagePtr {}; });
        // The model and the scene's services get this wrapper, so a scripted failure reaches all
        // of them. The real service is kept for cache queries and for waiting on writes.
        service = std::make_unique<ScriptedLoadService>(*realService, frames);
        tier = std::make_unique<Game::Src::Services::DeviceTierDetector>(nullptr, DeviceTier());
        model = std::make_unique<Model::TexturesModel>(Model::TexturesModel::Dependencies { .Device = Device(),
            .TexturesLoadService = *service,
            .Parameters = parameters,
            .DeviceTierDetector = *tier,
            .HighTierDeviceTextureResolution = highResolution,
            .MediumTierDeviceTextureResolution = mediumResolution,
            .AssetsFolder = TINTARA_TEST_ASSETS,
            .SceneTime = [this] { return static_cast<float>(frames.Time()); } });
        // A fatal failure in SetUp keeps the test body from running, so tests can use the objects
        // built here without checking them.
        ASSERT_TRUE(model->Load());
        tool = std::make_unique<Model::SelectedColoringToolModel>(mainColor, secondaryColor, toolType);
        auto texts = Game::Src::Palettes::PalettesModel::ReadDesignerTexts(TINTARA_TEST_ASSETS);
        ASSERT_TRUE(texts);
        palettes = std::make_unique<Game::Src::Palettes::PalettesModel>(
            std::move(*texts), data, TINTARA_TEST_ASSETS, frames);
        palettes->LoadDefaultPalettes();
        users = std::make_unique<Game::Src::Services::UserImagesService>(data);
        users->LoadData();
        // Equal to the starting value of currentZoom, so the scene begins at its reference zoom.
        referenceZoom.ConstantValue = 18.f;
        previewChanged = events.Receive<Game::Src::Model::Events::PicturePreviewChangedEvent>().Subscribe(
            [this](const Game::Src::Model::Events::PicturePreviewChangedEvent& e) {
                // One entry per event, so a test can check both which picture was announced and
                // how often.
                previewEvents.push_back(e.Picture.Id);
            });
    }

    // Takes things down against the direction of their references: scene objects first, then the
    // model, which uses the wrapper, then the wrapper, which uses the real service. Pending writes
    // are waited for while the service still exists.
    void TearDown() override
    {
        EndScene();
        // Null when SetUp stopped early at a skipped test.
        if (realService)
            realService->WaitForPendingWrites();
        model.reset();
        service.reset();
        realService.reset();
    }

    // What the game starter does before the scene loads.
    Game::Src::Model::UserImagePtr NewWork()
    {
        // Fills the parameters that the scene's objects are given, so it has to run before
        // StartScene.
        parameters.Picture = picture;
        parameters.UserImage = users->CreateNewUserImage(picture);
        return parameters.UserImage;
    }
    // Dereferences the user image and the returned path unchecked, so it needs NewWork first and a
    // type for which the work has a path.
    std::string PathOf(TextureType type) const { return *parameters.UserImage->TexturePath(type, data); }

    // Builds the scene's objects in the scene's order and starts the game.
    void StartScene()
    {
        // The book comes first because the three objects after it are given references to it.
        book = std::make_unique<Game::Src::ColoringBook::Coloring::ColoringBook>(
            Game::Src::ColoringBook::Coloring::ColoringBook::Dependencies { .UndoCommand = undo,
                .RedoCommand = redo,
                .UndoAvailable = undoAvailable,
                .RedoAvailable = redoAvailable,
                .ColoringTool = *tool,
                .TexturesModel = *model,
                .CurrentCameraZoom = currentZoom,
                .ReferenceCameraZoom = referenceZoom,
                .DeviceTierDetector = *tier,
                .OnDraggedCommand = dragged,
                .OnPointerDownCommand = pointerDown,
                .OnPointerUpCommand = pointerUp,
                .BrushIgnoreSegments = ignoreSegments,
                .ColoredCommand = colored,
                .Analytics = analytics,
                .Frames = frames,
                .TouchCount = [this] { return touches; } });
        // BeforeSave looks up the book when it runs, not when it is set, so the book must still
        // exist at any save. It finishes the book's pending clearings before textures are written.
        manager = std::make_unique<GameServices::TexturesManager>(
            GameServices::TexturesManager::Dependencies { .Parameters = parameters,
                .TexturesModel = *model,
                .TexturesLoadService = *service,
                .IsGameQuitting = isQuitting,
                .Advertising = ads,
                .Lifecycle = lifecycle,
                .AssetFolder = assets,
                .DataFolder = data,
                .BeforeSave = [this] { book->RunPendingClearings(); } });
        // CloseGame only notes whether an advertisement was asked for. The scene's objects stay
        // alive until EndScene, so a test can still inspect them after a quit.
        quit = std::make_unique<GameServices::GameQuitController>(
            GameServices::GameQuitController::Dependencies { .HomeCommand = home,
                .HomeWithAdCommand = homeWithAd,
                .BackButtonWithNoWindow = back.AsObservable(),
                .IsQuittingGame = isQuitting,
                .ColoringBook = *book,
                .TexturesModel = *model,
                .TexturesLoadService = *service,
                .Parameters = parameters,
                .UserImagesService = *users,
                .Events = events,
                .CloseGame = [this](bool showAd) { closes.push_back(showAd); },
                .Frames = frames });
        setup = std::make_unique<GameServices::GameSetupService>(
            GameServices::GameSetupService::Dependencies { .ColoringBook = *book,
                .TexturesManager = *manager,
                .TexturesModel = *model,
                .SetupCameraDefaultSize = [this] { ++cameraSizes; },
                .InitCamera = [this] { ++cameraInits; },
                .IsLoadingGame = isLoading,
                .Parameters = parameters,
                .UserImagesService = *users,
                .HomeCommand = home,
                .ShareCommand = share,
                .ColoringToolModel = *tool,
                .PalettesModel = *palettes,
                .DefaultColoringTool = defaultTool,
                .Screens = screens });
        // Started last: a load that fails or is cancelled goes home through the shared home
        // command, and the quit controller has to be there to turn that into an entry in closes.
        setup->Start();
    }
    // Steps frames until the game is ready or has gone home.
    void StepUntilSettled()
    {
        // An entry left in closes by an earlier game would end the loop before its first step.
        // Running out of the 2000 steps is not reported here, so the test's own checks have to
        // notice a game that never settled.
        for (int i = 0; i < 2000 && isLoading.CurrentValue() && closes.empty(); ++i) {
            frames.Step();
            // Stepping frames does not advance work on other threads; the pause gives it real
            // time, at least 0.4 seconds over all 2000 steps.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    void OpenGame()
    {
        StartScene();
        StepUntilSettled();
    }
    // The scene unloads: its objects go, newest first.
    void EndScene()
    {
        // Resetting an empty pointer does nothing, so a test may end the scene itself and TearDown
        // may do it again.
        setup.reset();
        quit.reset();
        manager.reset();
        book.reset();
    }
    void FinishWrites() { realService->WaitForPendingWrites(); }

    void Tap(Vector2 p)
    {
        // The book reads the touch count through a callback, so it is raised before the press and
        // dropped after the release. One frame separates press from release and another follows,
        // so that frame-driven work gets its turn before the test looks.
        touches = 1;
        pointerDown.Execute(p);
        frames.Step();
        pointerUp.Execute(p);
        touches = 0;
        frames.Step();
    }
    void FillLeft(Platform::Core::Color color)
    {
        // Main and secondary colour are set alike, so the expected pixel does not depend on how
        // the two are combined. Tool and colours stay selected afterwards.
        toolType.SetCurrentValue(Model::ToolType::Fill);
        mainColor.SetCurrentValue(color);
        secondaryColor.SetCurrentValue(color);
        Tap(TwoSegmentPicture::LeftCenter);
    }
    bool Exists(TextureType type) const { return fs::exists(PathOf(type)); }

    // Reads one pixel of a saved texture; x and yFromBottom must lie within the image.
    Platform::Core::Color32 FilePixel(TextureType type, int x, int yFromBottom)
    {
        const std::string bytes = ReadAll(PathOf(type));
        auto decoded = Platform::Image::DecodePng(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        // A missing or unreadable file gives a default colour instead of failing here, so the
        // caller's comparison has to be the one that notices.
        if (!decoded)
            return {};
        const int channels = Platform::Image::ChannelCount(decoded->Format);
        // Decoded rows run from the top while callers count from the bottom. In a 256 x 256 Rgba8
        // image, x = 10 and yFromBottom = 5 mean row 250, pixel 64010 and byte 256040.
        const std::size_t at
            = (static_cast<std::size_t>(decoded->Height - 1 - yFromBottom) * decoded->Width + x) * channels;
        const auto& p = decoded->Pixels;
        // Three-channel files read as opaque, so one expected value fits both formats.
        return { p[at], p[at + 1], p[at + 2], channels == 4 ? p[at + 3] : std::uint8_t { 255 } };
    }

    // Declared first because the two paths below are built from it, and so that it is destroyed
    // after every member that may still use files in it.
    TempFolder root;
    std::string assets = (root / "assets").string();
    std::string data = (root / "data").string();
    Game::Src::Model::Picture picture;
    // The scheduler, job pool and client precede the load service that receives them, and so
    // outlive it.
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Core::JobPool jobs { 2 };
    Platform::Net::HttpClient http;
    std::unique_ptr<Game::Src::Services::TexturesLoadService> realService;
    std::unique_ptr<ScriptedLoadService> service;
    std::unique_ptr<Game::Src::Services::DeviceTierDetector> tier;
    Model::ColoringBookParameters parameters;
    Brelk::Variables::IntVariable highResolution { "high", 2048 };
    Brelk::Variables::IntVariable mediumResolution { "medium", 1024 };
    std::unique_ptr<Model::TexturesModel> model;
    Brelk::Variables::ColorVariable mainColor { "main", Platform::Core::Color { 1, 1, 1, 1 } };
    Brelk::Variables::ColorVariable secondaryColor { "secondary", Platform::Core::Color { 1, 1, 1, 1 } };
    Brelk::Variables::ToolTypeVariable toolType { "tool", Model::ToolType::Fill };
    std::unique_ptr<Model::SelectedColoringToolModel> tool;
    std::unique_ptr<Game::Src::Palettes::PalettesModel> palettes;
    std::unique_ptr<Game::Src::Services::UserImagesService> users;
    Brelk::Variables::BoolVariable undoAvailable { "undoAvailable", false };
    Brelk::Variables::BoolVariable redoAvailable { "redoAvailable", false };
    Brelk::Variables::BoolVariable ignoreSegments { "ignoreSegments", false };
    Brelk::Variables::FloatVariable currentZoom { "zoom", 18.f };
    Brelk::Variables::FloatReference referenceZoom;
    // Raised while a game is being set up; StepUntilSettled waits for it to drop.
    Brelk::Variables::BoolVariable isLoading { "IsLoadingGame", false };
    Brelk::Variables::BoolVariable isQuitting { "IsQuittingGame", false };
    Brelk::Variables::IntVariable defaultTool { "DefaultColoringTool", 0 };
    Variables::Source::Commands::Command<> undo, redo, homeWithAd, share;
    Variables::Source::Commands::Vector2Command dragged, pointerDown, pointerUp;
    Variables::Source::Commands::IntCommand colored;
    Game::Src::Variables::HomeCommand home;
    Platform::Rx::Subject<Platform::Rx::Unit> back;
    NoAnalytics analytics;
    FakeScreens screens;
    FakeAdvertising ads;
    Platform::Core::AppLifecycle lifecycle;
    Platform::Rx::MessageBroker broker;
    Game::Src::Common::EventDispatcher events { broker };
    Platform::Rx::Subscription previewChanged;
    std::vector<int> previewEvents;
    // One entry per CloseGame call, true when an advertisement was asked for. An entry also tells
    // StepUntilSettled that the game went home.
    std::vector<bool> closes;
    int cameraSizes = 0, cameraInits = 0;
    // What the book sees as the number of fingers on the screen.
    int touches = 0;
    // These four come after everything they refer to; EndScene resets them in reverse order.
    std::unique_ptr<Game::Src::ColoringBook::Coloring::ColoringBook> book;
    std::unique_ptr<GameServices::TexturesManager> manager;
    std::unique_ptr<GameServices::GameQuitController> quit;
    std::unique_ptr<GameServices::GameSetupService> setup;
};

} // namespace Tintara::Testing
