#pragma once

#include "platform/core/Math.h"
#include "platform/rx/Subject.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/Localization.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Ui {

class Label;

// A paragraph of text in which some runs are links. The words flow in lines centred in the view's
// width; a click on a link's words reports its id, a click on plain text does nothing. Runs are
// localisation terms when a Localization is set (the text lays out again when the language changes).
class LinkText : public View {
public:
    struct Run {
        std::string Text; // a term when Localization is set
        std::string LinkId; // empty: plain text
    };

    LinkText(Text::FontLibrary& fonts, std::string name = "LinkText");

    Text::TextStyle Style;
    Core::Color Color { 0, 0, 0, 1 };
    Core::Color LinkColor { 0, 0, 1, 1 };
    const Text::Localization* Localization = nullptr;

    void SetRuns(std::vector<Run> runs);
    // The id of the link under a canvas point; empty when the point is on plain text or outside.
    std::string LinkAt(Core::Vector2 canvasPoint) const;
    // The link clicked, by id.
    Rx::Observable<std::string> LinkClicked() const { return _clicked.AsObservable(); }
    // The height the laid-out lines take (canvas units).
    float TextHeight() const { return _textHeight; }

    bool OnPointerDown(const PointerEventData&) override { return true; }
    bool OnPointerClick(const PointerEventData& event) override;
    void Update(double deltaSeconds) override;

private:
    struct Word {
        std::string Text;
        std::string LinkId;
        float Width = 0;
    };
    std::vector<Word> Words() const;
    void Rebuild();

    Text::FontLibrary& _fonts;
    std::vector<Run> _runs;
    struct Piece {
        Label* View = nullptr;
        std::string LinkId;
    };
    std::vector<Piece> _pieces;
    Rx::Subject<std::string> _clicked;
    Core::Vector2 _builtSize { -1, -1 };
    std::uint64_t _builtRevision = 0;
    bool _dirty = true;
    float _textHeight = 0;
};

} // namespace Platform::Ui
