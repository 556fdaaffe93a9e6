/*
 * Checks how a tree of views keeps sibling order, ownership and inherited state, how destruction
 * is put off to the end of a frame, and which changes make a canvas ask for a redraw. The tests
 * play frames by hand: UpdateTree runs the updates and then deletes what was destroyed. The redraw
 * tests go on to read NeedsRedraw and call MarkDrawn in place of real drawing, so each frame
 * starts from a clean flag.
 */
#include "AllocationCounter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::Ui::Canvas;
using Platform::Ui::Image;
using Platform::Ui::View;

// Runs a callback from its Update.
class Ticker : public View {
public:
    explicit Ticker(std::string name = "Ticker")
        : View(std::move(name))
    {
    }
    std::function<void(Ticker&)> OnUpdate;
    int Updates = 0;
    void Update(double) override
    {
        // Counted before the callback runs, so a callback sees 1 the first time it is called.
        ++Updates;
        if (OnUpdate)
            OnUpdate(*this);
    }
};

// Lists direct children only, in sibling order, so one comparison checks the whole order.
std::vector<std::string> Names(const View& parent)
{
    std::vector<std::string> names;
    for (const auto& child : parent.Children())
        names.push_back(child->Name());
    return names;
}

TEST(ViewTree, SiblingOrderMoves)
{
    View root;
    for (const char* name : { "a", "b", "c", "d" })
        root.AddChild<View>(name);
    // The reference stays good through the moves below, since they reorder the child pointers and
    // not the views.
    View& b = *root.Children()[1];
    b.SetAsLastSibling();
    EXPECT_EQ(Names(root), (std::vector<std::string> { "a", "c", "d", "b" }));
    b.SetSiblingIndex(0);
    EXPECT_EQ(Names(root), (std::vector<std::string> { "b", "a", "c", "d" }));
    // The index is the place after the move: d leaves index 3 and lands at 1, which pushes a and c
    // back by one.
    root.Children()[3]->SetSiblingIndex(1);
    EXPECT_EQ(Names(root), (std::vector<std::string> { "b", "d", "a", "c" }));
    EXPECT_EQ(root.Children()[1]->SiblingIndex(), 1);
}

TEST(ViewTree, DetachAndReparent)
{
    View first("first"), second("second");
    View& child = first.AddChild<View>("child");
    child.AddChild<View>("grandchild");
    // Detach hands the owned view over and AddChild takes it in. The object itself stays the same,
    // so `child` remains usable and brings its grandchild along.
    second.AddChild(child.Detach());
    EXPECT_TRUE(first.Children().empty());
    ASSERT_EQ(second.Children().size(), 1u);
    EXPECT_EQ(child.Parent(), &second);
    EXPECT_TRUE(second.IsAncestorOf(*child.Children()[0]));
    // A root has no parent to be taken from, so the result is null.
    EXPECT_EQ(first.Detach(), nullptr);
}

TEST(ViewTree, ActivityAndCanvasGroupGoDownTheTree)
{
    View root;
    View& group = root.AddChild<View>();
    View& leaf = group.AddChild<View>();
    group.Alpha = .5f;
    leaf.Alpha = .5f;
    group.Interactable = false;
    // Alpha multiplies down the tree: .5 x .5 = .25. Interactable is inherited too, but it leaves
    // raycast blocking alone.
    EXPECT_FLOAT_EQ(leaf.AlphaInHierarchy(), .25f);
    EXPECT_FALSE(leaf.IsInteractableInHierarchy());
    EXPECT_TRUE(leaf.BlocksRaycastsInHierarchy());
    group.SetActive(false);
    // The leaf keeps its own flag; only the value worked out through its ancestors changes.
    EXPECT_TRUE(leaf.IsActiveSelf());
    EXPECT_FALSE(leaf.IsActiveInHierarchy());
}

TEST(ViewTree, DestroyIsDeferredToTheEndOfTheFrame)
{
    Canvas canvas;
    Ticker& ticker = canvas.AddChild<Ticker>();
    View& sibling = canvas.AddChild<View>("sibling");
    // These turn false once their view is gone, so they can be tested after the frame, when the
    // plain references must no longer be touched.
    const auto tickerRef = ticker.Ref();
    const auto siblingRef = sibling.Ref();
    bool stillThereInsideUpdate = false;
    // Destroys the view whose Update is running. Deleting it on the spot would free the object and
    // this very callback while both are still in use.
    ticker.OnUpdate = [&](Ticker& self) {
        self.Destroy();
        sibling.Destroy();
        stillThereInsideUpdate = static_cast<bool>(self.Ref());
    };
    canvas.UpdateTree(0.016);
    EXPECT_TRUE(stillThereInsideUpdate);
    EXPECT_FALSE(tickerRef);
    EXPECT_FALSE(siblingRef);
    EXPECT_TRUE(canvas.Children().empty());
}

// Runs a callback from its destructor (a window that tidies up other views when it goes).
class Tidier : public View {
public:
    std::function<void()> OnDelete;
    ~Tidier() override
    {
        if (OnDelete)
            OnDelete();
    }
};

