#pragma once

#include "platform/core/Math.h"

namespace Game::Src::Palettes::UI {

// How a swatch shows its colours: the rules every swatch of the coloring screen shares.
struct SwatchLook {
    // Relative luminance of the main colour, in double precision.
    static double Luminance(const Platform::Core::Color& color)
    {
        return 0.2126 * color.r + 0.7152 * color.g + 0.0722 * color.b;
    }
    // A near-white face gets an outline, or it would vanish on the white panel.
    static bool ShowsOutline(double luminance) { return luminance > static_cast<double>(0.98f); }
    // A light face gets the dark selection dot.
    static bool UsesDarkDot(double luminance) { return luminance > static_cast<double>(0.9f); }
    // Two colours are the same when their squared channel differences sum below 1e-10.
    static bool Same(const Platform::Core::Color& p, const Platform::Core::Color& q)
    {
        const float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
    // Gradient faces ignore alpha: a pair differing only in alpha draws solid.
    static bool IsGradient(Platform::Core::Color main, Platform::Core::Color secondary)
    {
        main.a = 1;
        secondary.a = 1;
        return !Same(main, secondary);
    }
};

} // namespace Game::Src::Palettes::UI
