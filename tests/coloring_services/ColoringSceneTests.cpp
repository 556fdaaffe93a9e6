/*
 * Drives the coloring scene end to end, from starting a picture through taps on the screen to
 * leaving it, and checks the model, the menu, the saved files and the GPU memory along the way.
 * The fixture builds the registry, then the services and the model, then the menu and the game
 * starter. Starting a picture loads the "ColoringBook" scene, whose load event creates the
 * ColoringScene and whose end destroys it. Injected input, network answers, frames and animations
 * advance when a test calls Step, while background jobs run in real time.
 */
#include "GameFixture.h"
#include "coloring/services/ColoringScene.h"
#include "coloring/services/ColoringTopBar.h"
#include "platform/core/SceneManager.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/input/EventPump.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "screens/modals/DownloadingWindow.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsTracker.h"
#include "services/analytics/StackedAnalyticsEvent.h"
#include "shell/services/GameStarter.h"
#include "shell/services/MenuGameMenu.h"
#include "shell/ui/adaptation/ScreenConditions.h"
#include "shell/ui/navigation/HwButtonManager.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/snap_list/PointerState.h"
#include "shell/ui/theme/Theme.h"
#include "shell/ui/views/ToastMessage.h"
#include "variables/registry/VariablesRegistry.h"

namespace Tintara::Testing {
namespace {

using Platform::Core::Color;
using Phase = Platform::Input::PointerEvent::Phase;

// Both analytics backends swallow what they get, so the tracker can be built for real without
// sending anything; the remote one also reports that it is not initialized.
struct QuietEngine final : Platform::Services::Analytics::IEngineAnalytics {
    void CustomEvent(const std::string&, const Platform::Services::Analytics::AnalyticsParameters&) override { }
};
struct OfflineRemote final : Platform::Services::Analytics::IRemoteAnalytics {
    bool IsInitialized() const override { return false; }
    void LogEvent(const std::string&, const std::vector<Platform::Services::Analytics::AnalyticsParameter>&) override {
    }
    void DropPending() override { }
};

// The menu's root screen, as the app always has one open under the coloring scene.
class RootScreen final : public Game::Src::UI::Window {
public:
    RootScreen()
        : Window("RootScreen")
    {
    }
    void OnBackButton() override { }
    std::string AnalyticsId() const override { return "root_screen"; }
};

// The app around the coloring scene, as the composition root builds it, on a small portrait
// screen: the registry from the packaged document, the menu with its dialogs, the game starter,
// the event system fed by the input pump. The scene is made when "ColoringBook" loads and
// destroyed when it unloads.
class ColoringSceneTest : public GpuTest {
protected:
    // The tests aim at a quarter of the width and half the height, about pixel (67, 240), which
    // lies in the picture's left segment.
    static constexpr int Width = 270, Height = 480;

    void SetUp() override
    {
        GpuTest::SetUp();
        // A skip in the base class ends only its own SetUp, so this one has to stop as well; the
        // services then stay null.
        if (IsSkipped())
            return;
        fs::create_directories(data);
        // Done before the document is read, so that its variables of this type can be created;
        // Tool is later fetched as one of them.
        registry.RegisterEnumType<Model::ToolType>("ToolType");
        ASSERT_TRUE(registry.LoadFile(std::string(TINTARA_TEST_ASSETS) + "/variables/registry.json"));
        registry.LoadVariables();
        picture.Id = 7;
        picture.Url = "http://127.0.0.1:9/image_7.png";
        picture.UrlOutlines = "http://127.0.0.1:9/image_7_outlines.png";
        // With both images already at their local paths the picture opens without a download; a
        // test that removes one gets a failing download instead.
        WritePng(picture.SegmentsTextureLocalPath(assets), TwoSegmentPicture::Segments());
        WritePng(picture.OutlinesTextureLocalPath(assets), TwoSegmentPicture::Outlines());
        BuildServices();
        BuildMenu();
    }

