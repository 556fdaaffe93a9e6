#pragma once

#include "shell/ui/adaptation/Effects.h"
#include "shell/ui/adaptation/UIAdaptorCondition.h"

#include <memory>
#include <vector>

namespace Game::Src::UI::Adaptation {

// Applies its effects to a view, in order, when every one of its conditions holds (also when it
// has none). Conditions are shared objects; effects belong to the adaptor.
class UIAdaptor {
public:
    std::vector<UIAdaptorCondition*> Conditions;
    std::vector<std::unique_ptr<UIAdaptorEffect>> Effects;

    // When the view starts.
    void Start(Platform::Ui::View& view);
};

} // namespace Game::Src::UI::Adaptation
