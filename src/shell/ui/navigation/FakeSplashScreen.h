#pragma once

#include "platform/ui/Image.h"
#include "shell/ui/adaptation/UIAdaptorCondition.h"

namespace Game::Src::UI {

// The full-screen picture that covers the menu at start. It keeps the picture's aspect ratio:
// on square-ish screens the height follows the width, otherwise the width follows the height.
// The menu manager owns it and keeps it above the windows it opens while it is shown.
class FakeSplashScreen final : public Platform::Ui::Image {
public:
    enum class AspectMode { WidthControlsHeight, HeightControlsWidth };

    // aspectRatio: the picture's width over its height.
    FakeSplashScreen(Adaptation::UIAdaptorCondition& isAspectRationSquared, float aspectRatio);

    AspectMode Mode() const { return _mode; }
    void Update(double deltaSeconds) override;

private:
    void Start();
    void Fit();

    Adaptation::UIAdaptorCondition& _isAspectRationSquared;
    float _aspectRatio;
    AspectMode _mode = AspectMode::HeightControlsWidth;
    bool _started = false;
};

} // namespace Game::Src::UI
