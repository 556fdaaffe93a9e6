/*
 * Checks the layout arithmetic of views and the canvas scaler without drawing anything. The layout
 * tests build transforms, hang views on a small canvas and compare world rects with rectangles
 * worked out by hand, y running up from the bottom-left corner. Later assertions change a
 * transform or the screen size and read the rect again with no update call between, so a rect must
 * follow its current inputs. The scaler tests use a canvas with its own default reference size and
 * check the scale factor and the mapping between screen pixels and canvas units.
 */
#include "platform/ui/Canvas.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Platform::Core::Vector2;
using Platform::Ui::Canvas;
using Platform::Ui::Rect;
using Platform::Ui::RectTransform;
using Platform::Ui::View;

// A canvas of 200 x 100 units at scale 1.
std::unique_ptr<Canvas> SmallCanvas()
{
    auto canvas = std::make_unique<Canvas>();
    canvas->ReferenceResolution = { 200, 100 };
    canvas->SetScreenSize(200, 100);
    return canvas;
}

// The EXPECT macros do not stop the test, so one wrong rect reports each field that differs, under
// the trace of the case being run.
void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-4f);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-4f);
    EXPECT_NEAR(actual.Width, expected.Width, 1e-4f);
    EXPECT_NEAR(actual.Height, expected.Height, 1e-4f);
}

RectTransform Make(
    Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size, Vector2 scale = { 1, 1 })
{
    RectTransform t;
    t.AnchorMin = anchorMin;
    t.AnchorMax = anchorMax;
    t.Pivot = pivot;
    t.AnchoredPosition = position;
    t.SizeDelta = size;
    t.LocalScale = scale;
    return t;
}

struct LayoutCase {
    const char* Name;
    RectTransform Transform;
    Rect Expected;
};

