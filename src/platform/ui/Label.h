#pragma once

#include "platform/core/Math.h"
#include "platform/text/Localization.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Platform::Ui {

// A text label. Shows Text, or the translation of LocalizedTerm when a term and a Localization are
// set (following language changes). Lays the text out in its rect when drawn and keeps the layout
// until the text, style, size or pixel scale changes.
class Label : public View {
public:
    explicit Label(std::string name = "Label");

    std::string Text;
    Text::TextStyle Style;
    Core::Color Color { 0, 0, 0, 1 };
    std::string LocalizedTerm;
    const Text::Localization* Localization = nullptr;

    // What the label shows now: the translation of LocalizedTerm, or Text.
    const std::string& ShownText() const;
    // The size the shown text wants at the given pixel scale, wrapped at maxWidth when the style wraps.
    Core::Vector2 PreferredSize(
        Text::FontLibrary& fonts, float pixelScale, float maxWidth = std::numeric_limits<float>::infinity()) const;
    // The layout of the last draw (tests and auto-sizing views).
    const Text::TextLayout& LastLayout() const { return _layout; }
    // Times the text was laid out (tests check that unchanged frames reuse the layout).
    int LayoutCount() const { return _layoutCount; }

    void Draw(UiRenderer& renderer) const override;

protected:
    bool PollVisualChange() override;

private:
    struct LayoutKey {
        std::string Text;
        Text::TextStyle Style;
        Core::Vector2 Box;
        int PixelSize = 0;
        bool Valid = false;
    };
    void RefreshTranslation() const;
    bool KeyMatches(const std::string& text, Core::Vector2 box, int pixelSize) const;

    // Translation cache: refreshed when the term or the language changes.
    mutable std::string _translated;
    mutable std::string _translatedTerm;
    mutable const Text::Localization* _translatedFrom = nullptr;
    mutable std::uint64_t _translatedRevision = 0;

    mutable LayoutKey _key;
    mutable Text::TextLayout _layout;
    mutable int _layoutCount = 0;

    // Visual fields seen at the last change poll.
    std::string _seenText, _seenTerm;
    Text::TextStyle _seenStyle;
    Core::Color _seenColor { 0, 0, 0, 1 };
    const Text::Localization* _seenLocalization = nullptr;
    std::uint64_t _seenRevision = 0;
};

} // namespace Platform::Ui
