#pragma once

namespace Game::Src::ColoringBook::Coloring {

// The analytics events the coloring controller publishes; the composition root maps them to events.
class IColoringAnalytics {
public:
    virtual ~IColoringAnalytics() = default;
    // A batch fill coloured more than two segments.
    virtual void BatchColoringColoredMultipleSegments() = 0;
    // With custom data "redo_steps" = the redo stack's size after the undo.
    virtual void UndoButtonClicked(int redoSteps) = 0;
};

} // namespace Game::Src::ColoringBook::Coloring
