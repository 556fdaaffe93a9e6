/*
 * Builds the shared parts of the finishing screens as child views and offers two helpers that
 * place a view from the parent's top edge. The bar places itself at the top; the picture and the
 * buttons come back unplaced, and the caller sets their position and size. Colours, sizes and
 * radii come from the theme. Labels keep a pointer to the localization table, which must therefore
 * outlive them.
 */
#include "finishing/FinishingLayout.h"

#include "platform/text/FontLibrary.h"
#include "platform/ui/Image.h"

namespace Game::Src::ColoringBook::Filters::FinishingLayout {

using Platform::Text::HorizontalAlign;

void AddBackground(Platform::Ui::View& window, const UI::Theme& theme)
{
    auto& background = window.AddChild<Platform::Ui::Image>("Background");
    background.Color = theme.Color.Background;
    background.Transform.Stretch();
    background.RaycastTarget = true;
    // Moved to the front of the child order, so the ground stays behind the other content even
    // when it is added last.
    background.SetAsFirstSibling();
}

// Returns the icon button, so the caller can attach its click; the bar and the title stay
// reachable as views of the window.
Platform::Ui::Button& AddBar(Platform::Ui::View& window, const UI::Theme& theme,
    const Platform::Text::Localization& texts, const std::string& titleTerm, const std::string& icon)
{
    auto& bar = window.AddChild<Platform::Ui::Image>("Bar");
    bar.Color = theme.Color.Surface;
    bar.RaycastTarget = true;
    PlaceRow(bar, 0, theme.Space.BarHeight, 0);

    auto& title = bar.AddChild<Platform::Ui::Label>("Title");
    // The title spans the whole bar, button area included, so it is centred on the screen and not
    // on the space beside the button.
    title.Transform.Stretch();
    title.LocalizedTerm = titleTerm;
    title.Text = titleTerm;
    title.Localization = &texts;
    title.Style.Font = "bold";
    title.Style.Size = theme.Type.Title;
    title.Style.HAlign = HorizontalAlign::Center;
    title.Color = theme.Color.Text;

    auto& button = bar.AddChild<Platform::Ui::Button>(icon + "Button");
    const float size = theme.Space.ButtonHeight;
    // Anchor and pivot both sit at the middle of the left edge, so the button stays vertically
    // centred whatever the bar's height, with its left side Space.Small from the edge.
    button.Transform.AnchorMin = button.Transform.AnchorMax = { 0, 0.5f };
    button.Transform.Pivot = { 0, 0.5f };
    button.Transform.SizeDelta = { size, size };
    button.Transform.AnchoredPosition = { theme.Space.Small, 0 };
    button.CornerRadius = theme.Radius.Button;
    button.Color = theme.Color.Surface;
    auto& glyph = button.AddChild<Platform::Ui::Label>(icon + "Icon");
    glyph.Transform.Stretch();
    glyph.Text = Platform::Text::IconGlyph(icon);
    glyph.Style.Font = "icons";
    glyph.Style.Size = theme.Type.Icon;
    glyph.Style.HAlign = HorizontalAlign::Center;
    glyph.Style.Wrap = Platform::Text::Overflow::Overflow;
    glyph.Color = theme.Color.Text;
    return button;
}

// Returns the inner picture and not its frame. To place the whole card, a caller has to move the
// picture's parent; the picture follows because it stretches with it.
Platform::Ui::RawImage& AddPicture(Platform::Ui::View& window, const UI::Theme& theme)
{
    auto& frame = window.AddChild<Platform::Ui::Image>("PictureFrame");
    frame.Color = theme.Color.Surface;
    frame.CornerRadius = theme.Radius.Card;
    auto& picture = frame.AddChild<Platform::Ui::RawImage>("Picture");
    picture.Transform.Stretch();
    // The two offsets leave an even border of the frame visible. With a Space.Small of 8, a frame
    // of 300 holds a picture of 284.
    picture.Transform.SetOffsetMin({ theme.Space.Small, theme.Space.Small });
    picture.Transform.SetOffsetMax({ -theme.Space.Small, -theme.Space.Small });
    return picture;
}

// The term serves as view name, first text and localization key. An empty icon gives a button with
// a caption alone.
Platform::Ui::Button& AddButton(Platform::Ui::View& parent, const UI::Theme& theme,
    const Platform::Text::Localization& texts, const std::string& term, const std::string& icon, ButtonKind kind)
{
    auto& button = parent.AddChild<Platform::Ui::Button>(term + "Button");
    button.CornerRadius = theme.Radius.Button;
    const bool primary = kind == ButtonKind::Primary;
    button.Color = primary ? theme.Color.Primary : theme.Color.Surface;
    // A secondary button shares the surface colour with bar and picture frame, so the outline is
    // what sets it apart.
    if (!primary)
        button.Outline = Platform::Ui::Image::OutlineEffect { theme.Color.Primary, 2 };
    const auto textColor = primary ? theme.Color.OnPrimary : theme.Color.Primary;
    auto& caption = button.AddChild<Platform::Ui::Label>("Caption");
    // The caption fills the whole button, so an icon does not shift it from the centre.
    caption.Transform.Stretch();
    caption.LocalizedTerm = term;
    caption.Text = term;
    caption.Localization = &texts;
    caption.Style.Font = "bold";
    caption.Style.Size = theme.Type.Button;
    caption.Style.HAlign = HorizontalAlign::Center;
    caption.Style.Wrap = Platform::Text::Overflow::Overflow;
    caption.Color = textColor;
    if (!icon.empty()) {
        auto& glyph = button.AddChild<Platform::Ui::Label>("Icon");
        // Anchored along the full left edge: the height follows the button, while the width is
        // fixed by SizeDelta. With a ButtonHeight of 48 and a Space.Small of 8, the glyph's strip
        // runs from 8 to 56.
        glyph.Transform.AnchorMin = { 0, 0 };
        glyph.Transform.AnchorMax = { 0, 1 };
        glyph.Transform.Pivot = { 0, 0.5f };
        glyph.Transform.SizeDelta = { theme.Space.ButtonHeight, 0 };
        glyph.Transform.AnchoredPosition = { theme.Space.Small, 0 };
        glyph.Text = Platform::Text::IconGlyph(icon);
        glyph.Style.Font = "icons";
        glyph.Style.Size = theme.Type.Icon;
        glyph.Style.HAlign = HorizontalAlign::Center;
        glyph.Style.Wrap = Platform::Text::Overflow::Overflow;
        glyph.Color = textColor;
    }
    return button;
}

// Stretches across the parent's width, so the row follows when the parent is resized, while its
// height stays fixed.
void PlaceRow(Platform::Ui::View& view, float top, float height, float inset)
{
    view.Transform.AnchorMin = { 0, 1 };
    view.Transform.AnchorMax = { 1, 1 };
    view.Transform.Pivot = { 0.5f, 1 };
    // With stretched anchors the width is a difference from the parent's: an inset of 16 gives
    // -32, so a parent 400 wide holds a row of 368, with 16 left on both sides.
    view.Transform.SizeDelta = { -2 * inset, height };
    // The y axis points up from the top anchor, so moving down takes a negative value. A top of 60
    // and a height of 48 cover 60 to 108 below the parent's top.
    view.Transform.AnchoredPosition = { 0, -top };
    view.MarkDirty();
}

void PlaceSquare(Platform::Ui::View& view, float top, float side)
{
    // Both anchors meet at the top centre, so SizeDelta is the actual size here and not a
    // difference as in PlaceRow. A side of 300 in a parent 400 wide leaves 50 on the left and
    // right; a side wider than the parent sticks out equally on both.
    view.Transform.AnchorMin = view.Transform.AnchorMax = { 0.5f, 1 };
    view.Transform.Pivot = { 0.5f, 1 };
    view.Transform.SizeDelta = { side, side };
    view.Transform.AnchoredPosition = { 0, -top };
    view.MarkDirty();
}

} // namespace Game::Src::ColoringBook::Filters::FinishingLayout
