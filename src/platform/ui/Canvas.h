#pragma once

#include "platform/ui/View.h"

namespace Platform::Ui {

// The root of a UI tree. Its rect is the screen in canvas units: the screen divided by a scale factor
// that blends between matching the reference width and the reference height (in log space).
class Canvas : public View {
public:
    Canvas();

    Core::Vector2 ReferenceResolution { 375, 667 };
    float MatchWidthOrHeight = 0; // 0 matches width, 1 height

    void SetScreenSize(int widthPixels, int heightPixels);
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    float ScaleFactor() const;
    // Canvas size in canvas units.
    Core::Vector2 CanvasSize() const;
    Core::Vector2 ScreenToCanvas(Core::Vector2 pixelsTopLeft) const;
    Core::Vector2 CanvasToScreen(Core::Vector2 canvas) const; // pixels, top-left origin

    // Runs Update on every active view, notices changed views and deletes destroyed ones.
    void UpdateTree(double deltaSeconds);
    // Draws the tree into the active target of the renderer's device (its viewport is the screen).
    void Render(UiRenderer& renderer);
    // True when something changed since the last Render.
    bool NeedsRedraw() const;
    // What Render does to the redraw tracking, for frames that show the tree without drawing it.
    void MarkDrawn();

    // The topmost raycast target under a canvas point, or nullptr.
    View* Raycast(Core::Vector2 canvasPoint) const;

protected:
    Rect RootRect() const override;

private:
    int _screenWidth = 375, _screenHeight = 667;
    bool _changed = true;
};

} // namespace Platform::Ui
