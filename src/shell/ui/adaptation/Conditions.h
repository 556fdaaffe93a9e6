#pragma once

#include "shell/ui/adaptation/UIAdaptorCondition.h"

namespace Game::Src::UI {

// Holds when the screen's width / height (pixels) is bigger than, or at most, the ratio.
class ScreenAspectRatioCondition final : public Adaptation::UIAdaptorCondition {
public:
    ScreenAspectRatioCondition(
        const Platform::Core::ScreenInfo& screen, float aspectRatio, Adaptation::Comparison comparison)
        : _screen(screen)
        , _aspectRatio(aspectRatio)
        , _checkForBigger(comparison == Adaptation::Comparison::Bigger)
    {
    }

protected:
    bool ValidateInternal(const Platform::Ui::View* target) override;

private:
    Platform::Core::ScreenInfo _screen;
    float _aspectRatio;
    bool _checkForBigger;
};

} // namespace Game::Src::UI

namespace Game::Src::UI::Adaptation::Conditions {

// Holds when the screen's diagonal in inches is bigger than, or at most, the size.
class ScreenPhysicalSizeCondition final : public UIAdaptorCondition {
public:
    ScreenPhysicalSizeCondition(const Platform::Core::ScreenInfo& screen, float inchSize, Comparison comparison)
        : _screen(screen)
        , _inchSize(inchSize)
        , _checkForBigger(comparison == Comparison::Bigger)
    {
    }

protected:
    bool ValidateInternal(const Platform::Ui::View* target) override;

private:
    Platform::Core::ScreenInfo _screen;
    float _inchSize;
    bool _checkForBigger;
};

// A notched phone of the other mobile platform; Android and the desktop have none.
class HasNotchCondition final : public UIAdaptorCondition {
protected:
    bool ValidateInternal(const Platform::Ui::View*) override { return false; }
};

} // namespace Game::Src::UI::Adaptation::Conditions