    void TearDown() override
    {
        // The scene uses the fixture's services, so it goes first. The service is null after a
        // skip, and its background writes must end before the temporary folder is removed.
        coloringScene.reset();
        if (service)
            service->WaitForPendingWrites();
    }

    void BuildServices()
    {
        // Built in order of use: the scripted service wraps the real one, and the model loads
        // through the wrapper, which lets a test hold back a chosen file.
        service = std::make_unique<Game::Src::Services::TexturesLoadService>(
            Game::Src::Services::TexturesLoadService::Folders { assets, data }, http, frames, jobs,
            [](const Game::Src::Model::Picture&) { return Game::Src::Model::UserImagePtr {}; });
        scripted = std::make_unique<ScriptedLoadService>(*service, frames);
        users = std::make_unique<Game::Src::Services::UserImagesService>(data);
        users->LoadData();
        // The double dereference opens the lookup result and then the pointer to the variable, so
        // the packaged registry must hold these names. Scene time comes from the frame scheduler,
        // so it stands still between steps.
        model = std::make_unique<Model::TexturesModel>(Model::TexturesModel::Dependencies { .Device = Device(),
            .TexturesLoadService = *scripted,
            .Parameters = parameters,
            .DeviceTierDetector = tier,
            .HighTierDeviceTextureResolution = **registry.GetInt("HighTierDeviceTextureResolution"),
            .MediumTierDeviceTextureResolution = **registry.GetInt("MediumTierDeviceTextureResolution"),
            .AssetsFolder = TINTARA_TEST_ASSETS,
            .SceneTime = [this] { return static_cast<float>(frames.Time()); } });
        ASSERT_TRUE(model->Load());
        // Built on the registry's own variables: a test that sets MainColor in the registry
        // changes the colour of the tool the scene uses.
        tool = std::make_unique<Model::SelectedColoringToolModel>(**registry.GetColor("MainColor"),
            **registry.GetColor("SecondaryColor"), **registry.Get<Brelk::Variables::ToolTypeVariable>("Tool"));
        auto texts = Game::Src::Palettes::PalettesModel::ReadDesignerTexts(TINTARA_TEST_ASSETS);
        ASSERT_TRUE(texts);
        palettes = std::make_unique<Game::Src::Palettes::PalettesModel>(
            std::move(*texts), data, TINTARA_TEST_ASSETS, frames);
        palettes->LoadDefaultPalettes();
    }

    void BuildMenu()
    {
        canvas.SetScreenSize(Width, Height);
        menu = std::make_unique<Game::Src::UI::MenuManager>(Game::Src::UI::MenuManager::Dependencies { .Canvas = canvas,
            .AllWindows = windows,
            .Scenes = scenes,
            .Frames = frames,
            .HwButtons = hwButtons,
            .Events = events,
            .TermsAccepted = termsAccepted,
            .ReturnedToMenuCount = returnedToMenuCount });
        context = std::make_unique<Game::Src::UI::WindowContext>(Game::Src::UI::WindowContext { *menu, tweens });
        downloadCancel = std::make_unique<Game::Src::Analytics::AnalyticsEvent>("download_cancelled", tracker, *users);
        // The factories run when a window is opened, not here, and read the fixture's members at
        // that moment.
        windows.Register<Game::Src::UI::Windows::Modals::DownloadingWindow>([this] {
            return std::make_unique<Game::Src::UI::Windows::Modals::DownloadingWindow>(*context,
                Game::Src::UI::Windows::Modals::DownloadingWindow::Dependencies {
                    .Theme = theme, .Localization = localization, .CancelAnalyticsEvent = *downloadCancel });
        });
        windows.Register<Game::Src::UI::Common::ToastMessage>(
            [this] { return std::make_unique<Game::Src::UI::Common::ToastMessage>(*context, theme); });
        windows.Register<RootScreen>([] { return std::make_unique<RootScreen>(); });
        // Set before Start, so that the root opened two lines down is the first window.
        menu->OpenFirstWindowAutomatically = false;
        menu->Start();
        menu->OpenWindow<RootScreen>();
        coloringLayer = &canvas.AddChild<Platform::Ui::View>("ColoringLayer");
        coloringLayer->Transform.Stretch();
        gameMenu = std::make_unique<Game::Src::Services::MenuGameMenu>(*menu);
        starter = std::make_unique<Game::Src::Services::GameStarter>(
            Game::Src::Services::GameStarter::Dependencies { .Parameters = parameters,
                .UserImages = *users,
                .GamesInProgressStackedAnalyticsEvent = gamesInProgress,
                .Advertising = ads,
                .Menu = *gameMenu });
        subscriptions
            += input.Pointer().Subscribe([this](const Platform::Input::PointerEvent& e) { eventSystem.Process(e); });
        // Scene creation hangs on the load event, so starting a picture through the starter is
        // enough to get a ColoringScene.
        subscriptions += scenes.Loaded().Subscribe([this](const std::string& name) { OnSceneLoaded(name); });
    }

