#pragma once

#include "platform/ui/View.h"

namespace Game::Src::UI {

// A transparent full-screen view that swallows taps over the first frames of the menu and then
// removes itself.
class UserInteractionBlocker final : public Platform::Ui::View {
public:
    static constexpr double BlockSeconds = 0.05;

    UserInteractionBlocker();
    void Update(double deltaSeconds) override;

private:
    double _elapsed = 0;
};

} // namespace Game::Src::UI
