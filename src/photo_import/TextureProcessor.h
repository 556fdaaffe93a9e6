#pragma once

#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/RenderTarget.h"

#include <filesystem>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

// One way of turning a photo into a page: a strength within a fixed range and a GPU pass (or
// several) from an input target into an output target of the same size. The caller keeps Amount
// within [MinAmount, MaxAmount].
class TextureProcessor {
public:
    virtual ~TextureProcessor() = default;

    virtual float MinAmount() const = 0;
    virtual float MaxAmount() const = 0;
    float Amount = 0;

    // Runs InitInternal on the first call only; false (logged) when its programs cannot be made.
    bool Init()
    {
        if (!_initialized)
            _initialized = InitInternal();
        return _initialized;
    }
    bool IsInitialized() const { return _initialized; }
    // False (logged) when not initialised or the sizes differ.
    virtual bool Process(const Platform::Gfx::RenderTargetPtr& input, const Platform::Gfx::RenderTargetPtr& output) = 0;
    virtual void Dispose() { }

protected:
    virtual bool InitInternal() = 0;

private:
    bool _initialized = false;
};

// Where the processors' GPU programs live: "<assets>/shaders/photo".
struct ProcessorPrograms {
    Platform::Gfx::GraphicsDevice& Device;
    std::filesystem::path ShaderFolder;
};

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
