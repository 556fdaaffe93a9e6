#pragma once

#include "platform/core/Math.h"
#include "platform/gfx/Material.h"
#include "platform/ui/View.h"

#include <memory>

namespace Platform::Ui {

class MaterialPool;
class UiRenderer;
struct UiQuad;

// The press effect of a button: a wave spreading from the press point over the button's shape and
// fading after the release. While it runs it holds a material from the renderer's pool; the
// release's fade ends it and the material goes back.
class PressWave {
public:
    struct Settings {
        Core::Color Color { 0.88f, 0.88f, 0.88f, 0.15f };
        double WaveDuration = 0.5;
        double FadeDuration = 0.3;
        double ReleaseDuration = 0.4; // also the time from release to tear-down
    };

    PressWave() = default;
    ~PressWave();
    PressWave(const PressWave&) = delete;
    PressWave& operator=(const PressWave&) = delete;

    Settings Config;

    // `where` is the press point as a fraction of the shape (0..1, bottom-left origin).
    void Press(Core::Vector2 where);
    void Release();
    // Advances the effect's clock; true while it runs (the view must redraw).
    bool Update(double deltaSeconds);
    bool IsRunning() const { return _running; }
    // Draws the wave over `quad` (the shape the button drew) with a pooled material.
    void Draw(UiRenderer& renderer, const UiQuad& quad);
    // The material in use; null when idle.
    Gfx::Material* Material() const { return _material.get(); }
    void TearDown();

private:
    bool _running = false;
    bool _released = false;
    double _clock = 0;
    double _pressedAt = 0;
    double _releasedAt = 0;
    Core::Vector2 _pressPosition;
    std::shared_ptr<Gfx::Material> _material;
    std::weak_ptr<MaterialPool> _pool;
};

} // namespace Platform::Ui
