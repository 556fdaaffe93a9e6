#pragma once

#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "shell/ui/theme/Theme.h"

#include <string>
#include <vector>

namespace Game::Src::UI::Windows::Menu::Settings::CellViews {

// The rows of the settings list. Every row is one touch target of at least RowHeight, with an
// icon at its start and a translated title.
inline constexpr float RowHeight = 52;
inline constexpr float SectionHeaderHeight = 40;

struct RowLook {
    const Theme& Look;
    const Platform::Text::Localization& Localization;
};

// A section's title above its card of rows.
Platform::Ui::Label& AddSectionHeader(Platform::Ui::View& parent, const RowLook& look, const std::string& term);

// A white rounded card that holds rows stacked from its top.
Platform::Ui::Image& AddCard(Platform::Ui::View& parent, const RowLook& look);

// A row with an on/off switch at its end; a tap anywhere on the row flips it.
class SwitchRow final : public Platform::Ui::Toggle {
public:
    SwitchRow(const RowLook& look, const std::string& icon, const std::string& term);
    Platform::Ui::Label& Title() { return _title; }

private:
    void ShowState(bool on);
    const Theme& _look;
    Platform::Ui::Label& _title;
    Platform::Ui::Image& _track;
    Platform::Ui::Image& _knob;
    Platform::Rx::Subscription _changed;
};

// A row that acts when tapped, with a chevron (or an outward arrow for web pages) at its end.
class ButtonRow final : public Platform::Ui::Button {
public:
    enum class Trailing { Chevron, External };
    ButtonRow(const RowLook& look, const std::string& icon, const std::string& term, Trailing trailing);
    Platform::Ui::Label& Title() { return _title; }

private:
    Platform::Ui::Label& _title;
};

// A row with one pill per language; the current one is filled.
class LanguageRow final : public Platform::Ui::Image {
public:
    LanguageRow(const RowLook& look, const std::vector<std::string>& languages);
    // The pill of each language, in the order given.
    std::vector<Platform::Ui::Toggle*>& Pills() { return _pills; }
    void ShowCurrent(const std::string& language);

private:
    const Theme& _look;
    std::vector<std::string> _languages;
    std::vector<Platform::Ui::Toggle*> _pills;
};

} // namespace Game::Src::UI::Windows::Menu::Settings::CellViews
