/*
 * Builds the parts of a settings list: section headers, cards, and rows with a switch, a trailing
 * icon or language pills. The rows share AddIcon and AddTitle, which lay out the icon column and
 * the title beside it, and each row then adds its own controls at the right end. The code here
 * sets looks and inner layout, while the position and size of a header, card or row are left to
 * the caller. SwitchRow repaints itself when its value changes, but LanguageRow shows a selection
 * only when ShowCurrent is called.
 */
#include "screens/settings/SettingsRows.h"

#include "platform/text/FontLibrary.h"

#include <algorithm>
#include <cctype>

namespace Game::Src::UI::Windows::Menu::Settings::CellViews {

namespace {

using Platform::Ui::Image;
using Platform::Ui::Label;
using Platform::Ui::View;

constexpr float IconColumn = 48;
constexpr float TrackWidth = 46, TrackHeight = 28, KnobInset = 3;
constexpr float PillWidth = 50, PillHeight = 32;

// Fills a column of IconColumn width at the row's left edge, over the full height. ButtonRow calls
// it a second time and moves the returned label to the right edge.
Label& AddIcon(View& row, const Theme& look, const std::string& icon)
{
    auto& glyph = row.AddChild<Label>("Icon");
    glyph.Transform.AnchorMin = { 0, 0 };
    glyph.Transform.AnchorMax = { 0, 1 };
    glyph.Transform.Pivot = { 0, .5f };
    glyph.Transform.SizeDelta = { IconColumn, 0 };
    glyph.Text = Platform::Text::IconGlyph(icon);
    glyph.Style.Font = "icons";
    glyph.Style.Size = look.Type.Icon;
    glyph.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    glyph.Color = look.Color.Primary;
    return glyph;
}

// The title between the icon and `trailing` units kept free at the row's end.
Label& AddTitle(View& row, const RowLook& look, const std::string& term, float trailing)
{
    auto& title = row.AddChild<Label>("Title");
    title.Transform.Stretch();
    title.Transform.SetOffsetMin({ IconColumn, 0 });
    title.Transform.SetOffsetMax({ -trailing, 0 });
    title.LocalizedTerm = term;
    title.Localization = &look.Localization;
    title.Style.Size = look.Look.Type.Button;
    title.Style.Wrap = Platform::Text::Overflow::Ellipsis;
    title.Color = look.Look.Color.Text;
    return title;
}

// Keeps the colour channels and drops the alpha to 0, so that the card behind a row shows through.
Platform::Core::Color Transparent(Platform::Core::Color color)
{
    color.a = 0;
    return color;
}

} // namespace

// Sets no anchors, position or size; the caller has to place the header.
Label& AddSectionHeader(View& parent, const RowLook& look, const std::string& term)
{
    auto& header = parent.AddChild<Label>("SectionHeader");
    header.LocalizedTerm = term;
    header.Localization = &look.Localization;
    header.Style.Font = "bold";
    header.Style.Size = look.Look.Type.Caption + 1;
    header.Style.VAlign = Platform::Text::VerticalAlign::Bottom;
    header.Color = look.Look.Color.MutedText;
    return header;
}

// Leaves the card unplaced and empty. Its height has to be set to suit the number of rows put into
// it.
Image& AddCard(View& parent, const RowLook& look)
{
    auto& card = parent.AddChild<Image>("Card");
    card.Color = look.Look.Color.Surface;
    card.CornerRadius = look.Look.Radius.Card;
    card.Outline = Image::OutlineEffect { look.Look.Color.Divider, 1 };
    return card;
}

// The comma expression in the _title initialiser adds the icon before the title, which makes the
// child order icon, title, track. The title keeps clear the track's width plus a Medium gap on
// both sides of it: with a Medium of 16 that is 46 + 32 = 78 units.
SwitchRow::SwitchRow(const RowLook& look, const std::string& icon, const std::string& term)
    : Toggle("SwitchRow:" + term)
    , _look(look.Look)
    , _title((AddIcon(*this, look.Look, icon), AddTitle(*this, look, term, TrackWidth + 2 * look.Look.Space.Medium)))
    , _track(AddChild<Image>("Track"))
    , _knob(_track.AddChild<Image>("Knob"))
{
    Color = Transparent(look.Look.Color.Surface);
    PressedScale = 1;
    _track.Transform.AnchorMin = _track.Transform.AnchorMax = { 1, .5f };
    _track.Transform.Pivot = { 1, .5f };
    _track.Transform.AnchoredPosition = { -look.Look.Space.Medium, 0 };
    _track.Transform.SizeDelta = { TrackWidth, TrackHeight };
    _track.CornerRadius = TrackHeight / 2;
    // 28 less an inset of 3 above and below gives a knob of 22, and half of that as its radius
    // makes it a circle.
    const float knob = TrackHeight - 2 * KnobInset;
    _knob.Transform.SizeDelta = { knob, knob };
    _knob.CornerRadius = knob / 2;
    _knob.Color = { 1, 1, 1, 1 };
    _changed = ValueChanged().Subscribe([this](const bool& on) { ShowState(on); });
    // Paints the starting state here, so that the look does not depend on ValueChanged emitting
    // when subscribed to.
    ShowState(IsOn());
}

void SwitchRow::ShowState(bool on)
{
    _track.Color = on ? _look.Color.Primary : _look.Color.Divider;
    const float x = on ? 1.f : 0.f;
    // Anchors and pivot move to the same side together, so the offset is the gap between the
    // knob's edge and the track's. In the 46 wide track the knob spans 3 to 25 when off and 21 to
    // 43 when on.
    _knob.Transform.AnchorMin = _knob.Transform.AnchorMax = _knob.Transform.Pivot = { x, .5f };
    _knob.Transform.AnchoredPosition = { on ? -KnobInset : KnobInset, 0 };
    _track.MarkDirty();
    _knob.MarkDirty();
}

ButtonRow::ButtonRow(const RowLook& look, const std::string& icon, const std::string& term, Trailing trailing)
    : Button("ButtonRow:" + term)
    , _title((AddIcon(*this, look.Look, icon), AddTitle(*this, look, term, IconColumn)))
{
    Color = Transparent(look.Look.Color.Surface);
    PressedScale = 1;
    PressedTint = { .9f, .9f, .95f, 1 };
    // The title left IconColumn units free at its end, which is the width AddIcon gives this
    // glyph. The lines below turn its anchors and pivot from the left edge to the right.
    auto& end = AddIcon(*this, look.Look, trailing == Trailing::Chevron ? "chevron_right" : "open_in_new");
    end.Transform.AnchorMin = { 1, 0 };
    end.Transform.AnchorMax = { 1, 1 };
    end.Transform.Pivot = { 1, .5f };
    end.Style.Size = look.Look.Type.Icon * .8f;
    end.Color = look.Look.Color.MutedText;
}

LanguageRow::LanguageRow(const RowLook& look, const std::vector<std::string>& languages)
    : Image("LanguageRow")
    , _look(look.Look)
    , _languages(languages)
{
    Color = Transparent(look.Look.Color.Surface);
    AddIcon(*this, look.Look, "translate");
    // Each pill takes its width and one Small gap. The title gets this total plus another Small as
    // its free space, so more languages leave it less room.
    const float pills = static_cast<float>(languages.size()) * (PillWidth + look.Look.Space.Small);
    AddTitle(*this, look, "Language", pills + look.Look.Space.Small);
    for (std::size_t i = 0; i < languages.size(); ++i) {
        auto& pill = AddChild<Platform::Ui::Toggle>("Language:" + languages[i]);
        pill.Transform.AnchorMin = pill.Transform.AnchorMax = { 1, .5f };
        pill.Transform.Pivot = { 1, .5f };
        // Pills are placed from the right edge, so the distance shrinks as i grows and the first
        // language ends up leftmost. With three languages and a Small of 8 the distances are 116,
        // 58 and 0.
        const float fromEnd = static_cast<float>(languages.size() - 1 - i) * (PillWidth + look.Look.Space.Small);
        pill.Transform.AnchoredPosition = { -look.Look.Space.Medium - fromEnd, 0 };
        pill.Transform.SizeDelta = { PillWidth, PillHeight };
        pill.CornerRadius = PillHeight / 2;
        auto& caption = pill.AddChild<Label>("Code");
        caption.Transform.Stretch();
        std::string code = look.Localization.CodeOf(languages[i]);
        // The unsigned char parameter matters: std::toupper is undefined for negative values other
        // than EOF, which a plain char may hold.
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
        // A language without a code shows the first two bytes of its name instead.
        caption.Text = code.empty() ? languages[i].substr(0, 2) : code;
        caption.Style.Font = "bold";
        caption.Style.Size = look.Look.Type.Body;
        caption.Style.HAlign = Platform::Text::HorizontalAlign::Center;
        // Pushed in the order of _languages, so one index serves both vectors; ShowCurrent depends
        // on that.
        _pills.push_back(&pill);
    }
}

void LanguageRow::ShowCurrent(const std::string& language)
{
    // Repaints all the pills and not just the new one, since the previous choice has to lose its
    // fill. A name that matches no language leaves every pill unselected.
    for (std::size_t i = 0; i < _pills.size(); ++i) {
        auto& pill = *_pills[i];
        const bool current = _languages[i] == language;
        pill.SetIsOn(current);
        pill.Color = current ? _look.Color.Primary : _look.Color.Background;
        pill.Outline = current ? std::nullopt : std::optional(Image::OutlineEffect { _look.Color.Divider, 1 });
        // Relies on the caption being the pill's first child and a Label. A child put before it
        // would make this cast wrong.
        auto& caption = static_cast<Label&>(*pill.Children().front());
        caption.Color = current ? _look.Color.OnPrimary : _look.Color.MutedText;
        pill.MarkDirty();
        caption.MarkDirty();
    }
}

} // namespace Game::Src::UI::Windows::Menu::Settings::CellViews
