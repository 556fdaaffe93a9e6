#pragma once

#include "platform/core/Screen.h"
#include "shell/ui/adaptation/UIAdaptorCondition.h"

namespace Platform::Ui {
class Canvas;
class EventSystem;
} // namespace Platform::Ui

namespace Game::Src::UI::Adaptation {

// The UI's reference resolution: 512 x 682 on tablets, 375 x 667 otherwise.
class UIScaleTabletAdaptor {
public:
    explicit UIScaleTabletAdaptor(UIAdaptorCondition& isTablet)
        : _isTablet(isTablet)
    {
    }
    void Apply(Platform::Ui::Canvas& canvas);

private:
    UIAdaptorCondition& _isTablet;
};

} // namespace Game::Src::UI::Adaptation

namespace Game::Src::UI {

// The drag threshold grows with the screen: a hair above 30 pixels per 1024 of width.
class EventSystemDragTresholdAdaptor {
public:
    static constexpr double WidthShare = 0.029296877;

    EventSystemDragTresholdAdaptor(Platform::Ui::EventSystem& eventSystem, const Platform::Core::ScreenInfo& screen)
        : _eventSystem(eventSystem)
        , _screen(screen)
    {
    }
    void Start();

private:
    Platform::Ui::EventSystem& _eventSystem;
    Platform::Core::ScreenInfo _screen;
};

} // namespace Game::Src::UI
