/*
 * Sets up a looping list on a canvas together with a pointer, a cell source and a tween manager
 * that tests control directly. Tests change the pointer, then run frames, in which the list reads
 * the pointer and moves its content. The helpers at the end compare the cells on screen with those
 * the loop's layout expects at the same place.
 */
#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "shell/ui/snap_list/SnapReusableScrollList.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace SnapListTesting {

using namespace Game::Src::UI::SnapReusableScrollList;
using Platform::Core::Vector2;

// Returns whatever the test has put in its fields. The one-frame flags are not cleared here but by
// the fixture's Frame.
class FakePointer : public IPointerState {
public:
    Vector2 Mouse;
    bool Held = false;
    bool PressedThisFrame = false;
    std::vector<Touch> Touches;

    Vector2 MousePosition() const override { return Mouse; }
    bool MouseButtonHeld() const override { return Held; }
    bool MouseButtonPressedThisFrame() const override { return PressedThisFrame; }
    int TouchCount() const override { return static_cast<int>(Touches.size()); }
    Touch GetTouch(int index) const override { return Touches.at(index); }
};

class FakeCell : public SnapReusableScrollListCellView {
public:
    // Stays -1 until the delegate gives the cell its data index.
    int Index = -1;
};

// Made goes up only when the template's factory runs, so it counts views built and not views
// reused. The factory captures this, so the delegate must stay where it was created.
class FakeDelegate : public ISnapReusableScrollListDelegate {
public:
    int Count = 5;
    float Width = 100;
    int Made = 0;
    SnapReusableScrollList::CellTemplate<FakeCell> Template { "page", [this] {
                                                                 ++Made;
                                                                 return std::make_unique<FakeCell>();
                                                             } };

    int GetNumberOfCells(SnapReusableScrollList&) override { return Count; }
    float GetCellViewSize(SnapReusableScrollList&, int) override { return Width; }
    SnapReusableScrollListCellView& GetCellView(SnapReusableScrollList& list, int dataIndex) override
    {
        FakeCell& cell = list.GetReusableCellView(Template);
        cell.Index = dataIndex;
        return cell;
    }
};

// A 100 x 80 carousel in the middle of a 375 x 667 canvas at scale 1: screen pixels and canvas units
// differ only in the direction of y. Five cells of 100 with spacing 10 make a loop of 550.
class SnapListTest : public testing::Test {
protected:
    static constexpr float CenterX = 187.5f;
    static constexpr float CenterY = 333.5f;
    static constexpr double FrameTime = 1.0 / 60;

    // The list is a child of the canvas, and the member is only a reference to it. Canvas, pointer
    // and tweens are passed in here, so they must be declared above it.
    explicit SnapListTest(bool snapForAnyMovement = false)
        : list(canvas.AddChild<SnapReusableScrollList>(pointer, tweens,
            SnapReusableScrollList::Settings { .Spacing = 10, .SnapForAnyMovement = snapForAnyMovement }))
    {
        canvas.SetScreenSize(375, 667);
        list.Transform.SizeDelta = { 100, 80 };
        // Nothing is loaded yet, so a test can still change the cell count or width before its
        // first reload.
        list.Delegate = &cells;
    }

    void ReloadAndSettle()
    {
        list.ReloadData();
        // Thirty frames are half a second, enough for the row to come to rest.
        Frames(30);
    }

    void Frame()
    {
        // Tweens move first, so the tree update that follows lays out cells for the new position.
        // The one-frame flags are cleared last, after the list has read them; clearing them
        // earlier would hide every press.
        tweens.Update(FrameTime);
        canvas.UpdateTree(FrameTime);
        pointer.PressedThisFrame = false;
        for (auto& touch : pointer.Touches)
            touch.BeganThisFrame = false;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Mouse press at canvas x (list height), one frame.
    void Press(float x)
    {
        pointer.Mouse = { x, CenterY };
        pointer.Held = true;
        pointer.PressedThisFrame = true;
        Frame();
    }
    // Each call is one frame, so the distance between two calls also sets the drag speed.
    void MoveTo(float x)
    {
        pointer.Mouse = { x, CenterY };
        Frame();
    }
    void Release()
    {
        pointer.Held = false;
        Frame();
    }

    // Index of the shown cell covering viewport x, or -1.
    int ShownCellAt(float viewportX) const
    {
        // Cell positions are in canvas units, so the list's left edge is taken off. The list is
        // 100 wide in a 375 canvas, so its edge is at 137.5.
        const float left = list.WorldRect().X;
        for (int i = 0; i < list.LoopLayout().NumberOfCells(); ++i)
            if (const auto* view = list.ShownCellView(i)) {
                const auto rect = view->WorldRect();
                if (rect.X - left <= viewportX && viewportX < rect.X - left + rect.Width)
                    return i;
            }
        return -1;
    }
    // Index of the cell the loop has at viewport x, or -1 in a gap.
    int LoopCellAt(float viewportX) const
    {
        const auto& layout = list.LoopLayout();
        // Wraps the point back into one loop: a phase of 500 and a viewport x of 75 give 575,
        // which becomes 25 in a loop of 550.
        const float at = std::fmod(layout.Phase(list.ContentPosition()) + viewportX, layout.LoopLength());
        for (int i = 0; i < layout.NumberOfCells(); ++i)
            if (layout.Start(i) <= at && at < layout.Start(i) + layout.Size(i))
                return i;
        return -1;
    }
    // Every sampled viewport point shows the cell the loop has there.
    void ExpectCellsMatchTheLoop() const
    {
        // The points reach almost to both edges, where a missing cell would show first. Points in
        // a gap are skipped, as no cell is expected there.
        for (float x : { 1.f, 25.f, 50.f, 75.f, 99.f })
            if (const int expected = LoopCellAt(x); expected >= 0) {
                EXPECT_EQ(ShownCellAt(x), expected) << "viewport x " << x << " at content " << list.ContentPosition();
            }
    }
    // The viewport-relative centre of the shown cell, or NaN.
    float CellCentre(int index) const
    {
        const auto* view = list.ShownCellView(index);
        // NaN fails any EXPECT_NEAR, so a cell that is not shown cannot pass as centred.
        if (!view)
            return std::nanf("");
        return view->WorldRect().X - list.WorldRect().X + view->WorldRect().Width / 2;
    }

    Platform::Ui::Canvas canvas;
    Platform::Tween::TweenManager tweens;
    FakePointer pointer;
    FakeDelegate cells;
    SnapReusableScrollList& list;
};

} // namespace SnapListTesting
