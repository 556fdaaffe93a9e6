#include "platform/ui/PressWave.h"

#include "platform/ui/MaterialPool.h"
#include "platform/ui/UiRenderer.h"

namespace Platform::Ui {
namespace {

// A release far in the future while the finger is down.
constexpr double HeldRelease = 100;

} // namespace

PressWave::~PressWave()
{
    TearDown();
}

void PressWave::Press(Core::Vector2 where)
{
    // A press during the release's fade restarts the wave with the material already held.
    _running = true;
    _released = false;
    _pressedAt = _clock;
    _releasedAt = _clock + HeldRelease;
    _pressPosition = where;
}

void PressWave::Release()
{
    if (!_running || _released)
        return;
    _released = true;
    _releasedAt = _clock;
}

bool PressWave::Update(double deltaSeconds)
{
    if (!_running)
        return false;
    _clock += deltaSeconds;
    if (_released && _clock - _releasedAt >= Config.ReleaseDuration) {
        TearDown();
        return true; // one more frame draws the button without the wave
    }
    return true;
}

void PressWave::Draw(UiRenderer& renderer, const UiQuad& quad)
{
    if (!_running)
        return;
    if (!_material) {
        auto pool = renderer.PressWaveMaterials();
        _material = pool->Take();
        _pool = pool;
        if (!_material)
            return;
    }
    auto& m = *_material;
    m.SetColor("_PressEffectColor", Config.Color);
    m.SetFloat("_WaveDuration", static_cast<float>(Config.WaveDuration));
    m.SetFloat("_FadeDuration", static_cast<float>(Config.FadeDuration));
    m.SetFloat("_ReleaseDuration", static_cast<float>(Config.ReleaseDuration));
    m.SetFloat("_PressedTimestamp", static_cast<float>(_pressedAt));
    m.SetFloat("_ReleasedTimestamp", static_cast<float>(_releasedAt));
    m.SetFloat("_Time", static_cast<float>(_clock));
    m.SetVector("_PressPosition", { _pressPosition.x, _pressPosition.y, 0, 0 });
    m.SetFloat("_UseSprite", quad.Texture ? 1.f : 0.f);
    UiQuad wave = quad;
    wave.Material = _material.get();
    wave.OutlineWidth = 0;
    // The wave shows on transparent buttons too: only the group's alpha fades it.
    wave.Colors = { Core::Color { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } };
    renderer.DrawQuad(wave);
}

void PressWave::TearDown()
{
    _running = false;
    _released = false;
    if (!_material)
        return;
    if (auto pool = _pool.lock())
        pool->Return(std::move(_material));
    _material.reset();
    _pool.reset();
}

} // namespace Platform::Ui
