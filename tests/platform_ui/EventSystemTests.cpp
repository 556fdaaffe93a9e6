/*
 * Checks how pointer and wheel events travel from the screen into a canvas of views, or on to the
 * world when no view takes them. Probes in the canvas write each call they receive to a shared
 * log, and the tests compare that log, order included, with the expected route from the view that
 * was hit up through its parents. A second list records the phases handed to the world. Other
 * tests use real buttons and toggles to cover press state, groups, and views destroyed during or
 * between events. A gesture is sent as separate phases, beginning with Down.
 */
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::Core::Vector2;
using Platform::Input::PointerEvent;
using Platform::Input::WheelEvent;
using Platform::Ui::Button;
using Platform::Ui::Canvas;
using Platform::Ui::EventSystem;
using Platform::Ui::Image;
using Platform::Ui::PointerEventData;
using Platform::Ui::Toggle;
using Platform::Ui::ToggleGroup;
using Platform::Ui::View;
using Phase = PointerEvent::Phase;

// Records what it receives into a shared log; which events it handles is up to the test.
class Probe : public Image {
public:
    Probe(std::string name, std::vector<std::string>& log)
        : Image(std::move(name))
        , _log(log)
    {
    }
    // By default a probe takes presses and clicks but declines drags and scrolling, which then go
    // on to its parent. The flags are read at each call, so a test can set them after adding the
    // probe.
    bool HandlesDown = true, HandlesClick = true, HandlesDrag = false, HandlesScroll = false;

    bool OnPointerDown(const PointerEventData&) override { return Note("down", HandlesDown); }
    bool OnPointerUp(const PointerEventData&) override { return Note("up", true); }
    bool OnPointerClick(const PointerEventData&) override { return Note("click", HandlesClick); }
    bool OnBeginDrag(const PointerEventData&) override { return Note("begin", HandlesDrag); }
    bool OnDrag(const PointerEventData&) override { return Note("drag", true); }
    bool OnEndDrag(const PointerEventData&) override { return Note("end", true); }
    bool OnScroll(Vector2, float) override { return Note("scroll", HandlesScroll); }

private:
    // Logs before it answers, so a declined event still leaves an entry. This is what makes
    // bubbling visible in the log.
    bool Note(const char* what, bool handled)
    {
        _log.push_back(Name() + ":" + what);
        return handled;
    }
    std::vector<std::string>& _log;
};

// A 200 x 100 canvas at scale 1; points are given in canvas units (y up) and sent as pixels (y down).
class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest()
        : events(canvas)
    {
        canvas.ReferenceResolution = { 200, 100 };
        canvas.SetScreenSize(200, 100);
        events.SetWorldReceiver([this](const PointerEvent& e) { world.push_back(e.Kind); });
    }

    // Takes min in canvas units even for a nested probe, by subtracting the parent's lower left
    // corner. With a parent at (10, 0), a min of (50, 0) becomes the position (40, 0). The parent
    // must therefore be laid out before its children are added.
    Probe& AddProbe(View& parent, const char* name, Vector2 min, Vector2 size)
    {
        Probe& probe = parent.AddChild<Probe>(name, log);
        probe.Transform.AnchorMin = probe.Transform.AnchorMax = { 0, 0 };
        probe.Transform.Pivot = { 0, 0 };
        probe.Transform.AnchoredPosition = min - parent.WorldRect().Min();
        probe.Transform.SizeDelta = size;
        return probe;
    }
    // Unlike AddProbe, uses min as it is, relative to the parent. The tests call it for views
    // whose parent starts at the canvas origin, where the two agree.
    template <class T> T& Place(T& view, Vector2 min, Vector2 size)
    {
        view.Transform.AnchorMin = view.Transform.AnchorMax = { 0, 0 };
        view.Transform.Pivot = { 0, 0 };
        view.Transform.AnchoredPosition = min;
        view.Transform.SizeDelta = size;
        return view;
    }
    // Flips y using the canvas height of 100, so the canvas point (150, 25) is sent as the pixel
    // (150, 75). It fits only the 200 x 100 screen; a test that changes the screen size must send
    // pixels itself.
    void Send(Phase phase, Vector2 canvasPoint, int id = -1)
    {
        events.Process(PointerEvent { phase, id, { canvasPoint.x, 100 - canvasPoint.y } });
    }
    void Tap(Vector2 point, int id = -1)
    {
        Send(Phase::Down, point, id);
        Send(Phase::Up, point, id);
    }

    // Comes before events, which is constructed from it. Members are built in the order of
    // declaration.
    Canvas canvas;
    EventSystem events;
    std::vector<std::string> log;
    std::vector<Phase> world;
};

