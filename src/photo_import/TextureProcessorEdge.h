#pragma once

#include "photo_import/TextureProcessor.h"
#include "platform/gfx/ComputeShader.h"
#include "platform/gfx/Material.h"

#include <memory>
#include <vector>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

// Lines from a photo: luminance, a separable Gaussian blur and a Sobel pass with a threshold. On a
// device with compute and texel buffers it runs as kernels over three buffers of one 32-bit value
// per pixel, made once per pixel count; elsewhere, and for pictures larger than the device's texel
// buffers, the same steps run as fragment passes.
class TextureProcessorEdge final : public TextureProcessor {
public:
    enum class Path { Compute, Fragment };
    // ByCapability: compute where the device has it. FragmentOnly: the fallback everywhere.
    enum class PathChoice { ByCapability, FragmentOnly };

    explicit TextureProcessorEdge(ProcessorPrograms programs, PathChoice choice = PathChoice::ByCapability);
    ~TextureProcessorEdge() override;
    float MinAmount() const override { return 0.7f; }
    float MaxAmount() const override { return 1.0f; }
    bool Process(const Platform::Gfx::RenderTargetPtr& input, const Platform::Gfx::RenderTargetPtr& output) override;
    void Dispose() override;

    Path ChosenPath() const { return _path; }
    // The compute path's buffers (buffer1, buffer2, orientations) and how often they were made.
    const std::vector<Platform::Gfx::ComputeBufferPtr>& Buffers() const { return _buffers; }
    int BufferAllocations() const { return _bufferAllocations; }

protected:
    bool InitInternal() override;

private:
    bool ProcessCompute(const Platform::Gfx::RenderTargetPtr& input, const Platform::Gfx::RenderTargetPtr& output);
    bool ProcessFragment(const Platform::Gfx::RenderTargetPtr& input, const Platform::Gfx::RenderTargetPtr& output);
    bool LoadFragmentPasses();
    void EnsureBuffers(int pixels);
    bool ConvertBufferToTexture(
        const Platform::Gfx::ComputeBufferPtr& buffer, const Platform::Gfx::RenderTargetPtr& output, int w, int h);

    ProcessorPrograms _programs;
    PathChoice _choice;
    Path _path = Path::Fragment;
    Platform::Gfx::ComputeShaderPtr _blurShader, _auxiliaryShader, _cannyEdgeDetectionShader;
    std::vector<Platform::Gfx::ComputeBufferPtr> _buffers;
    Platform::Gfx::ComputeBufferPtr _buffer1, _buffer2, _orientations;
    int _bufferLength = -1;
    int _bufferAllocations = 0;
    std::shared_ptr<Platform::Gfx::Material> _passes;
    Platform::Gfx::RenderTargetPtr _passA, _passB;
};

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
