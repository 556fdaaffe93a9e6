#pragma once

#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "shell/ui/theme/Theme.h"

#include <string>

namespace Game::Src::ColoringBook::Filters::FinishingLayout {

// The common look of the finishing screens: an opaque ground that takes every press, a bar with a
// title and an icon button on the left, the square picture and full-width buttons.
void AddBackground(Platform::Ui::View& window, const UI::Theme& theme);
Platform::Ui::Button& AddBar(Platform::Ui::View& window, const UI::Theme& theme,
    const Platform::Text::Localization& texts, const std::string& titleTerm, const std::string& icon);
Platform::Ui::RawImage& AddPicture(Platform::Ui::View& window, const UI::Theme& theme);

enum class ButtonKind { Primary, Secondary };
Platform::Ui::Button& AddButton(Platform::Ui::View& parent, const UI::Theme& theme,
    const Platform::Text::Localization& texts, const std::string& term, const std::string& icon, ButtonKind kind);

// Places `view` with its top edge `top` canvas units below the parent's top, `height` tall and
// full width less `inset` on both sides.
void PlaceRow(Platform::Ui::View& view, float top, float height, float inset);
// Square of `side` centred across, its top edge `top` below the parent's top.
void PlaceSquare(Platform::Ui::View& view, float top, float side);

} // namespace Game::Src::ColoringBook::Filters::FinishingLayout
