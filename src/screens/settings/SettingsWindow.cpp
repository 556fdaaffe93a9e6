/*
 * Lays out the settings as cards of fixed-height rows in a scroll view and ties the rows to stored
 * variables and to the callbacks in Dependencies. Rebuild makes the whole list, passing a running
 * top offset through AddSection and PlaceCard, and AddRow and AddSwitch then fill each card by
 * index. It runs from the subscription to UserHasRatedTheApp, so a change of that flag replaces
 * all the rows. Subscriptions to the rows live in _rows and are dropped on each rebuild, while
 * _subscriptions holds the one that lasts as long as the window.
 */
#include "screens/settings/SettingsWindow.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Game::Src::UI::Windows::Menu::Settings {

using CellViews::ButtonRow;
using CellViews::RowHeight;
using CellViews::SectionHeaderHeight;
using Platform::Rx::Unit;

// _rowLook is built from the _dependencies member, since the parameter has been moved from, and so
// must stay declared after it. The scroll view is created here, before the background and the
// title.
SettingsWindow::SettingsWindow(Dependencies dependencies)
    : Window("SettingsWindow")
    , _dependencies(std::move(dependencies))
    , _rowLook { _dependencies.Look, _dependencies.Localization }
    , _scroller(AddChild<Platform::Ui::ScrollView>(Platform::Ui::ScrollView::Axis::Vertical, "SettingsList"))
{
    DestroyOnDisable = true;
    const Theme& look = _dependencies.Look;
    Transform.Stretch();
    auto& background = AddChild<Platform::Ui::Image>("Background");
    background.Color = look.Color.Background;
    background.RaycastTarget = true;
    background.Transform.Stretch();
    // The scroll view is already a child, so the background has to be moved in front of it in the
    // child order to lie behind the list.
    background.SetAsFirstSibling();
    auto& title = AddChild<Platform::Ui::Label>("Title");
    title.Transform.AnchorMin = { 0, 1 };
    title.Transform.AnchorMax = { 1, 1 };
    title.Transform.Pivot = { .5f, 1 };
    title.Transform.SizeDelta = { -2 * look.Space.Medium, look.Space.BarHeight };
    title.LocalizedTerm = "Settings";
    title.Localization = &_dependencies.Localization;
    title.Style.Font = "bold";
    title.Style.Size = look.Type.Title + 6;
    title.Color = look.Color.Primary;
    _scroller.Transform.Stretch();
    _scroller.Transform.SetOffsetMax({ 0, -look.Space.BarHeight });
    // The rate row comes and goes with the rated flag; the list is built again each time.
    _subscriptions += _dependencies.UserHasRatedTheApp.Subscribe([this](const bool& rated) { Rebuild(rated); });
}

SettingsWindow::~SettingsWindow()
{
    // Goes first so that no change of the rated flag can run Rebuild and fill _rows again after it
    // is cleared.
    _subscriptions.Clear();
    _rows.Clear();
}

// Takes the distance from the top of the content and returns the one where the card begins. The
// header is inset / 2 shorter than the step of SectionHeaderHeight, which leaves that much space
// above the card.
float SettingsWindow::AddSection(float top, const std::string& term)
{
    auto& header = CellViews::AddSectionHeader(_scroller.Content(), _rowLook, term);
    header.Transform.AnchorMin = { 0, 1 };
    header.Transform.AnchorMax = { 1, 1 };
    header.Transform.Pivot = { .5f, 1 };
    const float inset = _dependencies.Look.Space.Medium;
    header.Transform.AnchoredPosition = { 0, -top };
    // Centred with 4 insets taken off the width, the header starts 2 insets from the edge, one
    // further in than the card.
    header.Transform.SizeDelta = { -4 * inset, SectionHeaderHeight - inset / 2 };
    return top + SectionHeaderHeight;
}

// The row count fixes the card's height and its dividers, so it must match the number of AddRow
// calls that follow, with indexes from 0 to rows - 1.
float SettingsWindow::PlaceCard(Platform::Ui::Image& card, float top, int rows)
{
    const float inset = _dependencies.Look.Space.Medium;
    card.Transform.AnchorMin = { 0, 1 };
    card.Transform.AnchorMax = { 1, 1 };
    card.Transform.Pivot = { .5f, 1 };
    card.Transform.AnchoredPosition = { 0, -top };
    card.Transform.SizeDelta = { -2 * inset, RowHeight * static_cast<float>(rows) };
    // Hairlines between the rows.
    for (int i = 1; i < rows; ++i) {
        auto& line = card.AddChild<Platform::Ui::Image>("Divider");
        line.Color = _dependencies.Look.Color.Divider;
        line.Transform.AnchorMin = { 0, 1 };
        line.Transform.AnchorMax = { 1, 1 };
        line.Transform.Pivot = { .5f, .5f };
        line.Transform.AnchoredPosition = { 24, -RowHeight * static_cast<float>(i) };
        line.Transform.SizeDelta = { -48 - inset, 1 };
    }
    return top + RowHeight * static_cast<float>(rows);
}

