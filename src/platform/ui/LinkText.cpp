/*
 * Lays out a paragraph by giving each word its own Label child, plus an underline Image when the
 * word belongs to a link. Setting runs only marks the layout as outdated; the next Update splits
 * the runs into words, measures them, breaks them into lines and replaces all children. The list
 * of placed words then serves to find the link under a click.
 */
#include "platform/ui/LinkText.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <sstream>

namespace Platform::Ui {

LinkText::LinkText(Text::FontLibrary& fonts, std::string name)
    : View(std::move(name))
    , _fonts(fonts)
{
    RaycastTarget = true;
    // Lines are broken here, word by word, so the text style must not wrap as well.
    Style.Wrap = Text::Overflow::Overflow;
}

void LinkText::SetRuns(std::vector<Run> runs)
{
    // The old words stay visible and clickable until the next Update.
    _runs = std::move(runs);
    _dirty = true;
}

std::vector<LinkText::Word> LinkText::Words() const
{
    std::vector<Word> words;
    for (const auto& run : _runs) {
        // Splits at any whitespace, so line breaks in the text do not start a new line. A run
        // boundary always separates words: a run holding only a full stop gets a space before it.
        std::istringstream text(Localization ? Localization->Translate(run.Text) : run.Text);
        for (std::string word; text >> word;) {
            const float width = Text::Measure(_fonts, word, Style, 1).x;
            words.push_back({ word, run.LinkId, width });
        }
    }
    return words;
}

void LinkText::Update(double)
{
    const auto size = Size();
    const auto revision = Localization ? Localization->Revision() : 0;
    // Only runs, size and language revision are watched. A new Style or colour on its own shows no
    // effect until one of these causes a rebuild.
    if (!_dirty && size.x == _builtSize.x && size.y == _builtSize.y && revision == _builtRevision)
        return;
    _dirty = false;
    _builtSize = size;
    _builtRevision = revision;
    Rebuild();
}

void LinkText::Rebuild()
{
    // Removes every child, including any added from outside. The pieces hold raw Label pointers,
    // so they are cleared along with them.
    for (const auto& child : Children())
        child->Destroy();
    _pieces.clear();
    const auto words = Words();
    const float space = Text::Measure(_fonts, "a a", Style, 1).x - Text::Measure(_fonts, "aa", Style, 1).x;
    const float lineHeight = Style.Size * Style.LineSpacing;
    const float maxWidth = std::max(1.f, Size().x);
    // Greedy lines, each centred.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::vector<float> widths;
    for (std::size_t i = 0; i < words.size();) {
        // A line takes its first word even if that is too wide, which also guarantees progress.
        // With width 100, space 5 and words of 40, 50 and 30, the first two make 95 and the third
        // would make 130, so it starts a new line.
        std::size_t end = i + 1;
        float width = words[i].Width;
        while (end < words.size() && width + space + words[end].Width <= maxWidth)
            width += space + words[end++].Width;
        lines.emplace_back(i, end);
        widths.push_back(width);
        i = end;
    }
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // Negative for a word wider than the view, which then sticks out equally on both sides.
        float x = (maxWidth - widths[line]) / 2;
        const float y = static_cast<float>(line) * lineHeight;
        for (auto i = lines[line].first; i < lines[line].second; ++i) {
            const auto& word = words[i];
            // A link's spaces belong to it, so its words join in one target.
            const bool joinNext
                = i + 1 < lines[line].second && !word.LinkId.empty() && words[i + 1].LinkId == word.LinkId;
            // The underline uses this width too, so it runs unbroken between the words of a link.
            // The last word of a link or line gets no extra space.
            const float width = word.Width + (joinNext ? space : 0);
            auto& label = AddChild<Label>("Word");
            label.Text = word.Text;
            label.Style = Style;
            label.Style.HAlign = Text::HorizontalAlign::Left;
            label.Style.Wrap = Text::Overflow::Overflow;
            label.Color = word.LinkId.empty() ? Color : LinkColor;
            label.Transform.AnchorMin = label.Transform.AnchorMax = label.Transform.Pivot = { 0, 1 };
            // Anchored at the top left with y pointing up, so lower lines need a negative y.
            label.Transform.AnchoredPosition = { x, -y };
            label.Transform.SizeDelta = { width + 1, lineHeight };
            _pieces.push_back({ &label, word.LinkId });
            if (!word.LinkId.empty()) {
                auto& underline = AddChild<Image>("Underline");
                underline.Color = LinkColor;
                underline.Transform.AnchorMin = underline.Transform.AnchorMax = underline.Transform.Pivot = { 0, 1 };
                // Placed from the middle of the line: with size 20 and line height 24 it lies 12 +
                // 11 = 23 below the line's top. Up to size 14 it is 1 thick.
                underline.Transform.AnchoredPosition = { x, -y - lineHeight * 0.5f - Style.Size * 0.55f };
                underline.Transform.SizeDelta = { width, std::max(1.f, Style.Size / 14) };
            }
            x += word.Width + space;
        }
    }
    _textHeight = static_cast<float>(lines.size()) * lineHeight;
    // Asks for a redraw only; the _dirty flag stays false, so this does not cause another rebuild.
    MarkDirty();
}

std::string LinkText::LinkAt(Core::Vector2 canvasPoint) const
{
    for (const auto& piece : _pieces)
        if (!piece.LinkId.empty() && piece.View->WorldRect().Contains(canvasPoint))
            return piece.LinkId;
    return {};
}

// Takes the click on plain text too, so it does not go on to a parent. The id is a copy, so a
// subscriber may replace the runs.
bool LinkText::OnPointerClick(const PointerEventData& event)
{
    if (auto id = LinkAt(event.Position); !id.empty())
        _clicked.OnNext(id);
    return true;
}

} // namespace Platform::Ui
