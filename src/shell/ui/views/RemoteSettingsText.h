#pragma once

#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "variables/TypedVariables.h"

#include <string>

namespace Game::Src::UI::Common {

// A label whose text comes from remote settings in English: it follows the text variable and
// shows the upper-cased translation of its default term while the remote text is empty. In any
// other language it shows the translated default term only.
class RemoteSettingsText : public Platform::Ui::View {
public:
    RemoteSettingsText(Brelk::Variables::StringVariable& textVariable, const Platform::Text::Localization& localization,
        std::string defaultLocalizableTerm);

    void Start();
    Platform::Ui::Label& Text() { return _text; }

private:
    void Show(const std::string& value);

    Platform::Ui::Label& _text;
    Brelk::Variables::StringVariable& _textVariable;
    const Platform::Text::Localization& _localization;
    std::string _defaultLocalizableTerm;
    Platform::Rx::Subscription _subscription;
};

} // namespace Game::Src::UI::Common