    void OnSceneLoaded(const std::string& name)
    {
        auto* scene = scenes.Find(name);
        // The braces fill the dependencies by position, so a member added or moved in that struct
        // must be matched here.
        auto created = GameServices::ColoringScene::Create({ Device(), frames, *scene, lifecycle, registry, parameters,
            *model, *tool, *palettes, tier, *scripted, *users, *starter, *menu, ads, events, tweens, localization,
            theme, analytics, *coloringLayer, eventSystem, input, { Width, Height, 300 }, conditions.IsTablet(), assets,
            hwButtons, pointer, tracker, brushes, nullptr });
        ASSERT_TRUE(created) << created.GetError().Message;
        coloringScene = std::move(*created);
        // Ties the C++ object to the scene's life, so the tests can wait for a null coloringScene
        // to know that the scene was unloaded.
        scene->OnDestroy([this] { coloringScene.reset(); });
    }

    // One frame as the app's loop runs it.
    void Step()
    {
        // Input and network answers go first so that the frame after them already sees their
        // effects.
        input.Poll();
        http.Poll();
        frames.Step();
        tweens.Update(1.0 / 60.0);
        canvas.UpdateTree(1.0 / 60.0);
        // Worker threads run in real time while the frames do not, so a short pause gives file
        // jobs a chance to finish.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    template <class Done> void StepUntil(Done done)
    {
        // The cap of 3000 steps, 50 seconds of tween time, turns a hang into a failure. The
        // condition is asked once more after the loop, so success in the last step counts.
        for (int i = 0; i < 3000 && !done(); ++i)
            Step();
        ASSERT_TRUE(done()) << "gave up waiting";
    }
    bool Loading() { return (*registry.GetBool("IsLoadingGame"))->CurrentValue(); }

    void OpenNewPicture()
    {
        // No earlier work is passed, so a new one is begun. Both conditions are needed: before the
        // scene exists the loading flag may still be off.
        starter->StartUserImage(picture, nullptr);
        StepUntil([this] { return coloringScene && !Loading(); });
    }

    // A finger tap at a screen point, through the input pump as the window delivers it.
    void TapScreen(Platform::Core::Vector2 point)
    {
        // Press and release arrive in separate frames, and the extra step at the end lets their
        // consequences play out before the test looks.
        input.Inject(Platform::Input::PointerEvent { Phase::Down, 0, point });
        Step();
        input.Inject(Platform::Input::PointerEvent { Phase::Up, 0, point });
        Step();
        Step();
    }
    void TapView(const Platform::Ui::View& view)
    {
        // Views are measured in canvas units while the pump expects screen points, hence the
        // conversion of the centre.
        const auto rect = view.WorldRect();
        TapScreen(canvas.CanvasToScreen({ rect.X + rect.Width / 2, rect.Y + rect.Height / 2 }));
    }
    GameServices::ColoringTopBar* TopBar() const
    {
        // A destroyed bar can still be among the children, so it is passed over; null means that
        // no living bar is left.
        for (const auto& child : coloringLayer->Children())
            if (auto* bar = dynamic_cast<GameServices::ColoringTopBar*>(child.get()); bar && !bar->IsDestroyed())
                return bar;
        return nullptr;
    }
    // The picture as drawn on the screen.
    TexturePtr DrawnScreen()
    {
        // Drawn offscreen at the size of the screen on opaque black. The target is released as the
        // active one before its pixels are read back.
        auto target = Device().CreateRenderTarget(Width, Height);
        target->Clear({ 0, 0, 0, 1 });
        coloringScene->DrawPicture(target.get());
        Device().SetActiveTarget(nullptr);
        return target->ReadPixels();
    }

    // Members are destroyed from the bottom up, so what others refer to stands above them: the
    // folder goes last, after the services that write to it, and the scene goes first.
    TempFolder root;
    std::string assets = (root / "assets").string();
    std::string data = (root / "data").string();
    Game::Src::Model::Picture picture;
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Core::AppLifecycle lifecycle;
    Platform::Input::EventPump input { lifecycle };
    Platform::Core::SceneManager scenes { frames };
    Platform::Rx::MessageBroker broker;
    Game::Src::Common::EventDispatcher events { broker };
    Platform::Core::JobPool jobs { 2 };
    Platform::Net::HttpClient http;
    Brelk::Variables::VariablesRegistry registry { Brelk::Variables::VariablesRegistry::Context {} };
    std::unique_ptr<Game::Src::Services::TexturesLoadService> service;
    std::unique_ptr<ScriptedLoadService> scripted;
    std::unique_ptr<Game::Src::Services::UserImagesService> users;
    Game::Src::Services::DeviceTierDetector tier { nullptr, Game::Src::Services::DeviceTierDetector::Tier::Low };
    Model::ColoringBookParameters parameters;
    std::unique_ptr<Model::TexturesModel> model;
    std::unique_ptr<Model::SelectedColoringToolModel> tool;
    std::unique_ptr<Game::Src::Palettes::PalettesModel> palettes;
    Brelk::Variables::BoolVariable trackingEnabled { "tracking_enabled", false };
    QuietEngine engine;
    OfflineRemote remote;
    Game::Src::Analytics::AnalyticsTracker tracker { engine, remote, trackingEnabled,
        Game::Src::Analytics::AnalyticsTracker::Build::Debug };
    Game::Src::Analytics::StackedAnalyticsEventData gamesInProgressData { "games_in_progress" };
    Game::Src::Analytics::StackedAnalyticsEvent gamesInProgress { gamesInProgressData, "games_in_progress", "1.3",
        tracker };
    std::unique_ptr<Game::Src::Analytics::AnalyticsEvent> downloadCancel;
    Platform::Ui::Canvas canvas;
    Platform::Ui::EventSystem eventSystem { canvas };
    Platform::Tween::TweenManager tweens;
    Game::Src::UI::WindowList windows;
    Game::Src::UI::Common::HwButtonManager hwButtons { input.BackButton() };
    Game::Src::UI::SnapReusableScrollList::PointerState pointer;
    Model::BrushLibrary brushes;
    Brelk::Variables::BoolVariable termsAccepted { "terms_accepted", true };
    Brelk::Variables::IntVariable returnedToMenuCount { "returned_to_menu_count", 0 };
    std::unique_ptr<Game::Src::UI::MenuManager> menu;
    std::unique_ptr<Game::Src::UI::WindowContext> context;
    Game::Src::UI::Theme theme;
    Platform::Text::Localization localization { std::string(TINTARA_TEST_ASSETS) + "/localization" };
    Game::Src::UI::Adaptation::ScreenConditions conditions = Game::Src::UI::Adaptation::ScreenConditions::Load(
        std::string(TINTARA_TEST_ASSETS) + "/ui/adaptation.json", { Width, Height, 300 });
    Platform::Ui::View* coloringLayer = nullptr;
    std::unique_ptr<Game::Src::Services::MenuGameMenu> gameMenu;
    FakeAdvertising ads;
    std::unique_ptr<Game::Src::Services::GameStarter> starter;
    NoAnalytics analytics;
    Platform::Rx::DisposableBag subscriptions;
    std::unique_ptr<GameServices::ColoringScene> coloringScene;
};

TEST_F(ColoringSceneTest, OpensWithTheDefaultToolAndItsFirstColourAndDrawsThePicture)
{
    auto& toolVariable = **registry.Get<Brelk::Variables::ToolTypeVariable>("Tool");
    // Tool and colour are set to something other than the expected defaults, so the checks prove
    // that opening the picture resets both.
    toolVariable.SetCurrentValue(Model::ToolType::Brush);
    (*registry.GetColor("MainColor"))->SetCurrentValue(Color { 0.1f, 0.2f, 0.3f, 1 });
    OpenNewPicture();

    EXPECT_EQ(toolVariable.CurrentValue(), Model::ToolType::Fill);
    const auto set = palettes->GetPalettesForTool(Model::ToolType::Fill);
    ASSERT_TRUE(set);
    const auto first = set->ColorAt(0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(tool->MainColor.CurrentValue(), first->MainColor->CurrentValue());

    ASSERT_TRUE(TopBar());
    EXPECT_FALSE(TopBar()->UndoButton().Interactable) << "nothing to undo yet";
    EXPECT_FALSE(TopBar()->RedoButton().Interactable);

    const auto screen = DrawnScreen();
    ASSERT_TRUE(screen);
    // The left segment at a quarter of the width, mid height (the picture fills the width).
    const Color32 drawn = screen->GetPixel(Width / 4, Height / 2);
    // The model's colour at the same spot, x 0.25 and y 0.5 of the picture, is the reference; a
    // difference of 2 in 255 is allowed for rounding on the GPU.
    const Color32 expected = model->GetCombinedColor({ 0.25f, 0.5f }).ToColor32();
    EXPECT_NEAR(drawn.r, expected.r, 2);
    EXPECT_NEAR(drawn.g, expected.g, 2);
    EXPECT_NEAR(drawn.b, expected.b, 2);
}

TEST_F(ColoringSceneTest, APictureOpenedBeforeThePalettesLoadGetsTheirFirstColourWhenTheyArrive)
{
    auto texts = Game::Src::Palettes::PalettesModel::ReadDesignerTexts(TINTARA_TEST_ASSETS);
    ASSERT_TRUE(texts);
    // Replaced before the picture opens, since the scene takes the palettes when it is created.
    // This set has the designer texts but has not loaded its palettes.
    palettes
        = std::make_unique<Game::Src::Palettes::PalettesModel>(std::move(*texts), data, TINTARA_TEST_ASSETS, frames);
    (*registry.GetColor("MainColor"))->SetCurrentValue(Color { 0.1f, 0.2f, 0.3f, 1 });
    OpenNewPicture();
    EXPECT_FLOAT_EQ(tool->MainColor.CurrentValue().r, 0.1f) << "no palettes yet";

    // The scene is already open, so it has to react to the palettes' arrival to change the colour.
    palettes->LoadDefaultPalettes();
    const auto first = palettes->GetPalettesForTool(Model::ToolType::Fill)->ColorAt(0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(tool->MainColor.CurrentValue(), first->MainColor->CurrentValue());
}

TEST_F(ColoringSceneTest, ATapOnThePictureFillsItsSegmentAndTheUndoButtonTakesItBack)
{
    OpenNewPicture();
    // Taken before the fill as the colour undo must return to. The red is set after opening,
    // because opening replaces the main colour with the first palette colour.
    const Color before = model->GetCombinedColor(TwoSegmentPicture::LeftCenter);
    (*registry.GetColor("MainColor"))->SetCurrentValue(Color { 1, 0, 0, 1 });
    (*registry.GetColor("SecondaryColor"))->SetCurrentValue(Color { 1, 0, 0, 1 });
    TapScreen({ Width / 4.f, Height / 2.f });
    EXPECT_EQ(model->GetCombinedColor(TwoSegmentPicture::LeftCenter).ToColor32(), (Color32 { 255, 0, 0, 255 }));
    ASSERT_TRUE(TopBar());
    EXPECT_TRUE(TopBar()->UndoButton().Interactable);

    TapView(TopBar()->UndoButton());
    EXPECT_EQ(model->GetCombinedColor(TwoSegmentPicture::LeftCenter).ToColor32(), before.ToColor32());
    EXPECT_TRUE(TopBar()->RedoButton().Interactable);
    TapView(TopBar()->RedoButton());
    EXPECT_EQ(model->GetCombinedColor(TwoSegmentPicture::LeftCenter).ToColor32(), (Color32 { 255, 0, 0, 255 }));
}

TEST_F(ColoringSceneTest, TheHomeButtonSavesAndUnloadsTheScene)
{
    OpenNewPicture();
    // Kept here because the file paths are asked for after the scene is gone.
    const auto work = parameters.UserImage;
    (*registry.GetColor("MainColor"))->SetCurrentValue(Color { 0, 0, 1, 1 });
    TapScreen({ Width / 4.f, Height / 2.f });
    ASSERT_TRUE(TopBar());
    TapView(TopBar()->Home());
    StepUntil([this] { return !coloringScene; });

    EXPECT_FALSE(scenes.IsLoaded("ColoringBook"));
    EXPECT_EQ(returnedToMenuCount.CurrentValue(), 1) << "home shows an advertisement where there is one";
    EXPECT_FALSE(TopBar());
    EXPECT_FALSE(model->TextureColors.CurrentValue()) << "the scene's end empties the model";
    // The save can go on in the background after the scene has ended, so the files are looked for
    // only when the writes are done.
    service->WaitForPendingWrites();
    EXPECT_TRUE(fs::exists(work->PreviewTexturePath(data)));
    EXPECT_TRUE(fs::exists(work->ColorsTexturePath(data)));
    // A press where the picture was now reaches nothing.
    TapScreen({ Width / 4.f, Height / 2.f });
}

// What a picture holds on the GPU goes when it closes, and opening the same work again (its saved
// paint layer loaded this time) holds what its first opening held: counts, not timings.
TEST_F(ColoringSceneTest, OpeningAWorkAgainHoldsWhatItsFirstOpeningHeldAndClosingFreesIt)
{
    struct Held {
        int Textures;
        std::int64_t Bytes;
    };
    // A snapshot of the device's texture count and bytes, so the later checks compare numbers
    // taken at the same stage of each opening.
    auto held = [this] {
        const auto now = Device().TexturesInUse();
        return Held { now.Textures, now.Bytes };
    };
    auto leave = [this] {
        ASSERT_TRUE(TopBar());
        TapView(TopBar()->Home());
        StepUntil([this] { return !coloringScene; });
        service->WaitForPendingWrites();
        Step();
    };
    const Held menuOnly = held();
    OpenNewPicture();
    // Drawn before counting, because a texture may take up GPU memory only when it is first drawn.
    DrawnScreen();
    const Held firstOpen = held();
    const auto work = parameters.UserImage;
    (*registry.GetColor("MainColor"))->SetCurrentValue(Color { 0, 0, 1, 1 });
    (*registry.GetColor("SecondaryColor"))->SetCurrentValue(Color { 0, 0, 1, 1 });
    // The fill gives the work something to save; it must come back blue in the second opening.
    TapScreen({ Width / 4.f, Height / 2.f });
    leave();
    const Held firstClosed = held();
    ASSERT_TRUE(fs::exists(work->PaintMapTexturePath(data))) << "the second opening loads a saved paint layer";

    // Passing the earlier work instead of null reopens it from its saved files.
    starter->StartUserImage(picture, work);
    StepUntil([this] { return coloringScene && !Loading(); });
    EXPECT_EQ(model->GetCombinedColor(TwoSegmentPicture::LeftCenter).ToColor32(), (Color32 { 0, 0, 255, 255 }));
    DrawnScreen();
    const Held secondOpen = held();
    leave();
    const Held secondClosed = held();

    // The textures model's own 1 x 1 textures live as long as the app: they reach the GPU when first
    // drawn, in whichever opening that is. Nothing larger may differ.
    constexpr std::int64_t ModelOwnBytes = 16;
    EXPECT_NEAR(static_cast<double>(secondOpen.Bytes), static_cast<double>(firstOpen.Bytes), ModelOwnBytes);
    // The 16 bytes allowed above are four 1 x 1 textures at 4 bytes each, hence a difference of up
    // to 4 here.
    EXPECT_NEAR(secondOpen.Textures, firstOpen.Textures, 4);
    EXPECT_EQ(secondClosed.Textures, firstClosed.Textures);
    EXPECT_EQ(secondClosed.Bytes, firstClosed.Bytes);
    // 512 x 512 pixels at 4 bytes are 1,048,576 bytes, which an open picture must exceed on top of
    // the menu's own use.
    EXPECT_GT(firstOpen.Bytes - menuOnly.Bytes, 512 * 512 * 4) << "an open picture holds at least its paint layer";
    EXPECT_LE(firstClosed.Bytes - menuOnly.Bytes, ModelOwnBytes) << "nothing of the picture outlives it";
}

TEST_F(ColoringSceneTest, TheBackButtonLeavesThePictureWithAnAdvertisement)
{
    OpenNewPicture();
    // The back button is expected to end like Home, with one counted return; since nothing was
    // coloured, no work is kept.
    input.InjectBack();
    StepUntil([this] { return !coloringScene; });
    EXPECT_EQ(returnedToMenuCount.CurrentValue(), 1);
    EXPECT_TRUE(users->UserImages().empty()) << "opened and left untouched";
}

TEST_F(ColoringSceneTest, APictureThatCannotBeDownloadedShowsTheToastAndReturns)
{
    // Without the local file the loading falls back on the URL, where the download fails.
    fs::remove(picture.SegmentsTextureLocalPath(assets));
    starter->StartUserImage(picture, nullptr);
    StepUntil([this] { return !starter->IsGameOpen(); });
    StepUntil([this] { return !coloringScene; });
    bool toastShown = false;
    for (auto* window : menu->OpenWindows())
        if (auto* toast = dynamic_cast<Game::Src::UI::Common::ToastMessage*>(window))
            toastShown = toast->Text() == localization.Translate("No_internet_connection")
                || toast->Text() == localization.Translate("Failed_to_download_picture");
    EXPECT_TRUE(toastShown);
    EXPECT_TRUE(users->UserImages().empty());
}

TEST_F(ColoringSceneTest, TheDownloadingWindowStaysShownWhileThePictureLoadsAndCancelReturns)
{
    // This load is held back, so the picture stays in the loading state. OpenNewPicture cannot be
    // used, since it waits for that state to end.
    scripted->Stalled.push_back(picture.SegmentsTextureLocalPath(assets));
    starter->StartUserImage(picture, nullptr);
    // 60 steps of 1/60 second make one second, past the half second after which the window shows.
    for (int i = 0; i < 60; ++i)
        Step();
    ASSERT_TRUE(coloringScene);
    ASSERT_TRUE(Loading());
    Game::Src::UI::Windows::Modals::DownloadingWindow* downloading = nullptr;
    for (auto* window : menu->OpenWindows())
        if (auto* found = dynamic_cast<Game::Src::UI::Windows::Modals::DownloadingWindow*>(window))
            downloading = found;
    ASSERT_TRUE(downloading);
    EXPECT_TRUE(downloading->IsActiveInHierarchy());
    EXPECT_TRUE(downloading->WasOpen()) << "shown after half a second";

    TapView(downloading->CancelButton());
    // Leaving must work although the held load never finished.
    StepUntil([this] { return !coloringScene; });
    EXPECT_EQ(returnedToMenuCount.CurrentValue(), 0) << "cancel goes home without an advertisement";
    EXPECT_TRUE(users->UserImages().empty());
}

} // namespace
} // namespace Tintara::Testing
