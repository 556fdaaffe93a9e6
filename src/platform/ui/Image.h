#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace Platform::Ui {

struct UiQuad;

// A coloured or textured rect: sprite with uv, nine-slice borders, rounded corners, a two-colour
// gradient, an outline, or a custom material. Field changes are noticed each frame; pixels changed
// inside the same sprite are not, so whoever changes them calls MarkDirty.
class Image : public View {
public:
    explicit Image(std::string name = "Image");

    Core::Color Color { 1, 1, 1, 1 };
    Gfx::TexturePtr Sprite; // nullptr: plain colour
    Gfx::UvRect Uv;
    float CornerRadius = 0; // canvas units
    // Sprite pixels kept unstretched at each edge (drawn one canvas unit per pixel).
    struct Border {
        float Left = 0, Right = 0, Top = 0, Bottom = 0;
        friend bool operator==(const Border&, const Border&) = default;
    };
    std::optional<Border> NineSlice;
    bool PreserveAspect = false; // fit the sprite's aspect inside the rect, centred
    // Drawn with this material instead (standard quad vertex contract; the sprite goes to _MainTex;
    // the material's own blend mode applies).
    std::shared_ptr<Gfx::Material> CustomMaterial;
    struct Gradient {
        Core::Color From, To;
        enum class Direction { Vertical, Horizontal } Dir = Direction::Vertical; // From at bottom / left
        friend bool operator==(const Gradient&, const Gradient&) = default;
    };
    std::optional<Gradient> TwoColorGradient;
    // A band of Width canvas units around the outside of the shape.
    struct OutlineEffect {
        Core::Color Color;
        float Width = 1;
        friend bool operator==(const OutlineEffect&, const OutlineEffect&) = default;
    };
    std::optional<OutlineEffect> Outline;

    void Draw(UiRenderer& renderer) const override;

protected:
    bool PollVisualChange() override;
    // The image's shape as one quad (rect, rotation, sprite, corners), for effects drawn over it.
    UiQuad ShapeQuad() const;
    // The colour drawn: Color times any state tint.
    virtual Core::Color EffectiveColor() const { return Color; }

private:
    struct Seen {
        Core::Color Color;
        Gfx::Texture* Sprite = nullptr;
        Gfx::UvRect Uv;
        float CornerRadius = 0;
        std::optional<Border> NineSlice;
        bool PreserveAspect = false;
        Gfx::Material* CustomMaterial = nullptr;
        std::optional<Gradient> TwoColorGradient;
        std::optional<OutlineEffect> Outline;
    };
    Seen _seen;
};

} // namespace Platform::Ui
