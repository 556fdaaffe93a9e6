/*
 * Rewrites a view's rectangle in place when its condition asks for it. Offsets and scales work on
 * the current values, so a second call would change the rectangle again; overrides set fixed
 * values.
 */
#include "shell/ui/adaptation/LayoutUIAdaptor.h"

#include "platform/ui/View.h"

namespace Game::Src::UI::Adaptation {

namespace {

using Platform::Core::Vector2;

Vector2 Times(Vector2 a, Vector2 b)
{
    return { a.x * b.x, a.y * b.y };
}

} // namespace

void LayoutUIAdaptor::ApplyEffects(Platform::Ui::RectTransform& rect)
{
    // Skips when the condition holds and the sense is inverted, or when it fails and the sense is
    // not.
    if (_condition.Validate() == _invert)
        return;
    if (InsetOffsets) {
        rect.SetOffsetMin(rect.OffsetMin() - Vector2 { InsetOffsets->Left, InsetOffsets->Bottom });
        rect.SetOffsetMax(rect.OffsetMax() - Vector2 { InsetOffsets->Right, InsetOffsets->Top });
    }
    if (InsetScales) {
        rect.SetOffsetMin(Times(rect.OffsetMin(), { InsetScales->Left, InsetScales->Bottom }));
        rect.SetOffsetMax(Times(rect.OffsetMax(), { InsetScales->Right, InsetScales->Top }));
    }
    if (SizeOffsets)
        rect.SizeDelta = rect.SizeDelta + *SizeOffsets;
    // Scaling follows the offset and includes it: width 100 with offset 20 and scale 2 becomes
    // 240, not 220.
    if (SizeScales)
        rect.SizeDelta = Times(rect.SizeDelta, *SizeScales);
    if (PositionOffsets)
        rect.AnchoredPosition = rect.AnchoredPosition + *PositionOffsets;
    if (PositionScales)
        rect.AnchoredPosition = Times(rect.AnchoredPosition, *PositionScales);
    // Replaces the scale instead of multiplying it; z is not used.
    if (Scales)
        rect.LocalScale = { Scales->x, Scales->y };
    // Overrides come after offsets and scales, so a fixed size discards what those made of it.
    if (SizeOverride)
        rect.SizeDelta = *SizeOverride;
    if (PositionOverride)
        rect.AnchoredPosition = *PositionOverride;
    if (InsetOverride) {
        rect.SetOffsetMin({ InsetOverride->Left, InsetOverride->Bottom });
        rect.SetOffsetMax({ InsetOverride->Right, InsetOverride->Top });
    }
}

} // namespace Game::Src::UI::Adaptation