TEST(Layout, RectsInParentTable)
{
    RectTransform stretched;
    stretched.Stretch();
    RectTransform inset = stretched;
    // With stretched anchors the offsets are insets from the parent's corners: 200 - 10 - 10
    // leaves 180 across and 100 - 5 - 5 leaves 90 up. The upper corner needs negative values to
    // move inwards.
    inset.SetOffsetMin({ 10, 5 });
    inset.SetOffsetMax({ -10, -5 });
    // Each expected rect puts the pivot at anchor plus position and spreads the size around it.
    // For the top-right corner the pivot lands on (200 - 5, 100 - 5) = (195, 95), and taking off
    // the full 20 x 10 gives (175, 85). On a stretched axis the size is added to the anchor span:
    // 200 - 20 = 180. Scale works about the pivot, so 100 x 100 halved about (100, 50) starts at
    // (75, 25).
    const LayoutCase cases[] = {
        { "centred default", RectTransform {}, { 50, 0, 100, 100 } },
        { "stretched", stretched, { 0, 0, 200, 100 } },
        { "stretched with insets", inset, { 10, 5, 180, 90 } },
        { "bottom-left corner", Make({ 0, 0 }, { 0, 0 }, { 0, 0 }, { 10, 20 }, { 30, 40 }), { 10, 20, 30, 40 } },
        { "top-right corner", Make({ 1, 1 }, { 1, 1 }, { 1, 1 }, { -5, -5 }, { 20, 10 }), { 175, 85, 20, 10 } },
        { "horizontal stretch", Make({ 0, .5f }, { 1, .5f }, { .5f, .5f }, { 0, 0 }, { -20, 30 }),
            { 10, 35, 180, 30 } },
        { "pivot off centre", Make({ .5f, .5f }, { .5f, .5f }, { 1, 0 }, { 0, 0 }, { 40, 20 }), { 60, 50, 40, 20 } },
        { "scaled about bottom-left pivot", Make({ 0, 0 }, { 0, 0 }, { 0, 0 }, { 10, 10 }, { 20, 20 }, { 2, 2 }),
            { 10, 10, 40, 40 } },
        { "scaled about centre", Make({ .5f, .5f }, { .5f, .5f }, { .5f, .5f }, { 0, 0 }, { 100, 100 }, { .5f, .5f }),
            { 75, 25, 50, 50 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto canvas = SmallCanvas();
        View& view = canvas->AddChild<View>();
        view.Transform = c.Transform;
        ExpectRect(view.WorldRect(), c.Expected);
    }
}

TEST(Layout, OffsetsRoundTripThroughSizeAndPosition)
{
    // The uneven pivot makes position and size both contribute to each corner: min x is 4 + 10 *
    // .3 = 7 and max x is 4 - 10 * .7 = -3. Writing both back must restore the size, -3 - 7 = -10,
    // as well as the position.
    RectTransform t = Make({ 0, 0 }, { 1, 1 }, { .3f, .7f }, { 4, -2 }, { -10, -6 });
    const Vector2 min = t.OffsetMin(), max = t.OffsetMax();
    t.SetOffsetMin(min);
    t.SetOffsetMax(max);
    EXPECT_NEAR(t.SizeDelta.x, -10, 1e-5f);
    EXPECT_NEAR(t.AnchoredPosition.y, -2, 1e-5f);
    t.SetOffsetMin({ 3, 3 });
    EXPECT_NEAR(t.OffsetMin().x, 3, 1e-5f);
    EXPECT_NEAR(t.OffsetMax().x, max.x, 1e-5f); // the other corner stays
}

TEST(Layout, NestedScaleCarriesIntoChildren)
{
    auto canvas = SmallCanvas();
    View& parent = canvas->AddChild<View>();
    // Scaled by 2, the parent covers 100 x 100 in the world. The child fills 40 to 50 in the
    // parent's own units, hence 80 to 100 in the world, while its Size stays unscaled.
    parent.Transform = Make({ 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 50, 50 }, { 2, 2 });
    View& child = parent.AddChild<View>();
    child.Transform = Make({ 1, 1 }, { 1, 1 }, { 1, 1 }, { 0, 0 }, { 10, 10 });
    ExpectRect(child.WorldRect(), { 80, 80, 20, 20 });
    EXPECT_EQ(child.Size(), (Vector2 { 10, 10 }));

    // Scales multiply down the tree, 2 * .5 = 1, and the child shrinks towards its top-right
    // pivot, which stays at (100, 100).
    child.Transform.LocalScale = { .5f, .5f };
    ExpectRect(child.WorldRect(), { 90, 90, 10, 10 });
    EXPECT_NEAR(child.WorldScale().x, 1, 1e-6f);
}

TEST(Layout, FollowsChangesOfParentAndScreen)
{
    auto canvas = SmallCanvas();
    View& parent = canvas->AddChild<View>();
    parent.Transform.Stretch();
    View& child = parent.AddChild<View>();
    child.Transform = Make({ 1, 0 }, { 1, 0 }, { 1, 0 }, { 0, 0 }, { 10, 10 });
    ExpectRect(child.WorldRect(), { 190, 0, 10, 10 });

    // The parent's right edge moves to 200 - 50 = 150, and the child anchored to it follows to 150
    // - 10 = 140.
    parent.Transform.SetOffsetMax({ -50, 0 });
    ExpectRect(child.WorldRect(), { 140, 0, 10, 10 });

    canvas->SetScreenSize(400, 100); // scale 2 by width: canvas stays 200 wide, 50 high
    ExpectRect(child.WorldRect(), { 140, 0, 10, 10 });
    ExpectRect(parent.WorldRect(), { 0, 0, 150, 50 });
}

struct ScalerCase {
    int Width, Height;
    float Match;
    float Expected;
};

TEST(CanvasScaler, ScaleFactorTable)
{
    // Match 0 scales by width, 1 by height, and .5 takes the geometric mean of the two ratios. The
    // landscape rows tell the axes apart best: 1920 / 375 is 5.12, but 1080 / 667 is about 1.62.
    const ScalerCase cases[] = {
        { 1080, 1920, 0, 1080.f / 375.f },
        { 1080, 1920, 1, 1920.f / 667.f },
        { 1080, 1920, .5f, std::sqrt(1080.f / 375.f * 1920.f / 667.f) },
        { 750, 1334, 0, 2 },
        { 1920, 1080, 0, 1920.f / 375.f },
        { 1920, 1080, 1, 1080.f / 667.f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " match " + std::to_string(c.Match));
        Canvas canvas;
        canvas.MatchWidthOrHeight = c.Match;
        canvas.SetScreenSize(c.Width, c.Height);
        EXPECT_NEAR(canvas.ScaleFactor(), c.Expected, 1e-4f);
        EXPECT_NEAR(canvas.CanvasSize().x * canvas.ScaleFactor(), static_cast<float>(c.Width), 1e-2f);
    }
}

TEST(CanvasScaler, ScreenAndCanvasPointsMapBothWays)
{
    Canvas canvas;
    canvas.SetScreenSize(1080, 1920);
    const float scale = 1080.f / 375.f;
    // Screen y runs down and canvas y runs up, so the top-left pixel maps to the full canvas
    // height, 1920 / 2.88, about 666.7. Likewise pixel row 1900 is 20 pixels above the bottom,
    // about 6.9 units.
    const Vector2 topLeft = canvas.ScreenToCanvas({ 0, 0 });
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1920.f / scale, 1e-3f);
    const Vector2 point = canvas.ScreenToCanvas({ 540, 1900 });
    EXPECT_NEAR(point.y, 20.f / scale, 1e-3f);
    const Vector2 back = canvas.CanvasToScreen(point);
    EXPECT_NEAR(back.x, 540, 1e-2f);
    EXPECT_NEAR(back.y, 1900, 1e-2f);
}

} // namespace
