#pragma once

#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Ui {

class UiRenderer;
class View;

// A canvas rectangle: (X, Y) is its bottom-left corner, y up.
struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;
    bool Contains(Core::Vector2 point) const
    {
        return point.x >= X && point.x <= X + Width && point.y >= Y && point.y <= Y + Height;
    }
    Core::Vector2 Min() const { return { X, Y }; }
    Core::Vector2 Max() const { return { X + Width, Y + Height }; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Placement of a view inside its parent's rect. Anchors are fractions of the parent's rect, the pivot a
// fraction of the view's own rect; AnchoredPosition moves the pivot from the anchors' reference point;
// SizeDelta is the size beyond the distance between the anchors.
struct RectTransform {
    Core::Vector2 AnchorMin { .5f, .5f }, AnchorMax { .5f, .5f }, Pivot { .5f, .5f };
    Core::Vector2 AnchoredPosition { 0, 0 }, SizeDelta { 100, 100 };
    Core::Vector2 LocalScale { 1, 1 };
    float Rotation = 0; // degrees, counter-clockwise, about the pivot; drawing only

    // Offsets of the rect's corners from their anchors.
    Core::Vector2 OffsetMin() const;
    Core::Vector2 OffsetMax() const;
    void SetOffsetMin(Core::Vector2 value);
    void SetOffsetMax(Core::Vector2 value);
    // Fills the parent: anchors (0,0)-(1,1), offsets 0.
    void Stretch();

    friend bool operator==(const RectTransform&, const RectTransform&) = default;
};

struct PointerEventData {
    int PointerId = -1;
    Core::Vector2 Position; // canvas units
    Core::Vector2 PressPosition; // canvas units, where the pointer went down
    Core::Vector2 Delta; // canvas units since the previous event of this pointer
    bool Dragging = false;
};

// A weak reference to a view: Get() is nullptr once the view is gone.
class ViewRef {
public:
    ViewRef() = default;
    View* Get() const { return _slot ? *_slot : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class View;
    explicit ViewRef(std::shared_ptr<View*> slot)
        : _slot(std::move(slot))
    {
    }
    std::shared_ptr<View*> _slot;
};

// A node of the retained UI tree: owns its children, lays itself out in its parent's rect, draws its
// own visuals and receives pointer events. Main thread only.
class View {
public:
    explicit View(std::string name = "View");
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const std::string& Name() const { return _name; }

    RectTransform Transform; // edit freely; layout runs before drawing and raycasts

    template <class T, class... A> T& AddChild(A&&... args)
    {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *child;
        AddChild(std::move(child));
        return ref;
    }
    // Takes the child (detaching it from any parent first) and appends it last.
    View& AddChild(std::unique_ptr<View> child);
    // Removes this view from its parent and hands it over; nullptr when it has no parent.
    std::unique_ptr<View> Detach();
    // Hides the view at once and deletes it at the end of the current event or frame, so a view may
    // destroy itself (or its parent) from inside its own handlers.
    void Destroy();
    bool IsDestroyed() const { return _destroyPending; }
    // Deletes the descendants that asked for it; cheap when none did (the canvas and event system call it).
    void FlushDestroyed();

    View* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<View>>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // The topmost ancestor (this view when it has no parent).
    View& Root();
    const View& Root() const;
    bool IsAncestorOf(const View& view) const;
    ViewRef Ref() const { return ViewRef(_self); }

    void SetActive(bool active);
    bool IsActiveSelf() const { return _active; }
    bool IsActiveInHierarchy() const;

    // Canvas rect after layout: parents' and own scale applied, rotation ignored.
    Rect WorldRect() const;
    // Unscaled size of the rect, canvas units.
    Core::Vector2 Size() const;
    // Product of LocalScale down the tree.
    Core::Vector2 WorldScale() const;
    // Canvas point of the pivot.
    Core::Vector2 WorldPivot() const;

    // Canvas-group behaviour: Alpha multiplies, the flags are and-ed down the tree.
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool RaycastTarget = false; // pointer hits stop at this view
    bool ClipChildren = false; // children are drawn and hit only inside this view's rect
    float AlphaInHierarchy() const;
    bool IsInteractableInHierarchy() const;
    bool BlocksRaycastsInHierarchy() const;

    // Handlers return true when handled; unhandled events bubble to the parent.
    virtual bool OnPointerDown(const PointerEventData&) { return false; }
    virtual bool OnPointerUp(const PointerEventData&) { return false; }
    virtual bool OnPointerClick(const PointerEventData&) { return false; }
    virtual bool OnBeginDrag(const PointerEventData&) { return false; }
    virtual bool OnDrag(const PointerEventData&) { return false; }
    virtual bool OnEndDrag(const PointerEventData&) { return false; }
    virtual bool OnScroll(Core::Vector2 /*position*/, float /*delta*/) { return false; }
    // Every frame while active in hierarchy.
    virtual void Update(double /*deltaSeconds*/) { }
    // Own visuals only; children are drawn after, in order.
    virtual void Draw(UiRenderer&) const { }

    // Something visible changed: the next frame redraws.
    void MarkDirty();

    // Draw-only scale about the pivot on top of LocalScale (a pressed button): layout and raycasts
    // keep the unscaled rect so a press near the edge still releases over the view.
    Core::Vector2 DrawScale() const { return _drawScale; }

protected:
    void SetDrawScale(Core::Vector2 scale);
    // Compares the view's public visual fields with those seen at the previous call; true when they
    // differ. Views with visual fields of their own extend it (and call the base).
    virtual bool PollVisualChange();
    // The rect of a view without a parent (the canvas overrides it).
    virtual Rect RootRect() const { return {}; }

private:
    friend class Canvas;
    struct Layout {
        RectTransform Transform;
        Rect ParentLocal; // the parent's rect in its own unscaled space
        Core::Vector2 ParentOrigin, ParentScale { 1, 1 };
        bool Valid = false;
        // Results: this view's rect in its own unscaled space and the map from it to the canvas.
        Rect Local;
        Core::Vector2 Origin, Scale { 1, 1 };
    };
    struct Snapshot {
        RectTransform Transform;
        float Alpha = 1;
        bool Interactable = true, BlocksRaycasts = true, RaycastTarget = false, ClipChildren = false;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    const Layout& Resolve() const;
    // Update, change polling and deferred deletion of one subtree; true when anything visible changed.
    bool UpdateSubtree(double deltaSeconds);
    void CollectDestroyed(std::vector<std::unique_ptr<View>>& doomed);

    std::string _name;
    View* _parent = nullptr;
    std::vector<std::unique_ptr<View>> _children;
    std::shared_ptr<View*> _self;
    bool _active = true;
    bool _destroyPending = false;
    bool _dirty = true; // set by MarkDirty on the root
    bool _childDestroyed = false; // some child awaits deletion
    Core::Vector2 _drawScale { 1, 1 };
    Snapshot _seen;
    mutable Layout _layout;
};

} // namespace Platform::Ui
