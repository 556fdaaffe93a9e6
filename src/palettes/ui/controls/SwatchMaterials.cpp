/*
 * Builds the swatch materials from one shared vertex shader and two fragment shaders. Load tries
 * each shader separately, so one that fails is logged and leaves just its own member null.
 * NewGradient later wraps the kept gradient shader in a fresh material at each call.
 */
#include "palettes/ui/controls/SwatchMaterials.h"

#include "platform/core/Log.h"
#include "platform/gfx/ShaderProgram.h"

namespace Game::Src::Palettes::UI {

namespace {

std::shared_ptr<Platform::Gfx::ShaderProgram> LoadShader(const std::filesystem::path& folder, const char* fragment)
{
    auto shader = Platform::Gfx::ShaderProgram::Load(folder / "ui.vert", folder / fragment);
    if (!shader) {
        Platform::Core::Log::Error(
            std::string("Coloring controls - swatch shader ") + fragment + " not loaded: " + shader.GetError().Message);
        // Null is the failure signal for both callers: the solid material is then not created, and
        // NewGradient returns null.
        return nullptr;
    }
    return *shader;
}

} // namespace

SwatchMaterials SwatchMaterials::Load(const std::filesystem::path& uiShaderFolder)
{
    SwatchMaterials materials;
    if (auto solid = LoadShader(uiShaderFolder, "swatch_solid.frag")) {
        materials._solid = std::make_shared<Platform::Gfx::Material>(solid);
        materials._solid->Name = "SwatchSolid";
        materials._solid->SetBlend(Platform::Gfx::BlendMode::Alpha);
    }
    materials._gradientShader = LoadShader(uiShaderFolder, "swatch_gradient.frag");
    return materials;
}

std::shared_ptr<Platform::Gfx::Material> SwatchMaterials::NewGradient() const
{
    if (!_gradientShader)
        return nullptr;
    // The copies share the shader program, while the properties set on one copy stay with that
    // copy.
    auto material = std::make_shared<Platform::Gfx::Material>(_gradientShader);
    material->Name = "SwatchGradient";
    material->SetBlend(Platform::Gfx::BlendMode::Alpha);
    material->SetFloat(AnimatedProperty, 0.f);
    return material;
}

} // namespace Game::Src::Palettes::UI
