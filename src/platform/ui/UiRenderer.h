#pragma once

#include "platform/core/Math.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/View.h"

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace Platform::Text {
class FontLibrary;
struct TextLayout;
} // namespace Platform::Text

namespace Platform::Ui {

class MaterialPool;

// One rect to draw, in canvas units. Colors run bottom-left, bottom-right, top-right, top-left.
struct UiQuad {
    enum class Sampling { Color, Alpha }; // Alpha: the texture's alpha is coverage (glyph atlases)
    Rect Area;
    float Rotation = 0; // degrees, counter-clockwise, about Pivot
    Core::Vector2 Pivot; // canvas point
    Gfx::TexturePtr Texture; // nullptr: white
    Gfx::UvRect Uv;
    std::array<Core::Color, 4> Colors { Core::Color { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } };
    float CornerRadius = 0; // canvas units
    float OutlineWidth = 0; // canvas units, outside Area
    Core::Color OutlineColor;
    Sampling Mode = Sampling::Color;
    Gfx::Material* Material = nullptr; // nullptr: the UI shader
};

// Batched drawing of a UI tree: quads are collected in canvas units, mapped to the target's pixels
// and recorded in a draw list that the device draws at End, in as few draw calls as texture, material
// and clip changes allow. The group alpha, clip and draw-scale stacks are pushed and popped by
// Canvas::Render around each view.
class UiRenderer {
public:
    UiRenderer(Gfx::GraphicsDevice& device, Text::FontLibrary& fonts, const std::filesystem::path& shaderFolder);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    Gfx::GraphicsDevice& Device() { return _device; }
    Text::FontLibrary& Fonts() { return _fonts; }

    // Starts a frame into the device's active target; one canvas unit is scaleFactor pixels.
    void Begin(float scaleFactor);
    void End();
    float ScaleFactor() const { return _scale; }

    void PushAlpha(float alpha);
    void PopAlpha();
    // Intersects the clip with a canvas rect.
    void PushClip(const Rect& canvasRect);
    void PopClip();
    // Scales what follows about a canvas point.
    void PushScale(Core::Vector2 pivot, Core::Vector2 scale);
    void PopScale();

    void DrawQuad(const UiQuad& quad);
    // Glyph quads laid out in box-local units (origin at the box's bottom-left), scaled by boxScale.
    void DrawGlyphs(const Text::TextLayout& layout, Rect box, Core::Color color, Core::Vector2 boxScale = { 1, 1 });

    // A material of the UI vertex stage and "ui/<fragmentName>.frag", alpha-blended, for views that
    // draw through UiQuad::Material; null (logged) when the shader cannot be read.
    std::shared_ptr<Gfx::Material> CreateMaterial(const std::string& fragmentName) const;
    // The press waves' materials; shared so a wave outliving the renderer returns nothing into a freed pool.
    const std::shared_ptr<MaterialPool>& PressWaveMaterials() const { return _pressWaveMaterials; }

    // Draw calls issued by the last End (tests and benchmarks).
    int LastDrawCalls() const { return _lastDrawCalls; }

private:
    struct Affine {
        Core::Vector2 Offset, Scale { 1, 1 };
        Core::Vector2 Apply(Core::Vector2 p) const { return { Offset.x + p.x * Scale.x, Offset.y + p.y * Scale.y }; }
    };
    struct ClipState {
        bool Enabled = false;
        Gfx::PixelRect Pixels;
    };

    Gfx::GraphicsDevice& _device;
    Text::FontLibrary& _fonts;
    std::filesystem::path _shaderFolder;
    std::shared_ptr<MaterialPool> _pressWaveMaterials;
    std::shared_ptr<Gfx::Material> _material;
    Gfx::TexturePtr _white;
    Gfx::DrawList _list;
    float _scale = 1;
    std::vector<float> _alphas;
    std::vector<ClipState> _clips;
    std::vector<Affine> _transforms;
    int _lastDrawCalls = 0;
};

} // namespace Platform::Ui
