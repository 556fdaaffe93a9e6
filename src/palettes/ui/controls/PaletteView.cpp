/*
 * Lays out a fixed grid of swatch buttons once and refills it for each palette the page has to
 * show. Load hands over to the colour or texture loader by palette type, and both pair entry i
 * with button i. When the counts differ, surplus entries are left out and surplus buttons repeat
 * the last entry, with an error logged. No palette, or one without entries, clears the buttons.
 */
#include "palettes/ui/controls/PaletteView.h"

#include "platform/core/Log.h"

namespace Game::Src::Palettes::UI {

namespace Log = Platform::Core::Log;

// Needs no instance, so a page's size can be known before any page exists.
Platform::Core::Vector2 PaletteView::PageSize(const ControlsDesign& design, ControlsDesign::PageGrid grid)
{
    return { design.Swatch.Touch * static_cast<float>(grid.Columns),
        design.Swatch.Row * static_cast<float>(grid.Rows) };
}

PaletteView::PaletteView(const SwatchContext& context, ControlsDesign::PageGrid grid)
    : SnapReusableScrollListCellView("PaletteView")
{
    const auto size = PageSize(context.Design, grid);
    // The list stretches its cells over its height: the grid sits in the middle of the page.
    Transform.SizeDelta = { size.x, 0 };
    auto& gridView = AddChild<View>("SwatchGrid");
    gridView.Transform.SizeDelta = size;
    const float touch = context.Design.Swatch.Touch, row = context.Design.Swatch.Row;
    // Row by row order fixes where entries appear: with 5 columns, entry 7 sits in row 1, column
    // 2.
    for (int r = 0; r < grid.Rows; ++r)
        for (int c = 0; c < grid.Columns; ++c) {
            auto& button = gridView.AddChild<PaletteButton>(context);
            // Anchor and pivot at the top left make the position a plain offset from that corner,
            // with y negative downwards.
            button.Transform.AnchorMin = button.Transform.AnchorMax = { 0, 1 };
            button.Transform.Pivot = { 0, 1 };
            button.Transform.AnchoredPosition = { touch * static_cast<float>(c), -row * static_cast<float>(r) };
            _buttons.push_back(&button);
        }
}

void PaletteView::Load(const std::shared_ptr<Palette>& palette)
{
    _palette = palette;
    // Clearing also drops the buttons' subscriptions and their hold on the former palette.
    if (!palette) {
        for (auto* button : _buttons)
            button->Clear();
        return;
    }
    switch (palette->Type) {
    case Palette::PaletteType::Colors:
        LoadColors(palette);
        break;
    case Palette::PaletteType::Textures:
        LoadTextures(palette);
        break;
    default:
        Log::Error("Unsupported type of palette \"" + std::to_string(static_cast<int>(palette->Type)) + "\"");
        break;
    }
}

void PaletteView::LoadColors(const std::shared_ptr<Palette>& palette)
{
    const auto& entries = palette->Colors;
    const std::size_t buttons = _buttons.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With 12 entries and 10 buttons this logs once at entry 10 and stops, before the index
        // leaves the button list.
        if (i == buttons) {
            Log::Error("More colors than buttons in palette " + palette->NameLocalizationId);
            break;
        }
        // A dynamic palette's swatches are editable.
        _buttons[i]->LoadColors(entries[i], palette, palette->IsDynamic, static_cast<int>(i));
    }
    // With 8 entries and 10 buttons, buttons 8 and 9 both show entry 7, each with its own log
    // line.
    for (std::size_t j = entries.size(); j < buttons; ++j) {
        // Must precede the use of back(), which is undefined on an empty vector.
        if (entries.empty()) {
            _buttons[j]->Clear();
            continue;
        }
        Log::Error("Palette " + palette->NameLocalizationId + " has no entry for button " + std::to_string(j));
        _buttons[j]->LoadColors(entries.back(), palette, palette->IsDynamic, static_cast<int>(j));
    }
    // Logged once per load, after the loop, not for each cleared button.
    if (entries.empty())
        Log::Error("Palette " + palette->NameLocalizationId + " has no colours");
}

// Follows the same pairing and filling rules as LoadColors, but passes no editable flag: textures
// are not editable.
void PaletteView::LoadTextures(const std::shared_ptr<Palette>& palette)
{
    const auto& entries = palette->Textures;
    const std::size_t buttons = _buttons.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == buttons) {
            Log::Error("More textures than buttons in palette " + palette->NameLocalizationId);
            break;
        }
        _buttons[i]->LoadTexture(entries[i], palette, static_cast<int>(i));
    }
    for (std::size_t j = entries.size(); j < buttons; ++j) {
        if (entries.empty()) {
            _buttons[j]->Clear();
            continue;
        }
        Log::Error("Palette " + palette->NameLocalizationId + " has no texture for button " + std::to_string(j));
        // Repeating the last texture keeps the grid free of holes and of a former palette's
        // swatches.
        _buttons[j]->LoadTexture(entries.back(), palette, static_cast<int>(j));
    }
    if (entries.empty())
        Log::Error("Palette " + palette->NameLocalizationId + " has no textures");
}

} // namespace Game::Src::Palettes::UI
