#pragma once

#include "platform/core/Math.h"
#include "shell/ui/adaptation/UIAdaptorCondition.h"

#include <optional>

namespace Platform::Ui {
struct RectTransform;
}

namespace Game::Src::UI::Adaptation {

struct Inset {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// Layout changes of one view that apply when a condition holds (or, inverted, when it does not).
// Each change is switched on by giving it a value; they apply in the order of the fields.
class LayoutUIAdaptor {
public:
    enum class Sense { WhenHolds, WhenNotHolds };

    LayoutUIAdaptor(UIAdaptorCondition& condition, Sense sense = Sense::WhenHolds)
        : _condition(condition)
        , _invert(sense == Sense::WhenNotHolds)
    {
    }

    std::optional<Inset> InsetOffsets, InsetScales, InsetOverride;
    std::optional<Platform::Core::Vector2> SizeOffsets, SizeScales, SizeOverride;
    std::optional<Platform::Core::Vector2> PositionOffsets, PositionScales, PositionOverride;
    std::optional<Platform::Core::Vector3> Scales;

    // When the view is created.
    void ApplyEffects(Platform::Ui::RectTransform& rect);

private:
    UIAdaptorCondition& _condition;
    bool _invert;
};

} // namespace Game::Src::UI::Adaptation
