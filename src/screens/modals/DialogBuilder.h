#pragma once

#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/ui/theme/Theme.h"

#include <string>

namespace Game::Src::UI::Windows::Modals {

// Lays out the common look of the dialogs: a scrim over the whole screen that takes every press
// behind the dialog, and a rounded card in its middle holding a column of texts and buttons. The
// card is the panel the window animator slides.
class DialogBuilder {
public:
    enum class TextKind { Heading, Body, Figure };
    enum class ButtonKind { Primary, Secondary };

    DialogBuilder(Platform::Ui::View& window, const UI::Theme& theme, const Platform::Text::Localization& localization);

    Platform::Ui::Image& Card() { return _card; }

    // A line of text below the previous element; an empty term leaves the label's Text to the caller.
    Platform::Ui::Label& AddText(const std::string& term, TextKind kind, int lines = 1);
    // A full-width button with a translated caption, below the previous element.
    Platform::Ui::Button& AddButton(const std::string& term, ButtonKind kind);
    // An icon of the icons font, centred, `size` units tall.
    Platform::Ui::Label& AddIcon(const std::string& iconName, float size, Platform::Core::Color color);
    // A view of the caller's, full width, below the previous element.
    template <class T, class... A> T& AddView(float height, A&&... args)
    {
        auto& view = _card.AddChild<T>(std::forward<A>(args)...);
        PlaceInColumn(view, height);
        _lastWasButton = false;
        return view;
    }
    // An icon button in the card's top-right corner; it takes no room in the column.
    Platform::Ui::Button& AddCornerIconButton(const std::string& iconName);
    // An empty column slot `height` tall for a dialog's own views.
    Platform::Ui::View& AddContent(const std::string& name, float height);
    void AddGap(float height)
    {
        _top += height;
        _lastWasButton = false;
    }
    // Sizes the card around its column.
    void Finish();

private:
    void PlaceInColumn(Platform::Ui::View& view, float height);

    const UI::Theme& _theme;
    const Platform::Text::Localization& _localization;
    Platform::Ui::Image& _card;
    float _top;
    bool _lastWasButton = false;
};

} // namespace Game::Src::UI::Windows::Modals
