#pragma once

#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/ui/ScrollView.h"
#include "screens/settings/SettingsRows.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/theme/Theme.h"
#include "variables/TypedVariables.h"

#include <functional>
#include <string>

namespace Game::Src::UI::Windows::Menu::Settings {

// The settings tab: the language, reminders, vibration and the consent to usage statistics, the
// terms and privacy pages, and "RATE NOW" while the app is not rated. Every change is stored and
// takes effect at once. Back asks whether to quit, as on the other tabs.
class SettingsWindow final : public Window {
public:
    struct Dependencies {
        const Theme& Look;
        const Platform::Text::Localization& Localization;
        // Opens the quit question.
        std::function<void()> AskToQuit;
        // Switches every text to a language (by English name) and remembers the choice.
        std::function<void(const std::string&)> ChooseLanguage;
        Brelk::Variables::BoolVariable& RemindersEnabled;
        Brelk::Variables::BoolVariable& HapticsEnabled;
        Brelk::Variables::BoolVariable& AnalyticsTrackingEnabled;
        Brelk::Variables::BoolVariable& UserHasRatedTheApp;
        // The rating action (store page, thanks).
        std::function<void()> Rate;
        std::function<void()> OpenTerms;
        std::function<void()> OpenPrivacy;
    };

    explicit SettingsWindow(Dependencies dependencies);
    ~SettingsWindow() override;

    void OnBackButton() override;
    std::string AnalyticsId() const override { return "settings"; }

    // The rows, for tests; the rate row is null while the app is rated.
    CellViews::SwitchRow& RemindersRow() { return *_reminders; }
    CellViews::SwitchRow& HapticsRow() { return *_haptics; }
    CellViews::SwitchRow& AnalyticsRow() { return *_analytics; }
    CellViews::LanguageRow& Languages() { return *_languages; }
    CellViews::ButtonRow* RateRow() { return _rate; }

private:
    void Rebuild(bool rated);
    float AddSection(float top, const std::string& term);
    float PlaceCard(Platform::Ui::Image& card, float top, int rows);
    template <class T, class... A> T& AddRow(Platform::Ui::Image& card, int index, A&&... args);
    CellViews::SwitchRow& AddSwitch(Platform::Ui::Image& card, int index, const std::string& icon,
        const std::string& term, Brelk::Variables::BoolVariable& variable);

    Dependencies _dependencies;
    CellViews::RowLook _rowLook;
    Platform::Ui::ScrollView& _scroller;
    CellViews::SwitchRow* _reminders = nullptr;
    CellViews::SwitchRow* _haptics = nullptr;
    CellViews::SwitchRow* _analytics = nullptr;
    CellViews::LanguageRow* _languages = nullptr;
    CellViews::ButtonRow* _rate = nullptr;
    Platform::Rx::DisposableBag _rows;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::Menu::Settings
