#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shell/ui/theme/Theme.h"

#include <string>

namespace Game::Src::Palettes::UI {

// A round button showing one icon of the icon font, in the theme's look.
class IconButton : public Platform::Ui::Button {
public:
    IconButton(const Game::Src::UI::Theme& theme, const std::string& icon, float size, std::string name);

    void SetIcon(const std::string& icon);
    // Primary: filled with the theme's primary colour; Plain: a light disc.
    enum class Look { Plain, Primary };
    void SetLook(Look look);
    Platform::Ui::Label& Icon() { return *_icon; }
    const std::string& IconName() const { return _iconName; }

private:
    const Game::Src::UI::Theme& _theme;
    Platform::Ui::Label* _icon = nullptr;
    std::string _iconName;
};

} // namespace Game::Src::Palettes::UI
