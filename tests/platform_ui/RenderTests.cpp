/*
 * Renders small view trees into an offscreen target and checks single pixels, so each expectation
 * follows from plain geometry. Most tests add images to the canvas, draw it once and read the
 * target back; the glyph test calls the renderer directly, and the batching test counts draw calls
 * instead of looking at pixels. Canvas units equal pixels and coordinates start at the
 * bottom-left. Points are picked just inside and just outside an edge, or where a wrong result
 * would give another colour.
 */
#include "GpuTest.h"
#include "TempFolder.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiRenderer.h"

#include <gtest/gtest.h>

namespace {

using Platform::Core::Color;
using Platform::Core::Color32;
using Platform::Core::Vector2;
using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;
using Platform::Ui::Canvas;
using Platform::Ui::Image;

// A 64 x 64 canvas at scale 1 drawn into a transparent 64 x 64 target.
class UiRenderTest : public Tintara::Testing::GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        // The base class can skip the test without stopping this function, and nothing below works
        // without a device.
        if (IsSkipped())
            return;
        target = Device().CreateRenderTarget(64, 64);
        fonts = std::make_unique<Platform::Text::FontLibrary>(
            folder.Path(), std::vector<Platform::Text::FontLibrary::FontFile> {});
        renderer = std::make_unique<Platform::Ui::UiRenderer>(
            Device(), *fonts, std::filesystem::path(TINTARA_TEST_ASSETS) / "shaders");
        canvas.ReferenceResolution = { 64, 64 };
        canvas.SetScreenSize(64, 64);
    }

    // The position is the image's bottom-left corner measured from the parent's, so for a nested
    // image it is not a canvas position. The returned reference lets a test set further
    // properties; the parent owns the image.
    Image& AddImage(Platform::Ui::View& parent, Vector2 min, Vector2 size, Color color)
    {
        Image& image = parent.AddChild<Image>();
        image.Transform.AnchorMin = image.Transform.AnchorMax = image.Transform.Pivot = { 0, 0 };
        image.Transform.AnchoredPosition = min;
        image.Transform.SizeDelta = size;
        image.Color = color;
        return image;
    }
    // Draws without a tree update, so the tests see the properties just as they were set. Images
    // stay on the canvas, and a second call in the same test draws the earlier ones again.
    std::shared_ptr<Texture> Render()
    {
        Device().SetActiveTarget(target.get());
        Device().ClearActive({ 0, 0, 0, 0 });
        canvas.Render(*renderer);
        return target->ReadPixels();
    }

    Tintara::Testing::TempFolder folder;
    std::shared_ptr<Platform::Gfx::RenderTarget> target;
    std::unique_ptr<Platform::Text::FontLibrary> fonts;
    std::unique_ptr<Platform::Ui::UiRenderer> renderer;
    Canvas canvas;
};

constexpr Color Red { 1, 0, 0, 1 }, White { 1, 1, 1, 1 };

TEST_F(UiRenderTest, ColourQuadCoversItsRectExactly)
{
    AddImage(canvas, { 16, 16 }, { 32, 32 }, Red);
    auto pixels = Render();
    // The rect runs from 16 up to but not including 48, so pixels 16 and 47 are fully covered
    // while 15 and 48 stay empty.
    EXPECT_EQ(pixels->GetPixel(16, 16), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(47, 47), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(15, 30).a, 0);
    EXPECT_EQ(pixels->GetPixel(48, 30).a, 0);
    // Drawing has cleared the request for a redraw.
    EXPECT_FALSE(canvas.NeedsRedraw());
}

TEST_F(UiRenderTest, RoundedCornerFadesOverOnePixel)
{
    // The arc is centred on (16, 16). Measured from pixel centres, (2, 2) is about 19.1 away and
    // outside, (4, 4) about 16.3 and partly covered, and (5, 5) about 14.8 and full.
    AddImage(canvas, { 0, 0 }, { 64, 64 }, White).CornerRadius = 16;
    auto pixels = Render();
    EXPECT_EQ(pixels->GetPixel(0, 0).a, 0);
    EXPECT_EQ(pixels->GetPixel(2, 2).a, 0);
    const int edge = pixels->GetPixel(4, 4).a; // the arc passes through this pixel
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 235);
    EXPECT_EQ(pixels->GetPixel(5, 5).a, 255);
    EXPECT_EQ(pixels->GetPixel(0, 32).a, 255);
    EXPECT_EQ(pixels->GetPixel(63, 63).a, 0);
}

