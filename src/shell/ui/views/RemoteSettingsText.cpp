/*
 * Fills a label from a remote variable or a translated default term. Start chooses the source from
 * the current language, which is read only there, and Show writes the text.
 */
#include "shell/ui/views/RemoteSettingsText.h"

#include "shell/ui/views/TextCase.h"

namespace Game::Src::UI::Common {

RemoteSettingsText::RemoteSettingsText(Brelk::Variables::StringVariable& textVariable,
    const Platform::Text::Localization& localization, std::string defaultLocalizableTerm)
    : View("RemoteSettingsText")
    , _text(AddChild<Platform::Ui::Label>("Text"))
    , _textVariable(textVariable)
    , _localization(localization)
    , _defaultLocalizableTerm(std::move(defaultLocalizableTerm))
{
    _text.Transform.Stretch();
}

void RemoteSettingsText::Start()
{
    // Ends the earlier subscription, so a repeated Start in another language is not overwritten by
    // remote values.
    _subscription.Dispose();
    if (_localization.CurrentLanguageCode().find("en") == std::string::npos) {
        // An empty value makes Show use the default term.
        Show({});
        return;
    }
    _subscription = _textVariable.Subscribe([this](const std::string& value) { Show(value); });
}

void RemoteSettingsText::Show(const std::string& value)
{
    _text.Text = value.empty() ? ToUpperText(_localization.Translate(_defaultLocalizableTerm)) : value;
    _text.MarkDirty();
}

} // namespace Game::Src::UI::Common
