/*
 * Renders labels through a real canvas, UiRenderer and render target, then reads the image back
 * and judges the text by its dark pixels. The fixture makes the canvas's reference resolution
 * equal to the 96 by 48 target, so one canvas unit is one screen pixel unless a test changes that.
 * Tests add labels, change them, call Render and look at the returned Ink, at single rows or at
 * the label's last layout. Others watch cost instead: how often a label lays out, what an
 * unchanged frame allocates and how much of the atlas is marked for upload.
 */
#include "AllocationCounter.h"
#include "GpuTest.h"
#include "TempFolder.h"
#include "TextTestSupport.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/text/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRenderer.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace Platform;
using Tintara::Testing::FontFolder;
using Tintara::Testing::TempFolder;

// Number and bounding box of the dark pixels in a rendered image. The minima start high and the
// maxima at -1, so the first dark pixel sets all four. While Count is 0 the box is inverted and
// means nothing.
struct Ink {
    int Count = 0;
    int MinX = 1 << 20, MinY = 1 << 20, MaxX = -1, MaxY = -1; // screen pixels, top-left origin
};

class LabelGpuTest : public Tintara::Testing::GpuTest {
protected:
    static constexpr int Width = 96, Height = 48;

    void SetUp() override
    {
        GpuTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the device is used.
        if (IsSkipped())
            return;
        _renderer = std::make_unique<Ui::UiRenderer>(
            Device(), _fonts, std::filesystem::path(TINTARA_TEST_ASSETS) / "shaders");
        _target = Gfx::RenderTarget::Create(Device(), Width, Height);
        _canvas.SetScreenSize(Width, Height);
        _canvas.ReferenceResolution = { Width, Height };
    }

    // Adds a label that fills the canvas, with centred black text of 24 units. The caller gets a
    // reference and can change any of this before rendering.
    Ui::Label& AddLabel(const std::string& text)
    {
        auto& label = _canvas.AddChild<Ui::Label>();
        label.Transform.Stretch();
        label.Text = text;
        label.Style.Size = 24;
        label.Style.HAlign = Text::HorizontalAlign::Center;
        label.Color = { 0, 0, 0, 1 };
        return label;
    }

    // Renders the canvas on white and finds the dark pixels.
    Ink Render(Ui::UiRenderer& renderer)
    {
        _target->MakeActive();
        _target->Clear({ 1, 1, 1, 1 });
        _canvas.UpdateTree(0);
        _canvas.Render(renderer);
        const Image::Image image = _target->ReadImage();
        Ink ink;
        // Only the first of a pixel's four bytes is tested, which is enough for black text on
        // white. Values of 128 and above are ignored, so the faint outer part of smoothed edges
        // does not widen the box.
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                if (image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4] < 128) {
                    ++ink.Count;
                    ink.MinX = std::min(ink.MinX, x);
                    ink.MaxX = std::max(ink.MaxX, x);
                    ink.MinY = std::min(ink.MinY, y);
                    ink.MaxY = std::max(ink.MaxY, y);
                }
        return ink;
    }
    Ink Render() { return Render(*_renderer); }
    // Counts the dark pixels in one row of the target as it stands; it draws nothing, so Render
    // has to run first. The row is not range-checked: MinY and MaxY of an Ink are valid only if
    // its Count is above 0.
    int DarkInRow(int y) const
    {
        const Image::Image image = _target->ReadImage();
        int dark = 0;
        for (int x = 0; x < image.Width; ++x)
            dark += image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4] < 128;
        return dark;
    }

    // Declared before the renderer that is built with it, so it is destroyed after it.
    Text::FontLibrary _fonts { FontFolder() };
    std::unique_ptr<Ui::UiRenderer> _renderer;
    std::shared_ptr<Gfx::RenderTarget> _target;
    Ui::Canvas _canvas;
};

TEST_F(LabelGpuTest, DrawsItsTextWhereItsRectIs)
{
    struct Case {
        Core::Vector2 AnchorMin, AnchorMax;
        int Left, Right; // screen columns the text must stay within
    };
    // The anchors give the label the whole canvas, then its right half (columns 48 to 96), then
    // its left half (0 to 48). The same label is reused, so the text also has to follow a rect
    // that changes between frames.
    const Case cases[] = { { { 0, 0 }, { 1, 1 }, 0, Width }, { { .5f, 0 }, { 1, 1 }, Width / 2, Width },
        { { 0, 0 }, { .5f, 1 }, 0, Width / 2 } };
    auto& label = AddLabel("HH");
    for (const Case& c : cases) {
        label.Transform.AnchorMin = c.AnchorMin;
        label.Transform.AnchorMax = c.AnchorMax;
        const Ink ink = Render();
        ASSERT_GT(ink.Count, 40);
        EXPECT_GE(ink.MinX, c.Left);
        EXPECT_LE(ink.MaxX, c.Right);
        // Centred text has its middle at the middle of the rect, which is column (48 + 96) / 2 =
        // 72 for the right half.
        EXPECT_NEAR((ink.MinX + ink.MaxX) / 2.f, (c.Left + c.Right) / 2.f, 2.f);
        EXPECT_NEAR((ink.MinY + ink.MaxY) / 2.f, Height / 2.f, 2.f);
        EXPECT_NEAR(ink.MaxY - ink.MinY + 1, 17, 2); // capitals of 24-pixel Noto Sans
    }
}

