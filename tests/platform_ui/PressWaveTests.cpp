/*
 * Follows the press wave of buttons from the pointer event to the pixels, and its material from
 * the pool and back. Events mark a button as pressed or released, the tree update advances the
 * wave by the given seconds, and drawing hands a material to a wave that needs one. That is why
 * the tests run a frame after a press before they look at the material. Pool counters and pointer
 * comparisons then show whether a material was kept, returned or reused.
 */
#include "GpuTest.h"
#include "TempFolder.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/MaterialPool.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRenderer.h"

#include <gtest/gtest.h>

namespace {

using Phase = Platform::Input::PointerEvent::Phase;
using Platform::Core::Vector2;

// Two buttons side by side on a 64 x 64 canvas at scale 1, pressed through the event system.
class PressWaveTest : public Tintara::Testing::GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the code
        // below would go on to use a device that may not exist.
        if (IsSkipped())
            return;
        target = Device().CreateRenderTarget(64, 64);
        fonts = std::make_unique<Platform::Text::FontLibrary>(
            folder.Path(), std::vector<Platform::Text::FontLibrary::FontFile> {});
        renderer = std::make_unique<Platform::Ui::UiRenderer>(
            Device(), *fonts, std::filesystem::path(TINTARA_TEST_ASSETS) / "shaders");
        canvas.ReferenceResolution = { 64, 64 };
        canvas.SetScreenSize(64, 64);
        left = &Place(canvas.AddChild<Platform::Ui::Button>("Left"), 0);
        right = &Place(canvas.AddChild<Platform::Ui::Toggle>("Right"), 32);
    }

    // Returns the concrete type, so that one helper serves both the Button and the Toggle pointer.
    // With anchors and pivot at zero, x is the button's left edge: the two cover 0 to 32 and 32 to
    // 64.
    template <class B> B& Place(B& button, float x)
    {
        button.Transform.AnchorMin = button.Transform.AnchorMax = button.Transform.Pivot = { 0, 0 };
        button.Transform.AnchoredPosition = { x, 0 };
        button.Transform.SizeDelta = { 32, 64 };
        button.Color = { .2f, .3f, .8f, 1 };
        return button;
    }
    // One frame: updates, then a draw.
    std::shared_ptr<Platform::Gfx::Texture> Frame(double seconds = 1.0 / 60.0)
    {
        // The update comes first so that the draw shows the wave at its new time. The target is
        // cleared each frame, which leaves nothing of the previous one in the pixels read back.
        canvas.UpdateTree(seconds);
        Device().SetActiveTarget(target.get());
        Device().ClearActive({ 0, 0, 0, 0 });
        canvas.Render(*renderer);
        return target->ReadPixels();
    }
    // Row 32 is the middle of the canvas, so the y direction of the events makes no difference
    // here.
    void Press(float x) { events.Process({ Phase::Down, 0, { x, 32 } }); }
    void Release(float x) { events.Process({ Phase::Up, 0, { x, 32 } }); }
    // Each test has its own renderer and pool, so the count starts from zero.
    int Created() const { return renderer->PressWaveMaterials()->Created(); }

    Tintara::Testing::TempFolder folder;
    std::shared_ptr<Platform::Gfx::RenderTarget> target;
    std::unique_ptr<Platform::Text::FontLibrary> fonts;
    std::unique_ptr<Platform::Ui::UiRenderer> renderer;
    Platform::Ui::Canvas canvas;
    Platform::Ui::EventSystem events { canvas };
    Platform::Ui::Button* left = nullptr;
    Platform::Ui::Toggle* right = nullptr;
};

TEST_F(PressWaveTest, TheWaveLightensTheButtonFromThePressPoint)
{
    Press(4);
    Frame(0.1);
    const auto during = Frame(0.05);
    ASSERT_NE(left->Wave().Material(), nullptr);
    // The second point is about 38 pixels from the press, beyond the wave's reach after 0.15
    // seconds.
    const auto near = during->GetPixel(4, 32), far = during->GetPixel(30, 60);
    // Both lie on the pressed (tinted) button; the wave has reached only the press point yet.
    EXPECT_GT(near.r, far.r + 10) << "the press colour shows at the press point";
    EXPECT_GT(near.b, far.b) << "lighter, not another hue";
}

TEST_F(PressWaveTest, ButtonsPressedOneAfterTheOtherShareOnePooledMaterial)
{
    Press(10);
    Frame();
    Release(10);
    // Kept for its address alone, to recognise the same material when the other button shows it.
    const auto* first = left->Wave().Material();
    ASSERT_NE(first, nullptr);
    // Thirty frames of 1/60 make half a second, long enough for the fade to finish and the
    // material to go back to the pool.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(left->Wave().Material(), nullptr) << "torn down after the release's fade";
    EXPECT_EQ(renderer->PressWaveMaterials()->Pooled(), 1u);

    Press(40);
    Frame();
    EXPECT_EQ(right->Wave().Material(), first) << "the toggle reuses the returned material";
    EXPECT_EQ(Created(), 1);
    Release(40);
}

TEST_F(PressWaveTest, APressDuringTheFadeKeepsTheMaterialAndRestarts)
{
    Press(10);
    Frame();
    Release(10);
    const auto* material = left->Wave().Material();
    // The fade is still running after 0.2 seconds. The new press then lasts until 0.5 seconds
    // after the release, the time by which an uninterrupted fade has ended, so a tear-down left
    // pending would show up here.
    Frame(0.2);
    Press(10);
    Frame(0.3);
    EXPECT_EQ(left->Wave().Material(), material);
    EXPECT_TRUE(left->Wave().IsRunning()) << "held: no tear-down however long";
    EXPECT_EQ(renderer->PressWaveMaterials()->Pooled(), 0u);
    Release(10);
}

TEST_F(PressWaveTest, ANonInteractableButtonShowsNoWave)
{
    left->Interactable = false;
    Press(10);
    Frame();
    EXPECT_FALSE(left->Wave().IsRunning());
    // The button does not even borrow a material: the pool has made none.
    EXPECT_EQ(Created(), 0);
    Release(10);
}

} // namespace