// Builds a row of type T with _rowLook as its first argument and the rest forwarded, then
// stretches it across the card. The index sets its place: row 2 starts 104 units below the card's
// top.
template <class T, class... A> T& SettingsWindow::AddRow(Platform::Ui::Image& card, int index, A&&... args)
{
    auto& row = card.AddChild<T>(_rowLook, std::forward<A>(args)...);
    row.Transform.AnchorMin = { 0, 1 };
    row.Transform.AnchorMax = { 1, 1 };
    row.Transform.Pivot = { .5f, 1 };
    row.Transform.AnchoredPosition = { 0, -RowHeight * static_cast<float>(index) };
    row.Transform.SizeDelta = { 0, RowHeight };
    row.CornerRadius = _dependencies.Look.Radius.Card;
    return row;
}

CellViews::SwitchRow& SettingsWindow::AddSwitch(Platform::Ui::Image& card, int index, const std::string& icon,
    const std::string& term, Brelk::Variables::BoolVariable& variable)
{
    auto& row = AddRow<CellViews::SwitchRow>(card, index, icon, term);
    // Set before subscribing, so that showing the stored value is not taken for a change by the
    // user.
    row.SetIsOn(variable.CurrentValue());
    // Captures the variable by reference, so it must outlive the subscription. The comparison
    // skips writes that would not change the value.
    _rows += row.ValueChanged().Subscribe([&variable](const bool& on) {
        if (variable.CurrentValue() != on)
            variable.SetCurrentValue(on);
    });
    return row;
}

void SettingsWindow::Rebuild(bool rated)
{
    // The old subscriptions belong to rows that are about to be destroyed, so they go first.
    _rows.Clear();
    auto& content = _scroller.Content();
    for (const auto& child : content.Children())
        child->Destroy();
    auto& d = _dependencies;
    // Carries the next free offset down the list. With a Small of 8 the first card starts at 48
    // and ends at 204, and the second runs from 244 to 400. The support section, if shown, ends at
    // 492.
    float top = d.Look.Space.Small;

    top = AddSection(top, "Settings_general");
    auto& general = CellViews::AddCard(content, _rowLook);
    top = PlaceCard(general, top, 3);
    const auto languages = d.Localization.Languages();
    _languages = &AddRow<CellViews::LanguageRow>(general, 0, languages);
    _languages->ShowCurrent(d.Localization.CurrentLanguage());
    // Pills come in the order of the names passed to the row, so the same index fits both. Each
    // handler keeps its own copy of the name, because the local vector is gone by the time of a
    // tap.
    for (std::size_t i = 0; i < languages.size(); ++i)
        _rows += _languages->Pills()[i]->OnClick().Subscribe([this, language = languages[i]](const Unit&) {
            if (_dependencies.ChooseLanguage)
                _dependencies.ChooseLanguage(language);
            // A tap flips the pill's own toggle state, so the row is set again from the language
            // actually in use. This also holds when ChooseLanguage is empty or leaves the language
            // as it was.
            _languages->ShowCurrent(_dependencies.Localization.CurrentLanguage());
        });
    _reminders = &AddSwitch(general, 1, "notifications", "Settings_reminders", d.RemindersEnabled);
    _haptics = &AddSwitch(general, 2, "vibration", "Settings_vibration", d.HapticsEnabled);

    top = AddSection(top, "Settings_privacy");
    auto& privacy = CellViews::AddCard(content, _rowLook);
    top = PlaceCard(privacy, top, 3);
    _analytics = &AddSwitch(privacy, 0, "insights", "Settings_analytics", d.AnalyticsTrackingEnabled);
    auto& terms = AddRow<ButtonRow>(privacy, 1, "description", "Terms_of_use", ButtonRow::Trailing::External);
    _rows += terms.OnClick().Subscribe([this](const Unit&) {
        if (_dependencies.OpenTerms)
            _dependencies.OpenTerms();
    });
    auto& policy = AddRow<ButtonRow>(privacy, 2, "shield", "Privacy_policy", ButtonRow::Trailing::External);
    _rows += policy.OnClick().Subscribe([this](const Unit&) {
        if (_dependencies.OpenPrivacy)
            _dependencies.OpenPrivacy();
    });

    // The previous rate row has been destroyed with the other children, so RateRow must not keep
    // pointing to it when the section is left out.
    _rate = nullptr;
    if (!rated) {
        top = AddSection(top, "Settings_support");
        auto& support = CellViews::AddCard(content, _rowLook);
        top = PlaceCard(support, top, 1);
        _rate = &AddRow<ButtonRow>(support, 0, "star", "RATE NOW", ButtonRow::Trailing::Chevron);
        _rows += _rate->OnClick().Subscribe([this](const Unit&) {
            if (_dependencies.Rate)
                _dependencies.Rate();
        });
    }
    // The content's height follows from the final offset, so the scroll range is 92 units shorter
    // without the support section: a header of 40 and one row of 52.
    content.Transform.SizeDelta.y = top + d.Look.Space.Large;
    content.MarkDirty();
}

void SettingsWindow::OnBackButton()
{
    if (_dependencies.AskToQuit)
        _dependencies.AskToQuit();
}

} // namespace Game::Src::UI::Windows::Menu::Settings