// "T" is wide at the top and narrow at the bottom: a glyph flipped in the atlas or its uvs shows.
TEST_F(LabelGpuTest, GlyphsAreUpright)
{
    AddLabel("T");
    const Ink ink = Render();
    ASSERT_GT(ink.Count, 20);
    EXPECT_GT(DarkInRow(ink.MinY), 3 * DarkInRow(ink.MaxY));
}

// A turned label turns its text about its pivot (a spinning icon).
TEST_F(LabelGpuTest, RotationTurnsTheText)
{
    auto& label = AddLabel("T");
    label.Transform.Rotation = 180;
    const Ink ink = Render();
    ASSERT_GT(ink.Count, 20);
    EXPECT_GT(DarkInRow(ink.MaxY), 3 * DarkInRow(ink.MinY)); // upside down: the bar is at the bottom
    // Half a turn about the middle leaves the centre where it was; a turn about another point
    // would show up as a shift.
    EXPECT_NEAR((ink.MinX + ink.MaxX) / 2.f, Width / 2.f, 2.f);
}

// With two screen pixels per canvas unit the text covers twice the pixels, rasterised at that size.
TEST_F(LabelGpuTest, SharpAtTheCanvasScale)
{
    // One unit now covers two screen pixels, so the size of 12 set below gives 24-pixel text, with
    // the same 17-pixel capitals as at scale 1.
    _canvas.ReferenceResolution = { Width / 2.f, Height / 2.f };
    auto& label = AddLabel("HH");
    label.Style.Size = 12;
    const Ink ink = Render();
    EXPECT_NEAR(ink.MaxY - ink.MinY + 1, 17, 2);
    EXPECT_NEAR((ink.MinX + ink.MaxX) / 2.f, Width / 2.f, 2.f);
    const auto& glyph = label.LastLayout().Glyphs.at(0);
    // The uv width times the atlas width is the glyph's width in texels. It has to equal the width
    // in units times 2, which is one texel for each screen pixel.
    EXPECT_NEAR(glyph.Width * 2, (glyph.Uv.U1 - glyph.Uv.U0) * _fonts.Atlas().Width(), 0.01f);
}

TEST_F(LabelGpuTest, LaysOutAgainOnlyWhenTheTextOrItsBoxChanges)
{
    TempFolder folder;
    std::ofstream(folder / "English.json") << R"({"code":"en","terms":{"Home":"Home"}})";
    // Both documents hold the same term with different text, so switching the language changes
    // what the label shows.
    std::ofstream(folder / "German.json") << R"({"code":"de","terms":{"Home":"Start"}})";
    Text::Localization localization(folder.Path());

    auto& label = AddLabel("Hello");
    Render();
    Render();
    EXPECT_EQ(label.LayoutCount(), 1);
    EXPECT_FALSE(_canvas.NeedsRedraw());

    struct Step {
        const char* What;
        std::function<void()> Change;
        // The running total of layouts after the step, not the number that the step adds.
        int Layouts;
    };
    const Step steps[] = {
        { "colour",
            [&] {
                // Colour is not part of the layout: the canvas has to redraw, but the count stays
                // at 1.
                label.Color = { 1, 0, 0, 1 };
            },
            1 },
        { "text", [&] { label.Text = "Hello!"; }, 2 },
        { "size",
            [&] {
                label.Transform.AnchorMax = { .8f, 1 };
            },
            3 },
        { "style", [&] { label.Style.Font = "bold"; }, 4 },
        { "term",
            [&] {
                label.LocalizedTerm = "Home";
                label.Localization = &localization;
            },
            5 },
        { "language", [&] { localization.SetCurrentLanguage("German"); }, 6 },
    };
    for (const Step& step : steps) {
        step.Change();
        // The flag is read between update and render: the update is where the change gets noticed,
        // and after a render the flag is down again, as checked before the steps.
        _canvas.UpdateTree(0);
        EXPECT_TRUE(_canvas.NeedsRedraw()) << step.What;
        Render();
        // A second frame without a change shows that the step cost one layout and not one per
        // frame.
        Render();
        EXPECT_EQ(label.LayoutCount(), step.Layouts) << step.What;
    }
    // The last step touched only the Localization object, so the German text proves that the label
    // looked its term up again by itself.
    EXPECT_EQ(label.ShownText(), "Start");
}

