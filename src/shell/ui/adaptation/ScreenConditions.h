#pragma once

#include "platform/core/Expected.h"
#include "platform/core/Screen.h"
#include "shell/ui/adaptation/UIAdaptorCondition.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Game::Src::UI::Adaptation {

// The app's configured screen conditions by name ("IsTablet", …), built from designer data.
class ScreenConditions {
public:
    // Reads <assets>/ui/adaptation.json. A broken or missing document is logged; the built-in
    // conditions are used instead so the app still adapts to tablets.
    static ScreenConditions Load(const std::filesystem::path& document, const Platform::Core::ScreenInfo& screen);
    static Platform::Core::Expected<ScreenConditions> Parse(
        const std::string& text, const Platform::Core::ScreenInfo& screen);

    // The condition of that name; an unknown name is logged and answers "does not hold".
    UIAdaptorCondition& Get(const std::string& name);
    UIAdaptorCondition& IsTablet() { return Get("IsTablet"); }

private:
    std::map<std::string, std::unique_ptr<UIAdaptorCondition>> _conditions;
};

} // namespace Game::Src::UI::Adaptation
