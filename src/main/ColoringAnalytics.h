/*
 * Turns two calls from the coloring code into analytics events, each held as a member and built
 * once from the shared tracker and user images. The object passes itself to Publish as the
 * trackable, which is how the event code can ask it for the screen id.
 */
#pragma once

#include "coloring/coloring/IColoringAnalytics.h"
#include "content/analytics/IAnalyticsTrackable.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tintara::App {

// The coloring controller's analytics, published as the coloring screen's events.
class ColoringAnalytics final : public Game::Src::ColoringBook::Coloring::IColoringAnalytics,
                                private Game::Src::Analytics::IAnalyticsTrackable {
public:
    ColoringAnalytics(
        Game::Src::Analytics::AnalyticsTracker& tracker, const Game::Src::Services::UserImagesService& userImages)
        : _batchColoring("batch_coloring_multiple_segments", tracker, userImages)
        , _undoClicked("undo_clicked", tracker, userImages)
    {
    }

    void BatchColoringColoredMultipleSegments() override { _batchColoring.Publish(*this); }
    void UndoButtonClicked(int redoSteps) override
    {
        // The dictionary comes by reference from the event itself, so the count must be set before
        // Publish gets its address. Assigning by key replaces a value left from an earlier undo.
        auto& data = _undoClicked.GetReusableDictionary();
        data["redo_steps"] = static_cast<std::int64_t>(redoSteps);
        _undoClicked.Publish(*this, &data);
    }

private:
    std::string AnalyticsId() const override { return "coloring_screen"; }

    Game::Src::Analytics::AnalyticsEvent _batchColoring;
    Game::Src::Analytics::AnalyticsEvent _undoClicked;
};

} // namespace Tintara::App
