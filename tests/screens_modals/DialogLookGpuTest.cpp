/*
 * Draws the start-over dialog into an offscreen target and compares single pixels with the theme's
 * colours. SetUp makes the target, fonts and renderer and gives the canvas the target's size, so
 * that At can turn canvas points into pixels of the read-back texture. The test opens the dialog,
 * runs the clock past the open animation and then renders, since an earlier frame would show
 * colours still fading in.
 */
#include "GpuTest.h"
#include "MenuWorld.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/UiRenderer.h"

#include <gtest/gtest.h>

using namespace ModalsTests;
using Game::Src::UI::Windows::Modals::StartOverWindow;
using Platform::Core::Color32;

namespace {

// The start-over dialog drawn at half the reference size, after its open animation.
class DialogLookTest : public Tintara::Testing::GpuTest {
protected:
    static constexpr int Width = 188, Height = 334;

    void SetUp() override
    {
        GpuTest::SetUp();
        // A skip marked in the base SetUp doesn't end this function, so it has to return before
        // the device is used.
        if (IsSkipped())
            return;
        target = Device().CreateRenderTarget(Width, Height);
        fonts = std::make_unique<Platform::Text::FontLibrary>(std::filesystem::path(TINTARA_TEST_ASSETS) / "fonts");
        renderer = std::make_unique<Platform::Ui::UiRenderer>(
            Device(), *fonts, std::filesystem::path(TINTARA_TEST_ASSETS) / "shaders");
        world.canvas.SetScreenSize(Width, Height);
    }
    // The target is cleared to fully transparent, so the alpha read back comes from the dialog
    // alone; the scrim check depends on that.
    std::shared_ptr<Platform::Gfx::Texture> Render()
    {
        Device().SetActiveTarget(target.get());
        Device().ClearActive({ 0, 0, 0, 0 });
        world.canvas.Render(*renderer);
        return target->ReadPixels();
    }
    // Pixel rows of the read-back texture run bottom to top, as canvas y does.
    Color32 At(const Platform::Gfx::Texture& pixels, Platform::Core::Vector2 canvasPoint) const
    {
        // At a scale of 0.5, canvas point (100, 40) reads pixel (50, 20); the cast drops any
        // fraction.
        const float scale = world.canvas.ScaleFactor();
        return pixels.GetPixel(static_cast<int>(canvasPoint.x * scale), static_cast<int>(canvasPoint.y * scale));
    }
    static Color32 Opaque(Platform::Core::Color color)
    {
        // Adding a half rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 =
        // 128. Channels are expected to lie between 0 and 1.
        auto channel = [](float v) { return static_cast<std::uint8_t>(v * 255.f + .5f); };
        return { channel(color.r), channel(color.g), channel(color.b), 255 };
    }
    // Allows two steps of 255 per channel, enough for rounding in the blend but not for a
    // different theme colour.
    static bool Near(Color32 a, Color32 b)
    {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2
            && std::abs(a.a - b.a) <= 2;
    }

    MenuWorld world;
    std::shared_ptr<Platform::Gfx::RenderTarget> target;
    std::unique_ptr<Platform::Text::FontLibrary> fonts;
    // Built from *fonts, and declared after it so that it is destroyed first.
    std::unique_ptr<Platform::Ui::UiRenderer> renderer;
};

} // namespace

TEST_F(DialogLookTest, CardOverAScrimWithAFilledPrimaryButton)
{
    auto* window = world.menu.OpenWindow<StartOverWindow>();
    ASSERT_NE(window, nullptr);
    world.Advance(0.5);
    auto pixels = Render();

    // The card is the last child.
    const auto& card = *window->Children().back();
    const auto cardRect = card.WorldRect();
    const auto continueRect = window->DialogButtons().Continue.WorldRect();
    const auto& theme = world.theme;

    EXPECT_NEAR(At(*pixels, { 2, 2 }).a, theme.Color.Scrim.a * 255, 2) << "the scrim dims the screen";
    // Four units in from the left edge at half height, which is clear of the rounded corners and
    // of the buttons.
    EXPECT_TRUE(Near(At(*pixels, { cardRect.X + 4, cardRect.Y + cardRect.Height / 2 }), Opaque(theme.Color.Surface)));
    // One unit inside the card's rectangle the rounding has already cut the card away, so the
    // alpha there must equal that of the bare scrim.
    EXPECT_EQ(At(*pixels, { cardRect.X + 1, cardRect.Y + 1 }).a, At(*pixels, { 2, 2 }).a) << "rounded corner";
    EXPECT_TRUE(Near(
        At(*pixels, { continueRect.X + 12, continueRect.Y + continueRect.Height / 2 }), Opaque(theme.Color.Primary)));
    EXPECT_LT(cardRect.Y, continueRect.Y);
    EXPECT_GT(cardRect.Y + cardRect.Height, continueRect.Y + continueRect.Height);
}