using Log = std::vector<std::string>;

TEST_F(EventSystemTest, TopmostSiblingTakesThePress)
{
    AddProbe(canvas, "below", { 0, 0 }, { 100, 100 });
    // The two overlap from x = 50 to 100, and the sibling added later lies on top. A tap at 75 is
    // inside both, one at 25 only inside the first.
    AddProbe(canvas, "above", { 50, 0 }, { 100, 100 });
    Tap({ 75, 50 });
    EXPECT_EQ(log, (Log { "above:down", "above:up", "above:click" }));
    log.clear();
    Tap({ 25, 50 });
    EXPECT_EQ(log, (Log { "below:down", "below:up", "below:click" }));
    EXPECT_TRUE(world.empty());
}

TEST_F(EventSystemTest, RaysPassWhatDoesNotBlockThem)
{
    // Each change takes the upper probe out of the hit test in a different way, and the full press
    // must then reach the probe underneath.
    const std::vector<std::pair<const char*, std::function<void(Probe&)>>> cases = {
        { "blocks raycasts off", [](Probe& p) { p.BlocksRaycasts = false; } },
        { "not a raycast target", [](Probe& p) { p.RaycastTarget = false; } },
        { "inactive", [](Probe& p) { p.SetActive(false); } },
        { "destroyed", [](Probe& p) { p.Destroy(); } },
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        log.clear();
        Probe& below = AddProbe(canvas, "below", { 0, 0 }, { 100, 100 });
        Probe& above = AddProbe(canvas, "above", { 0, 0 }, { 100, 100 });
        const auto aboveRef = above.Ref(); // the "destroyed" case deletes it during the tap
        change(above);
        Tap({ 50, 50 });
        EXPECT_EQ(log, (Log { "below:down", "below:up", "below:click" }));
        below.Destroy();
        // The reference gives null once the view has been deleted, so only a view that is still
        // there is destroyed here.
        if (View* v = aboveRef.Get())
            v->Destroy();
        // Removes both probes for good, so the next case does not hit leftovers from this one.
        canvas.FlushDestroyed();
    }
}

TEST_F(EventSystemTest, ParentThatBlocksNothingLetsRaysThroughItsChildren)
{
    AddProbe(canvas, "below", { 0, 0 }, { 100, 100 });
    View& group = canvas.AddChild<View>();
    group.Transform.Stretch();
    // Turning this off on the group also covers its children: the child keeps its own default
    // flags and is still passed over.
    group.BlocksRaycasts = false;
    AddProbe(group, "child", { 0, 0 }, { 100, 100 });
    Tap({ 50, 50 });
    EXPECT_EQ(log, (Log { "below:down", "below:up", "below:click" }));
}

TEST_F(EventSystemTest, ClippedChildIsHitOnlyInsideItsViewport)
{
    Probe& viewport = AddProbe(canvas, "viewport", { 0, 0 }, { 100, 100 });
    viewport.ClipChildren = true;
    // Takes only the viewport itself out of the hit test. Its content can still be hit, unlike
    // with BlocksRaycasts, which shuts out the children too.
    viewport.RaycastTarget = false;
    AddProbe(viewport, "content", { 50, 0 }, { 100, 100 });
    Tap({ 75, 50 });
    EXPECT_EQ(log, (Log { "content:down", "content:up", "content:click" }));
    log.clear();
    // x = 125 is inside the content, which spans 50 to 150, but outside the viewport, which ends
    // at 100. The clipped part takes no press, so the world gets it.
    Tap({ 125, 50 });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world, (std::vector<Phase> { Phase::Down, Phase::Up }));
}

