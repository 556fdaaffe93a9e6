/*
 * Runs the two single-pass processors, grey and black and white. In both, InitInternal loads a
 * fragment program into a material, and Process passes Amount to it as a uniform and blits the
 * input through it into the output. A null material marks a processor that is not ready, so
 * Process refuses before touching either target.
 */
#include "photo_import/TextureProcessorShaders.h"

#include "platform/core/Log.h"
#include "platform/gfx/ShaderProgram.h"

namespace Game::Src::UI::Windows::Menu::PhotoImport {

namespace {

std::shared_ptr<Platform::Gfx::Material> LoadMaterial(const ProcessorPrograms& programs, const char* fragment)
{
    // The vertex program is shared and lies one folder above the photo shaders: shaders/photo
    // leads to shaders/blit.vert.
    auto shader = Platform::Gfx::ShaderProgram::Load(
        programs.ShaderFolder.parent_path() / "blit.vert", programs.ShaderFolder / fragment);
    if (!shader) {
        Platform::Core::Log::Error("Photo import - " + shader.GetError().Message);
        return nullptr;
    }
    return std::make_shared<Platform::Gfx::Material>(*shader);
}

bool SameSize(const Platform::Gfx::RenderTargetPtr& input, const Platform::Gfx::RenderTargetPtr& output)
{
    if (input && output && input->Width() == output->Width() && input->Height() == output->Height())
        return true;
    Platform::Core::Log::Error("Photo import - the input and output of a processor must have one size");
    return false;
}

} // namespace

TextureProcessorGrayscale::TextureProcessorGrayscale(ProcessorPrograms programs)
    : _programs(std::move(programs))
{
    // The middle of -0.5 to 0.5, an offset that leaves the brightness alone.
    Amount = 0;
}

bool TextureProcessorGrayscale::InitInternal()
{
    _material = LoadMaterial(_programs, "grayscale.frag");
    // On false, Init stays unset and a later call loads again.
    return _material != nullptr;
}

bool TextureProcessorGrayscale::Process(
    const Platform::Gfx::RenderTargetPtr& input, const Platform::Gfx::RenderTargetPtr& output)
{
    if (!_material || !SameSize(input, output))
        return false;
    // Set on each run, so a changed Amount takes effect without another Init.
    _material->SetFloat("_AddAmount", Amount);
    output->Blit(input, _material.get());
    return true;
}

TextureProcessorBlackAndWhite::TextureProcessorBlackAndWhite(ProcessorPrograms programs)
    : _programs(std::move(programs))
{
    // The middle of the 0.2 to 0.4 range.
    Amount = 0.3f;
}

bool TextureProcessorBlackAndWhite::InitInternal()
{
    _material = LoadMaterial(_programs, "black_white.frag");
    return _material != nullptr;
}

bool TextureProcessorBlackAndWhite::Process(
    const Platform::Gfx::RenderTargetPtr& input, const Platform::Gfx::RenderTargetPtr& output)
{
    if (!_material || !SameSize(input, output))
        return false;
    _material->SetFloat("_Threshold", Amount);
    output->Blit(input, _material.get());
    return true;
}

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
