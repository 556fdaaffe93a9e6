/*
 * Turns canvas-unit quads into pixel vertices and records them for the device. Begin resets the
 * alpha, clip and transform stacks to one neutral entry each, the Push and Pop calls change their
 * tops, and DrawQuad applies the tops in effect at that moment. Nothing reaches the device until
 * End executes the list. Begin has to come before pushing a clip or scale and before drawing,
 * since these read the top of a stack without checking that it exists.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/core/Log.h"
#include "platform/ui/MaterialPool.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {
namespace {

constexpr const char* LogPrefix = "UiRenderer - ";
constexpr float DegreesToRadians = 3.14159265358979f / 180.f;

Gfx::TexturePtr SolidTexture(Core::Color32 color, const char* name)
{
    auto texture = Gfx::Texture::Create(1, 1, Gfx::TextureFormat::RGBA8);
    texture->Fill(color);
    texture->Name = name;
    return texture;
}

// Rects that do not meet give a size of 0, not a negative one: x 0 to 10 against 20 to 25 gives
// max(0, 10 - 20) = 0. DrawQuad relies on this to skip fully clipped quads.
Gfx::PixelRect Intersect(const Gfx::PixelRect& a, const Gfx::PixelRect& b)
{
    const int x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
    const int x1 = std::min(a.X + a.Width, b.X + b.Width), y1 = std::min(a.Y + a.Height, b.Y + b.Height);
    return { x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0) };
}

} // namespace

UiRenderer::UiRenderer(Gfx::GraphicsDevice& device, Text::FontLibrary& fonts, const std::filesystem::path& shaderFolder)
    : _device(device)
    , _fonts(fonts)
    , _shaderFolder(shaderFolder)
    , _white(SolidTexture({ 255, 255, 255, 255 }, "UiWhite"))
{
    // If loading fails, `_material` stays null and DrawQuad drops quads that bring no material of
    // their own; the others are still drawn.
    auto shader = Gfx::ShaderProgram::Load(shaderFolder / "ui" / "ui");
    if (shader) {
        _material = std::make_shared<Gfx::Material>(*shader);
        _material->Name = "UI";
        _material->SetBlend(Gfx::BlendMode::Alpha);
    } else {
        Core::Log::Error(
            std::string(LogPrefix) + "cannot load the UI shader, the UI is not drawn: " + shader.GetError().Message);
    }
    _pressWaveMaterials = std::make_shared<MaterialPool>(CreateMaterial("press_wave"));
    _alphas.reserve(32);
    _clips.reserve(16);
    _transforms.reserve(16);
}

UiRenderer::~UiRenderer() = default;

std::shared_ptr<Gfx::Material> UiRenderer::CreateMaterial(const std::string& fragmentName) const
{
    // The fragment shader is paired with the shared vertex stage, so the material reads the same
    // vertices that DrawQuad fills. Each call makes a new material.
    auto shader
        = Gfx::ShaderProgram::Load(_shaderFolder / "ui" / "ui.vert", _shaderFolder / "ui" / (fragmentName + ".frag"));
    if (!shader) {
        Core::Log::Error(std::string(LogPrefix) + "cannot load the UI shader \"" + fragmentName
            + "\": " + shader.GetError().Message);
        return nullptr;
    }
    auto material = std::make_shared<Gfx::Material>(*shader);
    material->Name = fragmentName;
    material->SetBlend(Gfx::BlendMode::Alpha);
    return material;
}

void UiRenderer::Begin(float scaleFactor)
{
    _scale = scaleFactor;
    // These base entries are never popped, so an unmatched Pop changes nothing and the tops stay
    // readable for the whole frame.
    _alphas.assign(1, 1.f);
    _clips.assign(1, ClipState {});
    _transforms.assign(1, Affine {});
    _list.Clear();
}

void UiRenderer::End()
{
    _lastDrawCalls = _device.Execute(_list);
    // Drop the references to this frame's textures.
    _list.Clear();
}

void UiRenderer::PushAlpha(float alpha)
{
    // The product is stored, so DrawQuad needs only the top: 0.5 inside 0.5 gives 0.25.
    _alphas.push_back(_alphas.empty() ? alpha : _alphas.back() * alpha);
}

void UiRenderer::PopAlpha()
{
    if (_alphas.size() > 1)
        _alphas.pop_back();
}

void UiRenderer::PushClip(const Rect& canvasRect)
{
    const Affine& t = _transforms.back();
    // The transform in effect is applied here once; a later PushScale does not move this clip. Min
    // and max below put the corners in order again when a negative scale has swapped them.
    const Core::Vector2 a = t.Apply(canvasRect.Min()) * _scale, b = t.Apply(canvasRect.Max()) * _scale;
    // Rounding goes outward so that partly covered pixels stay visible: at 1.5 pixels per unit, 1
    // to 4 becomes 1.5 to 6 and the clip spans pixels 1 to 6.
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))),
              y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))),
              y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    ClipState clip { true, { x0, y0, x1 - x0, y1 - y0 } };
    // A nested clip can only shrink the area, never reach outside its parent.
    if (_clips.back().Enabled)
        clip.Pixels = Intersect(clip.Pixels, _clips.back().Pixels);
    _clips.push_back(clip);
}

void UiRenderer::PopClip()
{
    if (_clips.size() <= 1)
        return;
    _clips.pop_back();
}

void UiRenderer::PushScale(Core::Vector2 pivot, Core::Vector2 scale)
{
    // p -> pivot + (p - pivot) * scale, then the transform already in effect.
    const Affine& outer = _transforms.back();
    // The offset keeps the pivot in place: with pivot 100 and scale 0.5 it is 50, so 100 maps to
    // 50 + 50 = 100 and 120 maps to 110.
    Affine inner { { pivot.x * (1 - scale.x), pivot.y * (1 - scale.y) }, scale };
    // Both steps are folded into one offset and scale: the inner offset passes through the outer
    // transform and the scales multiply, so a point is first scaled about this pivot and then
    // moved by the outer transform.
    _transforms.push_back({ outer.Apply(inner.Offset), { outer.Scale.x * scale.x, outer.Scale.y * scale.y } });
}

void UiRenderer::PopScale()
{
    if (_transforms.size() > 1)
        _transforms.pop_back();
}

void UiRenderer::DrawQuad(const UiQuad& quad)
{
    // Besides saving work, this keeps a zero width or height out of the uv divisions below.
    if (quad.Area.Width <= 0 || quad.Area.Height <= 0 || _alphas.back() <= 0)
        return;
    if (_clips.back().Enabled && (_clips.back().Pixels.Width == 0 || _clips.back().Pixels.Height == 0))
        return;
    Gfx::Material* material = quad.Material ? quad.Material : _material.get();
    if (!material)
        return;
    const Gfx::TexturePtr& texture = quad.Texture ? quad.Texture : _white;
    // A custom material keeps its own main texture unless the quad names one.
    static const Gfx::TexturePtr KeepOwn;
    const Gfx::TexturePtr& mainTexture = quad.Material && texture == _white ? KeepOwn : texture;
    const Affine& t = _transforms.back();
    const Core::Vector2 pixelScale = t.Scale * _scale;
    // Radius and outline are single numbers, so under an uneven scale both follow the smaller
    // axis.
    const float unit = std::min(std::abs(pixelScale.x), std::abs(pixelScale.y));
    const float outline = std::max(quad.OutlineWidth, 0.f);
    const Core::Vector2 half { quad.Area.Width * 0.5f, quad.Area.Height * 0.5f };
    const Core::Vector2 centre = quad.Area.Min() + half;
    const Core::Vector2 extent = half + Core::Vector2 { outline, outline };
    // The outline band lies outside the area: widen the quad and its uv alike.
    const float du = (quad.Uv.U1 - quad.Uv.U0) * outline / quad.Area.Width;
    // With an area 100 high, an outline of 5 and V from 0 to 1, dv is 0.05 and V runs from -0.05
    // to 1.05, so the texture keeps its place inside the area.
    const float dv = (quad.Uv.V1 - quad.Uv.V0) * outline / quad.Area.Height;
    const float c = std::cos(quad.Rotation * DegreesToRadians), s = std::sin(quad.Rotation * DegreesToRadians);
    const float alpha = _alphas.back();
    const struct {
        float X, Y, U, V;
    } corners[] = { { -1, -1, quad.Uv.U0 - du, quad.Uv.V0 - dv }, { 1, -1, quad.Uv.U1 + du, quad.Uv.V0 - dv },
        { 1, 1, quad.Uv.U1 + du, quad.Uv.V1 + dv }, { -1, 1, quad.Uv.U0 - du, quad.Uv.V1 + dv } };
    Gfx::QuadCorners vertices;
    for (int i = 0; i < 4; ++i) {
        const Core::Vector2 local { corners[i].X * extent.x, corners[i].Y * extent.y };
        Core::Vector2 p = centre + local;
        // Rotation comes before the stacked transform and the pixel scale, so the pivot is in the
        // same canvas units as the area.
        if (quad.Rotation != 0) {
            const Core::Vector2 d = p - quad.Pivot;
            p = quad.Pivot + Core::Vector2 { d.x * c - d.y * s, d.x * s + d.y * c };
        }
        // Params: pixels from the centre (unrotated) and half size; Shape: radius, outline width, mode.
        Gfx::Vertex& v = vertices[static_cast<std::size_t>(i)];
        v.Position = t.Apply(p) * _scale;
        v.Uv = { corners[i].U, corners[i].V };
        v.Color = quad.Colors[static_cast<std::size_t>(i)];
        // Only the vertex's copy of the colour fades; the outline colour gets the same factor
        // below so that both fade together.
        v.Color.a *= alpha;
        // Absolute values, because a mirroring scale flips the position but a size must stay
        // positive. The half size leaves out the outline, while `local` includes it, so the
        // outline band has coordinates beyond the half size.
        const Core::Vector2 halfSize { half.x * std::abs(pixelScale.x), half.y * std::abs(pixelScale.y) };
        v.Params = { local.x * std::abs(pixelScale.x), local.y * std::abs(pixelScale.y), halfSize.x, halfSize.y };
        // The radius is capped at half the shorter side: a quad of 100 by 10 pixels gets at most
        // 5, which rounds its ends fully.
        v.Shape = { std::min(quad.CornerRadius * unit, std::min(halfSize.x, halfSize.y)), outline * unit,
            quad.Mode == UiQuad::Sampling::Alpha ? 1.f : 0.f, 0.f };
        v.SecondColor = quad.OutlineColor;
        v.SecondColor.a *= alpha;
    }
    const ClipState& clip = _clips.back();
    // The clip is passed along with each quad, so popping it later does not affect quads already
    // recorded.
    _list.Add(vertices, *material, mainTexture, clip.Enabled ? std::optional(clip.Pixels) : std::nullopt);
}

} // namespace Platform::Ui
