#pragma once

#include "platform/core/Expected.h"
#include "platform/core/Math.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/ShaderProgram.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

struct SDL_Window;

namespace Platform::Gfx {

class DrawList;
class QuadBatch;

// What the device tier detector and the logs need to know about the GPU and the machine.
struct DeviceFacts {
    std::string GlVersion;
    std::string Renderer;
    std::string Vendor;
    std::string ShadingLanguageVersion;
    int GlMajor = 0, GlMinor = 0;
    int CapabilityLevel = 0; // GLES 3.0 -> 35, 3.1 -> 45, 3.2 -> 50
    int MaxTextureSize = 0;
    int MaxComputeGroupsX = 0, MaxComputeGroupsY = 0;
    int MaxTexelBufferSize = 0; // texels of one texel buffer; 0 without compute or texel buffers
    int SystemMemoryMb = 0;
};

// Textures and render targets holding GPU storage, and the bytes of that storage.
struct TextureMemory {
    int Textures = 0;
    std::int64_t Bytes = 0;
};

struct DrawableSize {
    int Width = 0, Height = 0;
};

struct DeviceOptions {
    // Offscreen uses SDL's offscreen video driver (EGL, no display); everything else is the same path.
    enum class Surface { Window, Offscreen };
    std::string Title = "Tintara";
    int Width = 1080, Height = 1920;
    Surface SurfaceKind = Surface::Window;
    // Folder holding the device's own shaders ("blit.vert", "blit.frag"), normally "<assets>/shaders".
    std::filesystem::path ShaderFolder;
    // Highest: a GL ES 3.1 context (compute) when the driver has one. Gles30 treats the device as 3.0 only.
    enum class Version { Highest, Gles30 };
    Version GlesVersion = Version::Highest;
};

// The GL ES 3.0 context on an SDL window, the active draw target and the device-wide keywords.
// One device per process at a time.
class GraphicsDevice {
public:
    static Core::Expected<std::unique_ptr<GraphicsDevice>> Create(const DeviceOptions& options);
    // A small hidden device on the offscreen driver, for tests, benchmarks and tools that draw into
    // render targets of their own.
    static Core::Expected<std::unique_ptr<GraphicsDevice>> CreateOffscreen(
        std::string title, std::filesystem::path shaderFolder);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    static int CapabilityLevelFor(int glMajor, int glMinor);

    const DeviceFacts& Facts() const { return _facts; }
    int CapabilityLevel() const { return _facts.CapabilityLevel; }
    // GL ES 3.1: compute kernels, storage buffers, image load and store.
    static constexpr int ComputeCapabilityLevel = 45;
    bool SupportsCompute() const { return _facts.CapabilityLevel >= ComputeCapabilityLevel; }
    // Most work groups one dispatch may ask for along x and y (0 without compute).
    int MaxComputeGroups(int axis) const { return axis == 0 ? _facts.MaxComputeGroupsX : _facts.MaxComputeGroupsY; }
    // Most elements a compute buffer may have to be fetched or stored as a texel buffer (GL ES 3.2, or
    // 3.1 with a texel-buffer extension); 0 where kernels have no texel buffers.
    int MaxTexelBufferSize() const { return _facts.MaxTexelBufferSize; }
    int MaxTextureSize() const { return _facts.MaxTextureSize; }
    int SystemMemoryMb() const { return _facts.SystemMemoryMb; }
    DrawableSize GetDrawableSize() const;
    // Drawable pixels per window point (more than 1 on high-density displays).
    float PointScale() const;
    SDL_Window* Window() const { return _window; }
    // Desktop full screen at the desktop's resolution, or back to the window; headless does nothing.
    void ToggleFullScreen();
    void Swap();
    // Hands every queued command to the driver. Where a swap presents nothing (the offscreen driver)
    // the queue would otherwise grow frame after frame.
    void Flush();
    // Waits until the GPU has done every queued command (benchmarks and tools that time or read back).
    void Finish();
    // What the GPU holds for textures and render targets right now.
    TextureMemory TexturesInUse() const;
    // Lets the driver free textures released since its last batches: the software driver keeps a batch's
    // references until it reuses that batch's slot, and frames that wait for the GPU keep reusing one
    // slot, so a layer released after a burst of batches would stay resident. A few empty batches handed
    // over back to back release them; the bindings are left as they were. It waits for the GPU, so it
    // belongs where big layers go, not in every frame (there it made the driver keep more batches).
    // Nothing happens when no texture was deleted since the last call.
    void ReturnReleasedMemory();

    // Keywords every material draws with, on top of its own.
    void EnableGlobalKeyword(const std::string& keyword) { _globalKeywords.insert(keyword); }
    void DisableGlobalKeyword(const std::string& keyword) { _globalKeywords.erase(keyword); }
    bool IsGlobalKeywordEnabled(const std::string& keyword) const { return _globalKeywords.contains(keyword); }

    std::shared_ptr<RenderTarget> CreateRenderTarget(int width, int height);
    // nullptr makes the window's drawable the active target.
    void SetActiveTarget(RenderTarget* target);
    // The render target draws go to; nullptr for the drawable.
    RenderTarget* ActiveTarget() const { return _activeTarget; }
    // The active target's pixel rectangle (its viewport).
    PixelRect ActiveRect() const { return _activeRect; }
    // Limits draws of the active target to a pixel rectangle; nullopt draws everywhere.
    void SetScissor(std::optional<PixelRect> rect);
    void ClearActive(Core::Color color);
    // One quad over dest of the active target, sampling uv of the material's inputs.
    void Draw(Material& material, PixelRect dest, UvRect uv = {});
    // Quads in the active target's pixel space, in batches.
    void DrawQuads(Material& material, std::span<const Quad> quads);
    // Draws a recorded list into the active target, batch by batch, each with its material, main
    // texture, blend and clip; the clip is off afterwards. Returns the draw calls made.
    int Execute(const DrawList& list);
    // The plain-copy material used by blits without a material of their own.
    Material& CopyMaterial() { return *_copyMaterial; }
    const std::shared_ptr<ShaderProgram>& CopyShader() const { return _copyShader; }
    // The drawable's pixels, rows top to bottom (a screenshot).
    Image::Image ReadDrawable();

private:
    friend class RenderTarget; // reports itself as the active target
    GraphicsDevice();
    Core::Expected<void> Init(const DeviceOptions& options);
    void ReadFacts();
    void ReadComputeFacts();
    void ApplyBlend(BlendMode blend);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::uint64_t _contextId = 0;
    bool _videoStarted = false;
    DeviceFacts _facts;
    std::set<std::string> _globalKeywords;
    PixelRect _activeRect;
    RenderTarget* _activeTarget = nullptr;
    std::shared_ptr<ShaderProgram> _copyShader;
    std::unique_ptr<Material> _copyMaterial;
    std::shared_ptr<Texture> _fallbackTexture;
    std::unique_ptr<QuadBatch> _batch;
    unsigned _settleTexture = 0;
    unsigned _settleFramebuffer = 0;
};

} // namespace Platform::Gfx