TEST(ViewTree, DestructorsMayChangeTheTreeWhileDeleting)
{
    Canvas canvas;
    View& holder = canvas.AddChild<View>("holder");
    Tidier& first = holder.AddChild<Tidier>();
    View& victim = canvas.AddChild<View>("victim");
    View& moved = canvas.AddChild<View>("moved");
    Tidier& nested = first.AddChild<Tidier>();
    const auto victimRef = victim.Ref();
    // Runs while `first` is being deleted, because nested belongs to it.
    nested.OnDelete = [&] { canvas.AddChild(moved.Detach()); }; // reorders the canvas mid-deletion
    first.OnDelete = [&] { victim.Destroy(); };
    first.Destroy();
    // A single update must also take the victim, although its Destroy is only called from a
    // destructor once deletion has begun.
    canvas.UpdateTree(0.016);
    EXPECT_FALSE(victimRef);
    // The holder keeps its place, and the moved view was added again behind it.
    ASSERT_EQ(canvas.Children().size(), 2u);
    EXPECT_EQ(canvas.Children()[0]->Name(), "holder");
    EXPECT_EQ(canvas.Children()[1]->Name(), "moved");
    EXPECT_TRUE(holder.Children().empty());
}

TEST(ViewTree, DeletedParentLeavesItsChildrenNoParentToReachFor)
{
    auto parent = std::make_unique<View>();
    Tidier& child = parent->AddChild<Tidier>();
    bool hadParent = true;
    // Called from the Tidier destructor body, when the View part of the child is still whole, so
    // Parent and Detach may be asked. Both must give null, or the child could reach into a parent
    // that is being destroyed.
    child.OnDelete = [&child, &hadParent] { hadParent = child.Parent() != nullptr || child.Detach() != nullptr; };
    parent.reset();
    EXPECT_FALSE(hadParent);
}

TEST(ViewTree, DestroyedViewIsHiddenAtOnce)
{
    Canvas canvas;
    View& view = canvas.AddChild<View>();
    view.Destroy();
    EXPECT_FALSE(view.IsActiveInHierarchy());
    // Deletes what is waiting without running an update.
    canvas.FlushDestroyed();
    EXPECT_TRUE(canvas.Children().empty());
}

TEST(ViewTree, ChildrenAddedDuringUpdateJoinTheTree)
{
    Canvas canvas;
    Ticker& spawner = canvas.AddChild<Ticker>();
    spawner.OnUpdate = [&canvas](Ticker& self) {
        if (self.Updates == 1)
            canvas.AddChild<Ticker>("spawned");
    };
    // Two frames, because the test leaves open whether a view spawned during an update gets its
    // own first update in that same frame.
    canvas.UpdateTree(0.016);
    canvas.UpdateTree(0.016);
    ASSERT_EQ(canvas.Children().size(), 2u);
    EXPECT_GE(static_cast<Ticker&>(*canvas.Children()[1]).Updates, 1);
}

TEST(ViewTree, InactiveViewsGetNoUpdate)
{
    Canvas canvas;
    View& parent = canvas.AddChild<View>();
    Ticker& ticker = parent.AddChild<Ticker>();
    parent.SetActive(false);
    canvas.UpdateTree(0.016);
    EXPECT_EQ(ticker.Updates, 0);
}

// Holds a canvas with an image and a child of it. Building the tree asks for a redraw itself, so
// SetUp ends with a settled frame and each test starts with nothing pending.
class RedrawTracking : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = &canvas.AddChild<Image>();
        child = &image->AddChild<View>();
        Settle();
    }
    // One frame that draws; afterwards nothing is pending.
    void Settle()
    {
        canvas.UpdateTree(0.016);
        ClearAfterDraw();
    }
    void ClearAfterDraw();
    // The flag is read before it is cleared, so each call reports only changes made since the call
    // before.
    bool NextFrameRedraws()
    {
        canvas.UpdateTree(0.016);
        const bool redraw = canvas.NeedsRedraw();
        ClearAfterDraw();
        return redraw;
    }

    Canvas canvas;
    Image* image = nullptr;
    View* child = nullptr;
};

void RedrawTracking::ClearAfterDraw()
{
    canvas.MarkDrawn();
}

TEST_F(RedrawTracking, IdleFrameNeedsNoRedraw)
{
    EXPECT_FALSE(NextFrameRedraws());
    EXPECT_FALSE(NextFrameRedraws());
}

TEST_F(RedrawTracking, EveryKindOfChangeAsksForOne)
{
    // The changes pile up on one tree, so their order counts. The child is made inactive halfway,
    // and marking it dirty after that must still ask for a redraw.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        { "transform field", [&] { child->Transform.AnchoredPosition.x += 1; } },
        { "alpha", [&] { image->Alpha = .5f; } }, { "image colour", [&] { image->Color.r = .25f; } },
        { "corner radius", [&] { image->CornerRadius = 4; } }, { "activity", [&] { child->SetActive(false); } },
        { "new child", [&] { image->AddChild<View>(); } },
        { "sibling order", [&] { canvas.AddChild<View>().SetAsFirstSibling(); } },
        { "screen size", [&] { canvas.SetScreenSize(800, 600); } }, { "mark dirty", [&] { child->MarkDirty(); } },
        { "destroy", [&] { child->Destroy(); } }, // last: the child is gone afterwards
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        EXPECT_TRUE(NextFrameRedraws());
        // One change costs one redraw; the frame after it is idle again.
        EXPECT_FALSE(NextFrameRedraws());
    }
}

TEST_F(RedrawTracking, IdleFrameDoesNotAllocate)
{
    for (int i = 0; i < 20; ++i)
        image->AddChild<Image>().AddChild<View>();
    // Lets anything that is set up or grows in the first frames do so before counting starts.
    Settle();
    Settle();
    const std::size_t before = Tintara::Testing::AllocationCount();
    canvas.UpdateTree(0.016);
    // Kept in a local so that no test macro, which might allocate, runs between the two counts.
    const bool redraw = canvas.NeedsRedraw();
    EXPECT_EQ(Tintara::Testing::AllocationCount(), before);
    EXPECT_FALSE(redraw);
}

} // namespace