TEST_F(EventSystemTest, NonInteractableGroupSwallowsThePressWithoutActing)
{
    Probe& parent = AddProbe(canvas, "parent", { 0, 0 }, { 200, 100 });
    View& group = parent.AddChild<View>();
    group.Transform.Stretch();
    // Set on the group, not on the button, so the button must take the state from its parent. The
    // press still counts as landing on the UI, which keeps it from the world.
    group.Interactable = false;
    Button& button = Place(group.AddChild<Button>(), { 0, 0 }, { 50, 50 });
    int clicks = 0;
    auto subscription = button.OnClick().Subscribe([&](auto) { ++clicks; });
    Tap({ 25, 25 });
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(log.empty()); // nothing bubbled to the parent
    EXPECT_TRUE(world.empty());
}

TEST_F(EventSystemTest, UnhandledEventsBubbleToTheParent)
{
    Probe& parent = AddProbe(canvas, "parent", { 0, 0 }, { 200, 100 });
    Probe& child = AddProbe(parent, "child", { 0, 0 }, { 50, 50 });
    child.HandlesDown = false;
    child.HandlesClick = false;
    Tap({ 25, 25 });
    // The parent accepted the press, so it alone gets the release. The click starts again at the
    // view under the pointer, which is why the child is asked first and the parent after it.
    EXPECT_EQ(log, (Log { "child:down", "parent:down", "parent:up", "child:click", "parent:click" }));
}

TEST_F(EventSystemTest, ClickNeedsThePointerStillOverThePressedView)
{
    AddProbe(canvas, "button", { 0, 0 }, { 50, 50 });
    AddProbe(canvas, "other", { 100, 0 }, { 50, 50 });
    Send(Phase::Down, { 25, 25 });
    // The release goes to the view that took the press, even with the pointer elsewhere. The other
    // view gets nothing, because the press did not start there.
    Send(Phase::Up, { 125, 25 });
    EXPECT_EQ(log, (Log { "button:down", "button:up" }));
}

struct DragCase {
    const char* Name;
    float Travel; // pixels moved before release
    bool ParentDrags; // a scroll view under the button takes drags
    Log Expected;
};

