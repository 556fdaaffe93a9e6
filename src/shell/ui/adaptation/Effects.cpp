/*
 * Applies layout changes that need a particular kind of view, found by a dynamic cast; a view of
 * another kind is logged and left unchanged.
 */
#include "shell/ui/adaptation/Effects.h"

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RecyclingList.h"

#include <algorithm>

namespace Game::Src::UI::Adaptation::Effects {

void ListInsetsUIAdaptor::Apply(Platform::Ui::View& target)
{
    auto* list = dynamic_cast<Platform::Ui::RecyclingList*>(&target);
    if (!list) {
        Platform::Core::Log::Error("List insets adaptor on \"" + target.Name() + "\", which is not a list");
        return;
    }
    // Added to the present insets, so several effects add up, and applying one twice counts twice:
    // Top 10 on an inset of 5 gives 15, then 25.
    list->ListInsets.Left += static_cast<float>(Left);
    list->ListInsets.Right += static_cast<float>(Right);
    list->ListInsets.Top += static_cast<float>(Top);
    list->ListInsets.Bottom += static_cast<float>(Bottom);
}

void MatchWidthOrHeightUIAdaptor::Apply(Platform::Ui::View& target)
{
    auto* canvas = dynamic_cast<Platform::Ui::Canvas*>(&target);
    if (!canvas) {
        Platform::Core::Log::Error("Match width or height adaptor on \"" + target.Name() + "\", which is not a canvas");
        return;
    }
    // Values outside the range are cut: 1.5 becomes 1.
    canvas->MatchWidthOrHeight = std::clamp(_matchWidthOrHeight, 0.f, 1.f);
}

} // namespace Game::Src::UI::Adaptation::Effects