TEST_F(UiRenderTest, GradientRunsBetweenItsEnds)
{
    // The first colour sits at the bottom or left end, the second at the top or right. The
    // outermost pixels are sampled half a pixel inside the edge, so they come close to the end
    // colours without reaching them, hence the margins.
    Image& vertical = AddImage(canvas, { 0, 0 }, { 32, 64 }, White);
    vertical.TwoColorGradient
        = Image::Gradient { { 0, 0, 0, 1 }, { 1, 1, 1, 1 }, Image::Gradient::Direction::Vertical };
    Image& horizontal = AddImage(canvas, { 32, 0 }, { 32, 64 }, White);
    horizontal.TwoColorGradient
        = Image::Gradient { { 1, 0, 0, 1 }, { 0, 0, 1, 1 }, Image::Gradient::Direction::Horizontal };
    auto pixels = Render();
    EXPECT_LT(pixels->GetPixel(10, 0).r, 8);
    EXPECT_GT(pixels->GetPixel(10, 63).r, 247);
    EXPECT_NEAR(pixels->GetPixel(10, 32).r, 128, 8);
    EXPECT_GT(pixels->GetPixel(32, 10).r, 240);
    EXPECT_LT(pixels->GetPixel(32, 10).b, 15);
    EXPECT_GT(pixels->GetPixel(63, 10).b, 240);
}

TEST_F(UiRenderTest, ClipKeepsChildrenInsideTheViewport)
{
    // The viewport is itself transparent, so what shows at (16, 16) is the child. That child is 64
    // wide and gets cut at x 32, which leaves (40, 16) empty.
    Image& viewport = AddImage(canvas, { 0, 0 }, { 32, 64 }, { 0, 0, 0, 0 });
    viewport.ClipChildren = true;
    AddImage(viewport, { 0, 0 }, { 64, 32 }, Red);
    AddImage(canvas, { 0, 32 }, { 64, 32 }, White); // after the viewport: not clipped
    auto pixels = Render();
    EXPECT_EQ(pixels->GetPixel(16, 16), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(40, 16).a, 0);
    EXPECT_EQ(pixels->GetPixel(40, 48), (Color32 { 255, 255, 255, 255 }));
}

TEST_F(UiRenderTest, GroupAlphaMultipliesDownTheTree)
{
    // The parent's clear colour adds nothing to the pixel, yet its Alpha still counts for the
    // child: 255 * .5 * .5 is about 64.
    Image& parent = AddImage(canvas, { 0, 0 }, { 64, 64 }, { 0, 0, 0, 0 });
    parent.Alpha = 0.5f;
    AddImage(parent, { 0, 0 }, { 64, 64 }, White).Alpha = 0.5f;
    auto pixels = Render();
    EXPECT_NEAR(pixels->GetPixel(32, 32).a, 64, 2);
}

TEST_F(UiRenderTest, OutlineIsABandOutsideTheShape)
{
    // The band is 4 wide and lies outside the square, on rows 12 to 15 below it: row 14 is red,
    // row 10 is empty, and the inside keeps its own colour.
    Image& image = AddImage(canvas, { 16, 16 }, { 32, 32 }, White);
    image.Outline = Image::OutlineEffect { Red, 4 };
    auto pixels = Render();
    EXPECT_EQ(pixels->GetPixel(32, 32), (Color32 { 255, 255, 255, 255 }));
    EXPECT_EQ(pixels->GetPixel(32, 14), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(32, 10).a, 0);
}