TEST_F(EventSystemTest, ClickOrDragByThresholdTable)
{
    // A travel of 10 still counts as a click, so only a longer move starts a drag. The drag is
    // offered to the button first and then to the list. If the list takes it, the button is
    // released before the first drag call and gets no click. If both decline, the press goes on as
    // before and ends in a click.
    const DragCase cases[] = {
        { "small move clicks", 5, true, { "button:down", "button:up", "button:click" } },
        { "at the threshold still clicks", 10, true, { "button:down", "button:up", "button:click" } },
        { "past the threshold drags the parent", 15, true,
            { "button:down", "button:begin", "list:begin", "button:up", "list:drag", "list:end" } },
        { "past the threshold without a taker still clicks", 15, false,
            { "button:down", "button:begin", "list:begin", "button:up", "button:click" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        log.clear();
        Probe& list = AddProbe(canvas, "list", { 0, 0 }, { 200, 100 });
        list.HandlesDrag = c.ParentDrags;
        // The button spans x from 20 to 80. The pointer moves from 30 to 45 at most, so it never
        // leaves the button, and only the distance decides the result.
        AddProbe(list, "button", { 20, 20 }, { 60, 60 });
        Send(Phase::Down, { 30, 50 });
        Send(Phase::Move, { 30 + c.Travel, 50 });
        Send(Phase::Up, { 30 + c.Travel, 50 });
        EXPECT_EQ(log, c.Expected);
        list.Destroy();
        canvas.FlushDestroyed();
    }
}

TEST_F(EventSystemTest, DragDeltasAreInCanvasUnits)
{
    // Two pixels now make one canvas unit, so the moves of 40 and 10 pixels must arrive as 20 and
    // 5. Pixel y falls as the pointer goes up, while the deltas come out positive because canvas y
    // points up.
    canvas.SetScreenSize(400, 200); // scale 2
    Probe& list = Place(canvas.AddChild<Probe>("list", log), { 0, 0 }, { 200, 100 });
    list.HandlesDrag = true;
    struct Recorder : Probe {
        using Probe::Probe;
        std::vector<Vector2> Deltas;
        bool OnDrag(const PointerEventData& d) override
        {
            Deltas.push_back(d.Delta);
            return true;
        }
    };
    Recorder& area = Place(list.AddChild<Recorder>("area", log), { 0, 0 }, { 200, 100 });
    // The press passes to the list, yet the drag must still be offered to the area first, as the
    // view under the pointer. The list would accept drags too, so two recorded deltas show that
    // the area got them.
    area.HandlesDown = false;
    area.HandlesDrag = true;
    events.Process(PointerEvent { Phase::Down, 0, { 100, 100 } });
    events.Process(PointerEvent { Phase::Move, 0, { 100, 60 } }); // 40 px up the screen
    events.Process(PointerEvent { Phase::Move, 0, { 100, 50 } });
    ASSERT_EQ(area.Deltas.size(), 2u);
    EXPECT_FLOAT_EQ(area.Deltas[0].y, 20);
    EXPECT_FLOAT_EQ(area.Deltas[1].y, 5);
}

TEST_F(EventSystemTest, PressesOnNothingBelongToTheWorldUntilTheyEnd)
{
    AddProbe(canvas, "button", { 0, 0 }, { 50, 50 });
    // The owner of a pointer is settled at its Down and kept for each id separately. Pointer 0
    // stays with the world even when released over the button, while pointer 1 presses the button
    // in between.
    Send(Phase::Down, { 150, 50 }, 0);
    Send(Phase::Move, { 25, 25 }, 0); // over the button now: still the world's
    Send(Phase::Down, { 25, 25 }, 1); // a second finger on the button is the UI's
    Send(Phase::Up, { 25, 25 }, 0);
    Send(Phase::Up, { 25, 25 }, 1);
    EXPECT_EQ(world, (std::vector<Phase> { Phase::Down, Phase::Move, Phase::Up }));
    EXPECT_EQ(log, (Log { "button:down", "button:up", "button:click" }));
    EXPECT_FALSE(events.AnyUiPointerDown());
}

TEST_F(EventSystemTest, WheelGoesToTheViewUnderItOrTheWorld)
{
    Probe& panel = AddProbe(canvas, "panel", { 0, 0 }, { 100, 100 });
    AddProbe(panel, "icon", { 0, 0 }, { 50, 50 });
    panel.HandlesScroll = true;
    int worldWheels = 0;
    events.WorldWheel = [&](const WheelEvent&) { ++worldWheels; };
    // Wheel positions are raw pixels here, with no flip by Send. Pixel (25, 75) is the canvas
    // point (25, 25), inside the icon.
    events.Process(WheelEvent { { 25, 75 }, 1 }); // over the icon: bubbles to the panel
    events.Process(WheelEvent { { 150, 50 }, 1 });
    EXPECT_EQ(log, (Log { "icon:scroll", "panel:scroll" }));
    EXPECT_EQ(worldWheels, 1);
}

TEST_F(EventSystemTest, ButtonMayDestroyItselfAndItsParentFromItsClick)
{
    View& window = canvas.AddChild<View>("window");
    window.Transform.Stretch();
    Button& button = Place(window.AddChild<Button>(), { 0, 0 }, { 50, 50 });
    int clicks = 0;
    // Both views are destroyed while their click is still being delivered, so they must outlive
    // the callback. The test makes no flush call of its own: the event system has to clear them
    // out by the end of the tap.
    auto subscription = button.OnClick().Subscribe([&](auto) {
        ++clicks;
        button.Destroy();
        window.Destroy();
    });
    Tap({ 25, 25 });
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(canvas.Children().empty());
}

TEST_F(EventSystemTest, PressedViewDeletedBeforeReleaseIsForgotten)
{
    Probe& probe = AddProbe(canvas, "gone", { 0, 0 }, { 50, 50 });
    Send(Phase::Down, { 25, 25 });
    // Detach hands over ownership, and the reset deletes the probe at once instead of waiting for
    // a flush. The event system must notice that the pressed view is gone, so the Move and Up
    // reach nobody.
    auto owned = probe.Detach();
    owned.reset();
    Send(Phase::Move, { 45, 25 });
    Send(Phase::Up, { 25, 25 });
    EXPECT_EQ(log, (Log { "gone:down" }));
}

TEST_F(EventSystemTest, ButtonLooksPressedWhileHeld)
{
    Button& button = Place(canvas.AddChild<Button>(), { 0, 0 }, { 50, 50 });
    Send(Phase::Down, { 25, 25 });
    EXPECT_TRUE(button.IsPressed());
    EXPECT_FLOAT_EQ(button.DrawScale().x, button.PressedScale);
    // A press near the edge released in place still clicks although the drawing shrank.
    int clicks = 0;
    // Subscribed while the first press is still held. The click comes with the release, so that
    // press counts and the total is 2.
    auto subscription = button.OnClick().Subscribe([&](auto) { ++clicks; });
    Send(Phase::Up, { 25, 25 });
    Send(Phase::Down, { 49, 49 });
    Send(Phase::Up, { 49, 49 });
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(button.DrawScale(), (Vector2 { 1, 1 }));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndReportsEveryChange)
{
    Toggle& toggle = Place(canvas.AddChild<Toggle>(), { 0, 0 }, { 50, 50 });
    std::vector<bool> values;
    auto subscription = toggle.ValueChanged().Subscribe([&](bool on) { values.push_back(on); });
    Tap({ 25, 25 });
    toggle.SetIsOn(true); // no change, no value
    toggle.SetIsOn(false);
    EXPECT_EQ(values, (std::vector<bool> { true, false }));
}

TEST_F(EventSystemTest, ToggleGroupKeepsOneOnAndForgetsDestroyedToggles)
{
    ToggleGroup group;
    Toggle& a = Place(canvas.AddChild<Toggle>("a"), { 0, 0 }, { 50, 50 });
    Toggle& b = Place(canvas.AddChild<Toggle>("b"), { 60, 0 }, { 50, 50 });
    // Kept as a pointer because this toggle is destroyed partway through the test, while a and b
    // stay to the end.
    auto* c = &Place(canvas.AddChild<Toggle>("c"), { 120, 0 }, { 50, 50 });
    for (Toggle* toggle : { &a, &b, c })
        group.Add(*toggle);
    std::vector<std::string> changes;
    std::vector<Platform::Rx::Subscription> subscriptions;
    for (Toggle* toggle : { &a, &b, c })
        subscriptions.push_back(toggle->ValueChanged().Subscribe(
            [&changes, toggle](bool on) { changes.push_back(toggle->Name() + (on ? "+" : "-")); }));

    Tap({ 25, 25 });
    Tap({ 85, 25 });
    // The old one goes off before the new one reports.
    EXPECT_EQ(changes, (std::vector<std::string> { "a+", "a-", "b+" }));
    Tap({ 85, 25 }); // tapping the one that is on keeps it on
    EXPECT_TRUE(b.IsOn());
    EXPECT_EQ(group.ActiveToggle(), &b);

    // Setting a toggle from code follows the same rule as a tap, so b goes off.
    c->SetIsOn(true);
    EXPECT_FALSE(b.IsOn());
    // The toggle that is on gets deleted. The group must drop it from its list and report no
    // active toggle, without turning on another.
    c->Destroy();
    canvas.FlushDestroyed();
    EXPECT_EQ(group.Toggles().size(), 2u);
    EXPECT_EQ(group.ActiveToggle(), nullptr);

    // With this set, a second tap may leave the whole group off. The first tap turns a on and the
    // next turns it off, where b stayed on earlier.
    group.AllowSwitchOff = true;
    Tap({ 25, 25 });
    Tap({ 25, 25 });
    EXPECT_FALSE(a.IsOn());
}

TEST_F(EventSystemTest, CancelReleasesWithoutClicking)
{
    AddProbe(canvas, "button", { 0, 0 }, { 50, 50 });
    Send(Phase::Down, { 25, 25 });
    // Cancel ends the press: the button gets its release but no click. The Up that follows has no
    // press to end, so it adds nothing to the log.
    Send(Phase::Cancel, { 25, 25 });
    Send(Phase::Up, { 25, 25 });
    EXPECT_EQ(log, (Log { "button:down", "button:up" }));
}

} // namespace
