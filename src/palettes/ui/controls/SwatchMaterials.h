#pragma once

#include "platform/gfx/Material.h"

#include <filesystem>
#include <memory>

namespace Game::Src::Palettes::UI {

// The two swatch shaders as device materials: one shared solid material, and gradient copies made
// per swatch (each holds its own second colour). Without the shaders every swatch draws as a plain
// rounded image.
class SwatchMaterials {
public:
    // Reads "ui.vert" with "swatch_solid.frag" and "swatch_gradient.frag" from the UI shader folder.
    static SwatchMaterials Load(const std::filesystem::path& uiShaderFolder);

    const std::shared_ptr<Platform::Gfx::Material>& Solid() const { return _solid; }
    // A new gradient material; null without the shader.
    std::shared_ptr<Platform::Gfx::Material> NewGradient() const;

    static constexpr const char* SecondaryColorProperty = "_SecondaryColor";
    static constexpr const char* AnimatedProperty = "_Animated";
    static constexpr const char* TimeProperty = "_Time";

private:
    std::shared_ptr<Platform::Gfx::Material> _solid;
    std::shared_ptr<Platform::Gfx::ShaderProgram> _gradientShader;
};

} // namespace Game::Src::Palettes::UI
