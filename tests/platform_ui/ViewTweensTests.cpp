/*
 * Runs the view tween helpers on a tween manager stepped by hand and checks end values, redraw
 * requests, the moment the start value is read, and a view that is deleted halfway. A helper only
 * registers its tween; values move when Update is given the elapsed seconds.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/ViewTweens.h"

#include <gtest/gtest.h>

namespace {

using Platform::Core::Vector2;
using Platform::Tween::TweenManager;
using Platform::Ui::Canvas;
using Platform::Ui::View;

TEST(ViewTweens, EachHelperReachesItsEndAndAsksForRedraws)
{
    Canvas canvas;
    View& view = canvas.AddChild<View>();
    TweenManager tweens;
    Platform::Ui::TweenAnchors(tweens, view, { 0, 0 }, { 1, 1 }, 1);
    Platform::Ui::TweenAnchoredPosition(tweens, view, { 10, 20 }, 1);
    Platform::Ui::TweenScale(tweens, view, { 2, 3 }, 1);
    Platform::Ui::TweenRotation(tweens, view, 90, 1);
    Platform::Ui::TweenAlpha(tweens, view, 0.25f, 1);
    Platform::Ui::TweenSizeDelta(tweens, view, { 5, 6 }, 1);
    canvas.MarkDrawn();

    tweens.Update(0.5);
    EXPECT_TRUE(canvas.NeedsRedraw());
    // Accepts 0.5 to 1.
    EXPECT_NEAR(view.Transform.AnchorMax.x, 0.75f, 0.25f); // part way, whatever the ease
    canvas.MarkDrawn();
    // 0.5 + 0.6 = 1.1 passes the duration of 1, so the values must now equal their targets
    // exactly.
    tweens.Update(0.6);
    EXPECT_TRUE(canvas.NeedsRedraw());
    EXPECT_EQ(view.Transform.AnchorMin, (Vector2 { 0, 0 }));
    EXPECT_EQ(view.Transform.AnchorMax, (Vector2 { 1, 1 }));
    EXPECT_EQ(view.Transform.AnchoredPosition, (Vector2 { 10, 20 }));
    EXPECT_EQ(view.Transform.LocalScale, (Vector2 { 2, 3 }));
    EXPECT_FLOAT_EQ(view.Transform.Rotation, 90);
    EXPECT_FLOAT_EQ(view.Alpha, 0.25f);
    EXPECT_EQ(view.Transform.SizeDelta, (Vector2 { 5, 6 }));
}

TEST(ViewTweens, StartIsReadWhenTheTweenStarts)
{
    View view;
    TweenManager tweens;
    Platform::Ui::TweenAnchoredPosition(tweens, view, { 100, 0 }, 1).SetDelay(1);
    view.Transform.AnchoredPosition = { 50, 0 }; // moved before the delay ends
    // Uses up the delay; the next 0.5 is half of the tween, which must run from 50 and not from
    // the position at creation.
    tweens.Update(1.0);
    tweens.Update(0.5);
    EXPECT_GT(view.Transform.AnchoredPosition.x, 50.f);
    EXPECT_LT(view.Transform.AnchoredPosition.x, 100.f);
}

TEST(ViewTweens, ViewDeletedMidTweenIsLeftAlone)
{
    TweenManager tweens;
    auto view = std::make_unique<View>();
    Platform::Ui::TweenAlpha(tweens, *view, 0, 1);
    Platform::Ui::TweenAnchors(tweens, *view, { 0, 0 }, { 1, 1 }, 1);
    tweens.Update(0.3);
    // Both tweens still have 0.7 to run. Later updates must not write to the freed view, and the
    // tweens must still end.
    view.reset();
    tweens.Update(0.3);
    tweens.Update(1.0);
    EXPECT_FALSE(tweens.AnyActive());
}

} // namespace
