#include "platform/ui/View.h"

namespace Platform::Ui {
namespace {

Core::Vector2 Mul(Core::Vector2 a, Core::Vector2 b)
{
    return { a.x * b.x, a.y * b.y };
}

} // namespace

// Layout is cached per view and recomputed only when its transform or its parent's result changed,
// so asking an unchanged tree costs a walk up the parent chain and a few comparisons.
const View::Layout& View::Resolve() const
{
    Rect parentLocal;
    Core::Vector2 parentOrigin, parentScale { 1, 1 };
    if (_parent) {
        const Layout& p = _parent->Resolve();
        parentLocal = p.Local;
        parentOrigin = p.Origin;
        parentScale = p.Scale;
    } else {
        parentLocal = RootRect();
    }
    Layout& l = _layout;
    if (l.Valid && l.Transform == Transform && l.ParentLocal == parentLocal && l.ParentOrigin == parentOrigin
        && l.ParentScale == parentScale)
        return l;
    l.Valid = true;
    l.Transform = Transform;
    l.ParentLocal = parentLocal;
    l.ParentOrigin = parentOrigin;
    l.ParentScale = parentScale;

    const Core::Vector2 parentMin = parentLocal.Min();
    const Core::Vector2 parentSize { parentLocal.Width, parentLocal.Height };
    const Core::Vector2 anchorMin = parentMin + Mul(parentSize, Transform.AnchorMin);
    const Core::Vector2 anchorMax = parentMin + Mul(parentSize, Transform.AnchorMax);
    const Core::Vector2 size = anchorMax - anchorMin + Transform.SizeDelta;
    const Core::Vector2 pivot = anchorMin + Mul(anchorMax - anchorMin, Transform.Pivot) + Transform.AnchoredPosition;
    const Core::Vector2 min = pivot - Mul(size, Transform.Pivot);
    l.Local = { min.x, min.y, size.x, size.y };
    // Own scale about the pivot, inside the parent's map to the canvas.
    const Core::Vector2 scale = Transform.LocalScale;
    l.Scale = Mul(parentScale, scale);
    l.Origin = parentOrigin + Mul(parentScale, pivot - Mul(pivot, scale));
    return l;
}

Rect View::WorldRect() const
{
    const Layout& l = Resolve();
    const Core::Vector2 min = l.Origin + Mul(l.Scale, l.Local.Min());
    return { min.x, min.y, l.Local.Width * l.Scale.x, l.Local.Height * l.Scale.y };
}

Core::Vector2 View::Size() const
{
    const Layout& l = Resolve();
    return { l.Local.Width, l.Local.Height };
}

Core::Vector2 View::WorldScale() const
{
    return Resolve().Scale;
}

Core::Vector2 View::WorldPivot() const
{
    const Layout& l = Resolve();
    const Core::Vector2 pivot = l.Local.Min() + Mul({ l.Local.Width, l.Local.Height }, Transform.Pivot);
    return l.Origin + Mul(l.Scale, pivot);
}

} // namespace Platform::Ui
