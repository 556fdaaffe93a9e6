/*
 * Checks the conditions before applying any effect, so one that fails or is null leaves the view
 * untouched.
 */
#include "shell/ui/adaptation/UIAdaptor.h"

namespace Game::Src::UI::Adaptation {

void UIAdaptor::Start(Platform::Ui::View& view)
{
    for (auto* condition : Conditions)
        if (!condition || !condition->Validate(&view))
            return;
    for (auto& effect : Effects)
        effect->Apply(view);
}

} // namespace Game::Src::UI::Adaptation
