/*
 * Turns the design JSON into a ControlsDesign, starting from the built-in numbers and overwriting
 * those the document gives. Parse is the strict half: the readers throw on bad input, and Parse
 * turns the exception into an error result. Load is the forgiving half: it logs the failure and
 * returns a default design, so its caller has a value to work with in both cases.
 */
#include "palettes/ui/controls/ControlsDesign.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "variables/utils/ValueText.h"

#include <nlohmann/json.hpp>

namespace Game::Src::Palettes::UI {

namespace {

using Json = nlohmann::json;
using Model = ColoringBook::Model::SelectedColoringToolModel;

// A missing section reads as an empty object, so the readers need no special case for it. The
// empty object is static because a reference to it is returned; otherwise the reference points
// into the document and must not outlive it.
const Json& Section(const Json& document, const char* name)
{
    static const Json empty = Json::object();
    return document.contains(name) ? document.at(name) : empty;
}

// An absent key leaves the target's default in place, whereas a value of the wrong type throws.
void Read(const Json& section, const char* name, float& into)
{
    if (section.contains(name))
        into = section.at(name).get<float>();
}

// A fractional number is cut to an integer by the JSON library: 2.7 is read as 2.
void Read(const Json& section, const char* name, int& into)
{
    if (section.contains(name))
        into = section.at(name).get<int>();
}

// Text that is not a colour throws with the key's name instead of quietly keeping the default.
void Read(const Json& section, const char* name, Platform::Core::Color& into)
{
    if (!section.contains(name))
        return;
    const auto color = Brelk::Variables::Utils::ColorFromHtml(section.at(name).get<std::string>());
    if (!color)
        throw std::runtime_error(std::string("bad colour ") + name);
    into = *color;
}

void ReadSwatch(const Json& s, ControlsDesign::SwatchSizes& into)
{
    Read(s, "Touch", into.Touch);
    Read(s, "Row", into.Row);
    Read(s, "Unselected", into.Unselected);
    Read(s, "Selected", into.Selected);
    Read(s, "SelectedSmaller", into.SelectedSmaller);
    Read(s, "SelectedShadow", into.SelectedShadow);
    Read(s, "SelectedShadowSmaller", into.SelectedShadowSmaller);
    Read(s, "Dot", into.Dot);
    Read(s, "DotSmaller", into.DotSmaller);
    Read(s, "Outline", into.Outline);
    Read(s, "LongPressSeconds", into.LongPressSeconds);
}

void ReadLayout(const Json& d, ControlsDesign& into)
{
    const auto& pages = Section(d, "Pages");
    // Pairs each section name with the grid it fills, so both page sizes pass through the same
    // reading and checking.
    for (auto [name, grid] : { std::pair { "Phone", &into.PhonePage }, std::pair { "Tablet", &into.TabletPage } }) {
        const auto& page = Section(pages, name);
        Read(page, "Columns", grid->Columns);
        Read(page, "Rows", grid->Rows);
        // Checked after reading, so defaults and document values are judged together. A document
        // with only "Columns": 0 fails although Rows keeps its default of 2.
        if (grid->Columns < 1 || grid->Rows < 1)
            throw std::runtime_error("a page needs at least one button");
    }
    const auto& panel = Section(d, "Panel");
    Read(panel, "PhoneHeight", into.Panel.PhoneHeight);
    Read(panel, "TabletHeight", into.Panel.TabletHeight);
    Read(panel, "ToolbarHeight", into.Panel.ToolbarHeight);
    Read(panel, "ArrowWidth", into.Panel.ArrowWidth);
    Read(panel, "Button", into.Panel.Button);
    Read(panel, "HeadersHeight", into.Panel.HeadersHeight);
    const auto& sheets = Section(d, "Sheets");
    Read(sheets, "DragFinishedOffset", into.Sheets.DragFinishedOffset);
    Read(sheets, "CloseDistance", into.Sheets.CloseDistance);
    Read(sheets, "ToolColumnsPhone", into.Sheets.ToolColumnsPhone);
    Read(sheets, "ToolColumnsTablet", into.Sheets.ToolColumnsTablet);
    Read(sheets, "ToolCell", into.Sheets.ToolCell);
    Read(sheets, "MasterColumnsPhone", into.Sheets.MasterColumnsPhone);
    Read(sheets, "MasterColumnsTablet", into.Sheets.MasterColumnsTablet);
    Read(sheets, "MasterCell", into.Sheets.MasterCell);
}

void ReadTools(const Json& d, ControlsDesign& into)
{
    const auto& tools = Section(d, "Tools");
    for (const auto& entry : tools) {
        const auto name = entry.at("Tool").get<std::string>();
        const auto tool = Model::ToolFromName(name);
        if (!tool)
            throw std::runtime_error("unknown tool " + name);
        // Tool, Term and Icon are required, since at() throws without them; a missing Brush
        // becomes 0, which stands for none.
        into.Tools.push_back({ *tool, entry.value("Brush", 0), entry.at("Term").get<std::string>(),
            entry.at("Icon").get<std::string>() });
    }
    Read(d, "SprayBrush", into.SprayBrushId);
    const auto& icons = Section(d, "ToolButtonIcons");
    // This section is not optional like the others: if it is missing, its size is 0 instead of 8
    // and the whole document is refused. Even an empty JSON object therefore fails to parse.
    if (icons.size() != into.ToolButtonIcons.size())
        throw std::runtime_error("ToolButtonIcons needs 8 icons");
    for (std::size_t i = 0; i < icons.size(); ++i)
        into.ToolButtonIcons[i] = icons[i].get<std::string>();
    // Section returns a reference, so the object that items() walks through stays alive for the
    // whole loop.
    for (const auto& [id, path] : Section(d, "TextureIcons").items())
        into.TextureIcons[id] = path.get<std::string>();
}

} // namespace

Platform::Core::Expected<ControlsDesign> ControlsDesign::Parse(const std::string& text)
{
    try {
        const Json d = Json::parse(text);
        ControlsDesign design;
        ReadSwatch(Section(d, "Swatch"), design.Swatch);
        const auto& colors = Section(d, "Colors");
        Read(colors, "CustomOutline", design.Colors.CustomOutline);
        Read(colors, "OtherOutline", design.Colors.OtherOutline);
        Read(colors, "DotLight", design.Colors.DotLight);
        Read(colors, "DotDark", design.Colors.DotDark);
        Read(colors, "Shadow", design.Colors.Shadow);
        ReadLayout(d, design);
        ReadTools(d, design);
        return design;
    } catch (const std::exception& error) {
        // The partly filled design is dropped here. One bad colour thus discards all the
        // document's values, and no mix of old and new numbers gets out.
        return Platform::Core::Fail(Platform::Core::Error::Kind::Parse, error.what());
    }
}

ControlsDesign ControlsDesign::Load(const std::filesystem::path& document)
{
    auto text = Platform::Storage::ReadTextFile(document);
    if (!text) {
        Platform::Core::Log::Error("Coloring controls - cannot read " + document.string() + ": "
            + text.GetError().Message + "; the built-in layout is used");
        return {};
    }
    auto design = Parse(*text);
    if (!design) {
        Platform::Core::Log::Error("Coloring controls - " + document.string() + " is broken ("
            + design.GetError().Message + "); the built-in layout is used");
        return {};
    }
    return *design;
}

} // namespace Game::Src::Palettes::UI
