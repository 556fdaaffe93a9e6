/*
 * Keeps the tree of views in order: parents own children, children point back, and state such as
 * activity or alpha is worked out by walking up. Destroy only marks a view and flags its
 * ancestors; FlushDestroyed later follows those flags down and deletes. Visible changes end up as
 * a dirty flag on the root, while direct edits of public fields are noticed by polling in
 * UpdateSubtree.
 */
#include "platform/ui/View.h"

#include <algorithm>

namespace Platform::Ui {

Core::Vector2 RectTransform::OffsetMin() const
{
    return { AnchoredPosition.x - SizeDelta.x * Pivot.x, AnchoredPosition.y - SizeDelta.y * Pivot.y };
}

Core::Vector2 RectTransform::OffsetMax() const
{
    return { AnchoredPosition.x + SizeDelta.x * (1 - Pivot.x), AnchoredPosition.y + SizeDelta.y * (1 - Pivot.y) };
}

void RectTransform::SetOffsetMin(Core::Vector2 value)
{
    // Moves the min corner and leaves the max corner where it is. With size 100, pivot .5 and
    // position 0 the corners are -50 and 50; a value of -30 gives offset 20, size 80 and position
    // 10, so the corners become -30 and 50.
    const Core::Vector2 offset = value - OffsetMin();
    SizeDelta = SizeDelta - offset;
    AnchoredPosition = AnchoredPosition + Core::Vector2 { offset.x * (1 - Pivot.x), offset.y * (1 - Pivot.y) };
}

void RectTransform::SetOffsetMax(Core::Vector2 value)
{
    const Core::Vector2 offset = value - OffsetMax();
    SizeDelta = SizeDelta + offset;
    AnchoredPosition = AnchoredPosition + Core::Vector2 { offset.x * Pivot.x, offset.y * Pivot.y };
}

void RectTransform::Stretch()
{
    AnchorMin = { 0, 0 };
    AnchorMax = { 1, 1 };
    // Each setter leaves the opposite corner alone, so after both calls SizeDelta and
    // AnchoredPosition are zero whatever they were before.
    SetOffsetMin({ 0, 0 });
    SetOffsetMax({ 0, 0 });
}

View::View(std::string name)
    : _name(std::move(name))
    , _self(std::make_shared<View*>(this))
{
}

View::~View()
{
    *_self = nullptr;
    // Children are taken out first, so one that reaches for its parent while dying finds none.
    std::vector<std::unique_ptr<View>> children = std::move(_children);
    _children.clear();
    for (auto& child : children)
        child->_parent = nullptr;
    while (!children.empty())
        children.pop_back();
}

View& View::AddChild(std::unique_ptr<View> child)
{
    if (child->_parent)
        child = child->Detach();
    child->_parent = this;
    _children.push_back(std::move(child));
    // Destroy flagged only the ancestors the child had then, so the new ones are flagged here, or
    // FlushDestroyed would not reach it.
    if (_children.back()->_destroyPending)
        for (View* v = this; v; v = v->_parent)
            v->_childDestroyed = true;
    MarkDirty();
    return *_children.back();
}

std::unique_ptr<View> View::Detach()
{
    if (!_parent)
        return nullptr;
    View* parent = _parent;
    auto it = std::find_if(parent->_children.begin(), parent->_children.end(),
        [this](const std::unique_ptr<View>& c) { return c.get() == this; });
    // Ownership leaves the vector before the erase, which would otherwise delete this view.
    std::unique_ptr<View> self = std::move(*it);
    parent->_children.erase(it);
    // Marked through the old parent, since this view is about to become its own root.
    parent->MarkDirty();
    _parent = nullptr;
    return self;
}

void View::Destroy()
{
    if (_destroyPending)
        return;
    _destroyPending = true;
    // The whole chain is flagged because CollectDestroyed turns back at the first view without the
    // flag.
    for (View* v = _parent; v; v = v->_parent)
        v->_childDestroyed = true;
    MarkDirty();
}

void View::FlushDestroyed()
{
    // Deleting may run destructors that change the tree or destroy more views: the doomed are all taken
    // out first and deleted after the walk, and the walk repeats while new ones appear.
    while (_childDestroyed) {
        std::vector<std::unique_ptr<View>> doomed;
        CollectDestroyed(doomed);
        if (!doomed.empty())
            MarkDirty();
        // Destructors run here, after this pass has cleared its flags, so a Destroy call made by
        // one of them raises the flag again and brings another pass.
        doomed.clear();
    }
}

void View::CollectDestroyed(std::vector<std::unique_ptr<View>>& doomed)
{
    if (!_childDestroyed)
        return;
    _childDestroyed = false;
    for (std::size_t i = 0; i < _children.size();) {
        // A doomed view takes its own descendants along, so they are not searched. The index stays
        // put after an erase because the next sibling slides into the same slot.
        if (_children[i]->_destroyPending) {
            _children[i]->_parent = nullptr;
            doomed.push_back(std::move(_children[i]));
            _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            _children[i]->CollectDestroyed(doomed);
            ++i;
        }
    }
}

int View::SiblingIndex() const
{
    if (!_parent)
        return 0;
    const auto& siblings = _parent->_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void View::SetSiblingIndex(int index)
{
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    const int from = SiblingIndex();
    // This view is itself among the siblings, so the upper bound is at least 0.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to)
        return;
    // Rotation shifts only the views between the two places: in A B C D, moving A to 2 gives B C A
    // D, and moving D to 1 gives A D B C.
    if (from < to)
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
    else
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
    _parent->MarkDirty();
}

void View::SetAsLastSibling()
{
    if (_parent)
        SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}

View& View::Root()
{
    View* v = this;
    while (v->_parent)
        v = v->_parent;
    return *v;
}

const View& View::Root() const
{
    const View* v = this;
    while (v->_parent)
        v = v->_parent;
    return *v;
}

bool View::IsAncestorOf(const View& view) const
{
    // Starts at the parent, so a view is not its own ancestor.
    for (const View* v = view._parent; v; v = v->_parent)
        if (v == this)
            return true;
    return false;
}

void View::SetActive(bool active)
{
    if (_active == active)
        return;
    _active = active;
    MarkDirty();
}

bool View::IsActiveInHierarchy() const
{
    for (const View* v = this; v; v = v->_parent)
        if (!v->_active || v->_destroyPending)
            return false;
    return true;
}

float View::AlphaInHierarchy() const
{
    float alpha = 1;
    for (const View* v = this; v; v = v->_parent)
        alpha *= v->Alpha;
    return alpha;
}

bool View::IsInteractableInHierarchy() const
{
    for (const View* v = this; v; v = v->_parent)
        if (!v->Interactable)
            return false;
    return true;
}

bool View::BlocksRaycastsInHierarchy() const
{
    for (const View* v = this; v; v = v->_parent)
        if (!v->BlocksRaycasts)
            return false;
    return true;
}

void View::MarkDirty()
{
    Root()._dirty = true;
}

void View::SetDrawScale(Core::Vector2 scale)
{
    if (_drawScale == scale)
        return;
    _drawScale = scale;
    MarkDirty();
}

bool View::PollVisualChange()
{
    const Snapshot now { Transform, Alpha, Interactable, BlocksRaycasts, RaycastTarget, ClipChildren };
    if (now == _seen)
        return false;
    _seen = now;
    return true;
}

bool View::UpdateSubtree(double deltaSeconds)
{
    const ViewRef self = Ref();
    Update(deltaSeconds);
    // Update may have deleted this view, so the weak reference is tested before any member is
    // read. A view gone, hidden or doomed counts as a change, and its children are skipped.
    if (!self || !_active || _destroyPending)
        return true;
    bool changed = PollVisualChange();
    // Index loop: children may be added while walking.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        View& child = *_children[i];
        // The call stands left of the ||, so a change already found does not keep later siblings
        // from updating.
        if (child._active && !child._destroyPending)
            changed = child.UpdateSubtree(deltaSeconds) || changed;
    }
    return changed;
}

} // namespace Platform::Ui