// A scale animation passes through many sizes; the text is rasterised at only a few of them, never
// below the size it is drawn at.
TEST_F(LabelGpuTest, ScaleAnimationsRasteriseFewSizes)
{
    auto& parent = _canvas.AddChild<Ui::View>();
    parent.Transform.Stretch();
    auto& label = parent.AddChild<Ui::Label>();
    label.Transform.Stretch();
    label.Text = "Hi";
    label.Style.Size = 20;
    // The scale runs from 0.05 to 2 in 40 steps.
    for (int step = 1; step <= 40; ++step) {
        parent.Transform.LocalScale = { step / 20.f, step / 20.f };
        Render();
        const auto& glyph = label.LastLayout().Glyphs.at(0);
        // The scale sits on the parent, so the label's own layout stays in units and has to be
        // multiplied to get screen pixels: a 10-unit glyph at step 30 is drawn 15 pixels wide.
        const float drawnPixels = glyph.Width * step / 20.f;
        // The raster may be larger than what is drawn, but it may fall short by no more than half
        // a texel.
        EXPECT_GE((glyph.Uv.U1 - glyph.Uv.U0) * _fonts.Atlas().Width(), drawnPixels - 0.5f) << step;
    }
    EXPECT_LE(label.LayoutCount(), 6); // 1/8, 1/4, 1/2, 1, 2 (and a spare)
}

TEST_F(LabelGpuTest, AnUnchangedFrameAllocatesNothing)
{
    TempFolder folder;
    std::ofstream(folder / "English.json")
        << R"({"code":"en","terms":{"Start_over_question":"Continue or start over?"}})";
    Text::Localization localization(folder.Path());
    auto& plain = AddLabel("Hello there, this wraps");
    plain.Style.Wrap = Text::Overflow::WrapEllipsis;
    // The text is empty, so what this label shows comes from its term alone.
    auto& translated = AddLabel("");
    translated.LocalizedTerm = "Start_over_question";
    translated.Localization = &localization;
    // These frames do the work that may allocate, such as layout and rasterising, before the
    // counting starts.
    Render();
    Render();
    // Begin and End stay outside the counted span, so only the tree update and the drawing of the
    // two labels are measured.
    _renderer->Begin(_canvas.ScaleFactor());
    const std::size_t before = Tintara::Testing::AllocationCount();
    _canvas.UpdateTree(0);
    plain.Draw(*_renderer);
    translated.Draw(*_renderer);
    // Read before any EXPECT runs, because the counter covers the whole test binary and would
    // include allocations made by the test framework.
    const std::size_t after = Tintara::Testing::AllocationCount();
    _renderer->End();
    EXPECT_EQ(after - before, 0u);
    EXPECT_EQ(plain.LayoutCount(), 1);
    EXPECT_EQ(translated.LayoutCount(), 1);
}

TEST_F(LabelGpuTest, NewGlyphsUploadOnlyTheirRectangle)
{
    AddLabel("Hi");
    Render();
    const auto atlas = _fonts.Atlas().Texture();
    // The render has uploaded the atlas, so any dirty area found later comes from the new glyph.
    EXPECT_FALSE(atlas->IsDirty());
    Text::TextStyle style;
    style.Size = 30;
    // Laid out without drawing, so the changed area has not been uploaded yet and can still be
    // read.
    Text::Layout(_fonts, "Q", style, { 100, 100 }, 1);
    // A grown atlas hands out another texture, and the dirty rectangle of the old one would then
    // say nothing about the new glyph.
    ASSERT_EQ(_fonts.Atlas().Texture(), atlas);
    const auto dirty = atlas->DirtyRect();
    EXPECT_GT(dirty.Width * dirty.Height, 0);
    EXPECT_LT(dirty.Width * dirty.Height, 40 * 40);
}

TEST_F(LabelGpuTest, AMissingFontDrawsNothing)
{
    Tintara::Testing::LogCapture log;
    // The fixture's renderer is built with working fonts, so this test needs a library and a
    // renderer of its own.
    Text::FontLibrary noFonts(FontFolder(), { { "regular", "Missing.ttf", "/nonexistent" } });
    Ui::UiRenderer renderer(Device(), noFonts, std::filesystem::path(TINTARA_TEST_ASSETS) / "shaders");
    AddLabel("Hello");
    EXPECT_EQ(Render(renderer).Count, 0);
    EXPECT_EQ(log.Count("Fonts - font \"regular\""), 1);
}

} // namespace
