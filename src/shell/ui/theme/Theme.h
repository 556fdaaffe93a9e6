#pragma once

#include "platform/core/Expected.h"
#include "platform/core/Math.h"

#include <filesystem>
#include <string>

namespace Game::Src::UI {

// The look of every screen and dialog, from <assets>/ui/theme.json. Sizes are canvas units.
struct Theme {
    struct Colors {
        Platform::Core::Color Background { 0.996f, 0.973f, 0.941f, 1 };
        Platform::Core::Color Surface { 1, 1, 1, 1 };
        Platform::Core::Color Primary { 0.420f, 0.357f, 0.855f, 1 };
        Platform::Core::Color OnPrimary { 1, 1, 1, 1 };
        Platform::Core::Color Accent { 1.0f, 0.541f, 0.396f, 1 };
        Platform::Core::Color Text { 0.173f, 0.157f, 0.239f, 1 };
        Platform::Core::Color MutedText { 0.486f, 0.467f, 0.561f, 1 };
        Platform::Core::Color Divider { 0.918f, 0.902f, 0.949f, 1 };
        Platform::Core::Color Scrim { 0.110f, 0.094f, 0.180f, 0.45f };
        Platform::Core::Color Toast { 0.173f, 0.157f, 0.239f, 0.92f };
        // The press wave on white buttons (the default light wave only shows on coloured ones).
        Platform::Core::Color PressWaveOnSurface { 0.420f, 0.357f, 0.855f, 0.16f };
    } Color;
    struct Radii {
        float Card = 16, Button = 22, Dialog = 24, Pill = 999;
    } Radius;
    struct TypeSizes {
        float Title = 22, Heading = 18, Body = 15, Caption = 12, Button = 16, Icon = 24;
    } Type;
    struct Spacing {
        float Small = 8, Medium = 16, Large = 24;
        float BarHeight = 56, ButtonHeight = 44;
    } Space;

    // A missing or broken document is logged and the built-in look is used.
    static Theme Load(const std::filesystem::path& document);
    static Platform::Core::Expected<Theme> Parse(const std::string& text);
};

} // namespace Game::Src::UI