TEST_F(UiRenderTest, NineSliceKeepsCornersAndStretchesTheMiddle)
{
    // Each of the nine slices is one texel: corners red, edges green, centre blue. The colour of a
    // pixel then tells which slice was drawn there.
    auto sprite = Texture::Create(3, 3, TextureFormat::RGBA8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool corner = x != 1 && y != 1, centre = x == 1 && y == 1;
            sprite->SetPixel(x, y,
                corner       ? Color32 { 255, 0, 0, 255 }
                    : centre ? Color32 { 0, 0, 255, 255 }
                             : Color32 { 0, 255, 0, 255 });
        }
    Image& image = AddImage(canvas, { 0, 0 }, { 32, 32 }, White);
    image.Sprite = sprite;
    // Borders of 1 keep the corners at one pixel and leave 30 of the 32 for the stretched middle.
    // Plain stretching would make each corner more than ten pixels wide.
    image.NineSlice = Image::Border { 1, 1, 1, 1 };
    auto pixels = Render();
    EXPECT_EQ(pixels->GetPixel(0, 0), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(31, 31), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(16, 0), (Color32 { 0, 255, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(0, 16), (Color32 { 0, 255, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(16, 16), (Color32 { 0, 0, 255, 255 }));
}

TEST_F(UiRenderTest, PreserveAspectFitsTheSpriteCentred)
{
    // A 2:1 sprite in a 64 x 64 box becomes 64 x 32, centred on rows 16 to 47. Rows 8 and 52 fall
    // in the empty strips.
    auto sprite = Texture::Create(2, 1, TextureFormat::RGBA8);
    sprite->Fill({ 255, 255, 255, 255 });
    Image& image = AddImage(canvas, { 0, 0 }, { 64, 64 }, White);
    image.Sprite = sprite;
    image.PreserveAspect = true;
    auto pixels = Render();
    EXPECT_EQ(pixels->GetPixel(32, 8).a, 0);
    EXPECT_EQ(pixels->GetPixel(32, 20).a, 255);
    EXPECT_EQ(pixels->GetPixel(32, 52).a, 0);
}

TEST_F(UiRenderTest, RotationTurnsTheQuadAboutItsPivot)
{
    // The default anchors and pivot are central, so the quarter turn swaps the bar's extents about
    // (32, 32): it covers x 8 to 56 and y 28 to 36. Unturned, it would cover (32, 12) and miss
    // (12, 32).
    Image& bar = canvas.AddChild<Image>();
    bar.Transform.SizeDelta = { 8, 48 };
    bar.Transform.Rotation = 90;
    auto pixels = Render();
    EXPECT_EQ(pixels->GetPixel(12, 32).a, 255);
    EXPECT_EQ(pixels->GetPixel(32, 12).a, 0);
}

TEST_F(UiRenderTest, PressedButtonShrinksWithItsContent)
{
    auto& button = canvas.AddChild<Platform::Ui::Button>();
    // The button covers 16 to 48 at rest and 24 to 40 at half scale, so (18, 32) becomes empty
    // once it is pressed.
    button.Transform.SizeDelta = { 32, 32 };
    button.PressedScale = 0.5f;
    button.PressedTint = { 1, 0, 0, 1 };
    AddImage(button, { 0, 0 }, { 8, 8 }, { 0, 0, 1, 1 }); // the icon in the button's bottom-left corner
    Platform::Ui::EventSystem events(canvas);
    // The press takes effect in the very next draw, with no update between them.
    events.Process(Platform::Input::PointerEvent { Platform::Input::PointerEvent::Phase::Down, 0, { 32, 32 } });
    auto pixels = Render();
    EXPECT_EQ(pixels->GetPixel(18, 32).a, 0);
    EXPECT_EQ(pixels->GetPixel(32, 32), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(25, 25), (Color32 { 0, 0, 255, 255 })); // icon now 4 x 4 from (24, 24)
    EXPECT_EQ(pixels->GetPixel(29, 29), (Color32 { 255, 0, 0, 255 }));
}

TEST_F(UiRenderTest, RawImageStretchesItsTexture)
{
    // Each texel fills a 32 x 32 quarter of the canvas, so the red texel (1, 1) must appear at
    // (50, 50) and nowhere near (10, 10).
    auto texture = Texture::Create(2, 2, TextureFormat::RGBA8);
    texture->Fill({ 0, 255, 0, 255 });
    texture->SetPixel(1, 1, { 255, 0, 0, 255 });
    auto& raw = canvas.AddChild<Platform::Ui::RawImage>();
    raw.Transform.Stretch();
    raw.Texture = texture;
    auto pixels = Render();
    EXPECT_EQ(pixels->GetPixel(10, 10), (Color32 { 0, 255, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(50, 50), (Color32 { 255, 0, 0, 255 }));
}

TEST_F(UiRenderTest, GlyphsTakeCoverageFromAlphaAndColourFromTheTint)
{
    auto atlas = Texture::Create(2, 1, TextureFormat::RGBA8);
    atlas->SetPixel(0, 0, { 0, 0, 0, 255 }); // coverage only: the rgb must not darken the text
    atlas->SetPixel(1, 0, { 0, 0, 0, 0 });
    Platform::Text::TextLayout layout;
    layout.Atlas = atlas;
    // A glyph is given as x, y, width and height, followed by its part of the atlas: the first
    // takes the opaque left half, the second the empty right half.
    layout.Glyphs.push_back({ 0, 0, 8, 8, { 0, 0, 0.5f, 1 } });
    layout.Glyphs.push_back({ 8, 0, 8, 8, { 0.5f, 0, 1, 1 } });
    Device().SetActiveTarget(target.get());
    Device().ClearActive({ 0, 0, 0, 0 });
    // Glyphs can only be drawn between Begin and End. This path bypasses the canvas, so the test
    // has to select and clear the target itself.
    renderer->Begin(1);
    // At scale 2 the first glyph covers 10 to 26 on both axes and the second starts at x 26. Pixel
    // (25, 25) is therefore filled only if the scale is applied, and (30, 12) lies on the empty
    // glyph.
    renderer->DrawGlyphs(layout, { 10, 10, 40, 20 }, Red, { 2, 2 });
    renderer->End();
    auto pixels = target->ReadPixels();
    EXPECT_EQ(pixels->GetPixel(12, 12), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels->GetPixel(25, 25), (Color32 { 255, 0, 0, 255 })); // scaled by 2: 16 x 16
    EXPECT_EQ(pixels->GetPixel(30, 12).a, 0);
}

TEST_F(UiRenderTest, BatchesBreakOnlyOnTextureAndClipChanges)
{
    // The images overlap and have radii of 0, 1 and 2, yet share one draw call: a different corner
    // radius does not break a batch.
    for (int i = 0; i < 10; ++i)
        AddImage(canvas, { static_cast<float>(i), 0 }, { 4, 4 }, Red).CornerRadius = static_cast<float>(i % 3);
    Render();
    EXPECT_EQ(renderer->LastDrawCalls(), 1);

    // Draw order follows child order, so a textured image between plain ones splits the run into
    // plain, textured, plain: three calls. The plain images cannot be merged across it.
    Image& sprited = AddImage(canvas, { 0, 10 }, { 4, 4 }, White);
    sprited.Sprite = Texture::Create(1, 1, TextureFormat::RGBA8);
    AddImage(canvas, { 0, 20 }, { 4, 4 }, Red);
    Render();
    EXPECT_EQ(renderer->LastDrawCalls(), 3);

    // The viewport's own quad is not clipped and joins the third batch. Its child needs the clip
    // for a fourth call, and the image after it drops the clip for a fifth. The child starts 30 up
    // in a viewport only 20 high, so it shows nothing and still costs its call.
    Image& viewport = AddImage(canvas, { 0, 30 }, { 20, 20 }, Red);
    viewport.ClipChildren = true;
    AddImage(viewport, { 0, 30 }, { 4, 4 }, Red);
    AddImage(canvas, { 0, 40 }, { 4, 4 }, Red);
    Render();
    EXPECT_EQ(renderer->LastDrawCalls(), 5);
}

} // namespace
