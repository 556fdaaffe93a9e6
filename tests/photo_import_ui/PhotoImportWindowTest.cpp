/*
 * Runs the photo import window inside a real menu and on a real graphics device, pressing its
 * controls with pointer events sent to their centres. The fixture plays the caller: it counts
 * requests for another photo, notes the strength of each processor a page is asked from, and
 * answers whether the page was made. Time moves only in Step and the screen is drawn only in Draw,
 * so a test decides how the two interleave. The loading test depends on that, because page making
 * waits for a drawn frame.
 */
#include "photo_import/ui/PhotoImportWindow.h"

#include "GpuTest.h"
#include "MenuStack.h"
#include "platform/core/SceneManager.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/MessageBroker.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRenderer.h"
#include "shell/common/EventDispatcher.h"
#include "shell/ui/navigation/HwButtonManager.h"
#include "shell/ui/navigation/MenuManager.h"

#include <gtest/gtest.h>

namespace {

namespace PhotoImport = Game::Src::UI::Windows::Menu::PhotoImport;
using PhotoImport::PhotoImportWindow;
using PhotoImport::PhotoMode;
using Platform::Core::Vector2;
using Phase = Platform::Input::PointerEvent::Phase;

const std::filesystem::path Assets = TINTARA_TEST_ASSETS;

// A small photo: a dark square on a light ground.
Platform::Image::Image Photo(int width, int height)
{
    Platform::Image::Image photo { width, height, Platform::Image::PixelFormat::Rgba8, {} };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x > width / 4 && x < width * 3 / 4 && y > height / 4 && y < height * 3 / 4;
            const std::uint8_t v = inside ? 40 : 220;
            photo.Pixels.insert(photo.Pixels.end(), { v, v, v, 255 });
        }
    return photo;
}

// The menu on a hand-stepped clock with the photo import window registered, on a small phone canvas,
// drawn into an offscreen target.
class PhotoImportWindowTest : public Tintara::Testing::GpuTest, protected Tintara::Testing::MenuStack {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the code
        // below would go on to use a device that may not be there.
        if (IsSkipped())
            return;
        canvas.SetScreenSize(180, 320);
        fonts = std::make_unique<Platform::Text::FontLibrary>(Assets / "fonts");
        renderer = std::make_unique<Platform::Ui::UiRenderer>(Device(), *fonts, Assets / "shaders");
        target = Device().CreateRenderTarget(180, 320);
        design = PhotoImport::PhotoImportDesign::Load(Assets / "ui" / "photo_import.json");
        windows.Register<PhotoImportWindow>([this] {
            // The shader path is read from the fixture when the factory runs, so a test can point
            // it elsewhere before it opens the window.
            return std::make_unique<PhotoImportWindow>(context,
                PhotoImportWindow::Dependencies { .Theme = theme,
                    .Localization = localization,
                    .Tweens = tweens,
                    .Design = design,
                    .Programs = { Device(), programs },
                    .ChoosePhoto = [this] { ++photosAskedFor; },
                    .MakePage =
                        [this](PhotoImport::TextureProcessor& processor) {
                            // Recording the strength also shows which mode's processor was handed
                            // over, as long as the modes' values differ.
                            pages.push_back(processor.Amount);
                            return pageMade;
                        } });
        });
        // Set before Start, so that the only window in the menu is the one a test opens.
        menu.OpenFirstWindowAutomatically = false;
        menu.Start();
    }

    PhotoImportWindow* Open()
    {
        auto* window = menu.OpenWindow<PhotoImportWindow>();
        // A window that did not open and an Init that failed both come back as null, so the tests
        // need a single check.
        if (!window || !window->Init(Photo(96, 64)))
            return nullptr;
        Step();
        return window;
    }
    void Step()
    {
        // All three advance by the same sixtieth of a second, which keeps frame callbacks, tweens
        // and views on one clock.
        frames.Step(1.0 / 60.0);
        tweens.Update(1.0 / 60.0);
        canvas.UpdateTree(1.0 / 60.0);
    }
    void Draw()
    {
        Device().SetActiveTarget(target.get());
        canvas.Render(*renderer);
    }
    void Send(Phase phase, Vector2 canvasPoint)
    {
        eventSystem.Process(Platform::Input::PointerEvent { phase, 0, canvas.CanvasToScreen(canvasPoint) });
    }
    static Vector2 Centre(const Platform::Ui::View& view)
    {
        const auto rect = view.WorldRect();
        return { rect.X + rect.Width / 2, rect.Y + rect.Height / 2 };
    }
    void Tap(const Platform::Ui::View& view)
    {
        Send(Phase::Down, Centre(view));
        Send(Phase::Up, Centre(view));
    }
    // A drag along the slider to its value, in a few moves of one frame.
    void DragSliderTo(PhotoImportWindow& window, float value)
    {
        auto& slider = window.AmountSlider();
        const float y = Centre(slider).y;
        const float from = slider.KnobCentre().x;
        // The value is a fraction of the track: on a track from 20 to 120, .75 lies at 95. The
        // drag begins at the knob's present centre, wherever the last one left it.
        const float to = slider.TrackStart() + (slider.TrackEnd() - slider.TrackStart()) * value;
        Send(Phase::Down, { from, y });
        // Moves at a quarter, half, three quarters and the full distance. Step is not called in
        // between, which the redraw counts rely on.
        for (int i = 1; i <= 4; ++i)
            Send(Phase::Move, { from + (to - from) * i / 4.f, y });
        Send(Phase::Up, { to, y });
    }

    PhotoImport::PhotoImportDesign design;
    std::filesystem::path programs = Assets / "shaders" / "photo";
    std::unique_ptr<Platform::Text::FontLibrary> fonts;
    std::unique_ptr<Platform::Ui::UiRenderer> renderer;
    Platform::Gfx::RenderTargetPtr target;
    int photosAskedFor = 0;
    std::vector<float> pages;
    // The answer MakePage gives; false plays a caller that refuses the page.
    bool pageMade = true;
};

TEST_F(PhotoImportWindowTest, TheSliderRunsOverEachModesRangeAndThePreviewIsRedrawnAtMostOncePerFrame)
{
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->AnalyticsId(), "photo_import_window");
    EXPECT_EQ(window->Mode(), PhotoMode::Lines);
    EXPECT_EQ(window->Preview().RenderCount(), 1);
    struct Case {
        PhotoMode Mode;
        float Min, Max, Start;
    };
    // Each start value lies in the middle of its range, for example (.85 - .7) / (1 - .7) = .5, so
    // the slider stands at one half after each first switch.
    for (const Case c : { Case { PhotoMode::Lines, 0.7f, 1.0f, 0.85f }, Case { PhotoMode::Grayscale, -0.5f, 0.5f, 0 },
             Case { PhotoMode::BlackAndWhite, 0.2f, 0.4f, 0.3f } }) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        Tap(window->ModeButton(c.Mode));
        Step();
        ASSERT_EQ(window->Mode(), c.Mode);
        auto& processor = window->Processor(c.Mode);
        EXPECT_TRUE(processor.IsInitialized());
        EXPECT_NEAR(window->AmountSlider().Value(), (c.Start - c.Min) / (c.Max - c.Min), 1e-4f);
        // Taken after the step that follows the mode switch, so a redraw caused by switching is
        // not counted below.
        const int before = window->Preview().RenderCount();
        // Five changes within one frame: one redraw.
        DragSliderTo(*window, 0);
        EXPECT_FLOAT_EQ(processor.Amount, c.Min);
        Step();
        EXPECT_EQ(window->Preview().RenderCount(), before + 1);
        DragSliderTo(*window, 1);
        DragSliderTo(*window, 0.75f);
        // Two whole drags still cost one redraw. The second step shows that no further redraw was
        // left waiting.
        Step();
        Step();
        // For lines this is .7 + .75 * .3 = .925.
        EXPECT_NEAR(processor.Amount, c.Min + 0.75f * (c.Max - c.Min), 1e-3f);
        EXPECT_EQ(window->Preview().RenderCount(), before + 2);
    }
    // Each mode keeps its own strength: back on lines, the slider is where lines left it.
    Tap(window->ModeButton(PhotoMode::Lines));
    Step();
    EXPECT_NEAR(window->AmountSlider().Value(), 0.75f, 1e-3f);
}

TEST_F(PhotoImportWindowTest, ContinueShowsTheLoadingStateFirstAndASecondTapDoesNothing)
{
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    // This mode starts at .3, unlike the other two, so the recorded strength proves that the
    // selected mode's processor was used.
    Tap(window->ModeButton(PhotoMode::BlackAndWhite));
    Step();
    pageMade = false;
    Tap(window->ContinueButton());
    EXPECT_TRUE(window->IsBusy());
    // Nothing is made before the loading state has been on screen.
    Step();
    // A step alone is not enough: no Draw has happened since the tap, so the page must still be
    // waiting.
    EXPECT_TRUE(pages.empty());
    Tap(window->ContinueButton());
    // Draw before Step: the loading state is on screen first, then the step makes the page, which
    // is refused here.
    Draw();
    Step();
    ASSERT_EQ(pages.size(), 1u) << "a second tap made a second page";
    EXPECT_FLOAT_EQ(pages.front(), 0.3f);
    // Refused (the caller said why): the window is usable again.
    EXPECT_FALSE(window->IsBusy());
    EXPECT_TRUE(window->ContinueButton().IsInteractableInHierarchy());

    pageMade = true;
    Tap(window->ContinueButton());
    Draw();
    Step();
    // Tapped again after a successful page, then given two more rounds of drawing and stepping in
    // which a wrongly accepted tap would make a third page. The total of 2 is one refused and one
    // made.
    Tap(window->ContinueButton());
    Draw();
    Step();
    Draw();
    Step();
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_TRUE(window->IsBusy()) << "the window stays busy until it goes";
}

TEST_F(PhotoImportWindowTest, BackDoesNothingTheCloseButtonLeavesAndTheGalleryButtonAsksForAnotherPhoto)
{
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    // Feeds a press of the back button into the menu's stream; the window must neither close nor
    // leave the stack.
    backButton.OnNext({});
    Step();
    EXPECT_FALSE(window->IsClosing());
    EXPECT_EQ(menu.WindowsCount(), 1);
    Tap(window->GalleryButton());
    EXPECT_EQ(photosAskedFor, 1);
    // An upright photo replaces the first, wide one in the same window, and costs one more preview
    // render.
    EXPECT_TRUE(window->SetPhoto(Photo(40, 120)));
    Step();
    EXPECT_EQ(window->Preview().RenderCount(), 2);
    Tap(window->CloseButton());
    EXPECT_TRUE(window->IsClosing());
    // Leaving through the close button must not ask for a page.
    EXPECT_TRUE(pages.empty());
}

TEST_F(PhotoImportWindowTest, ProcessorsThatCannotStartKeepTheWindowFromShowingAnything)
{
    programs = Assets / "no_such_programs";
    // Opened without the Open helper, which would turn the failed Init into a null pointer and
    // leave no window to inspect.
    auto* window = menu.OpenWindow<PhotoImportWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Init(Photo(96, 64)));
    EXPECT_FALSE(window->Preview().HasPhoto());
}

} // namespace
