#pragma once

#include "platform/core/Expected.h"
#include "platform/core/Math.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Texture.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Platform::Gfx {

class GraphicsDevice;
class Material;

// An RGBA8 texture the GPU draws into. GL objects are made on first use and again after Release;
// a fresh target is transparent black. Drawing operations make this target the active one.
// Must not outlive its device; once the device's context is gone every operation does nothing.
class RenderTarget {
public:
    // Sizes below 1 are logged and made 1.
    static std::shared_ptr<RenderTarget> Create(GraphicsDevice& device, int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsCreated() const;
    // Frees the GPU memory; the next use makes a fresh (cleared) target.
    void Release();

    // Binds this target for drawing with a viewport over all of it.
    void MakeActive();
    void Clear(Core::Color color);
    // Draws source through material into dest (whole target by default); material defaults to a plain copy.
    // The material's "_MainTex" is set to source. A target cannot be its own source.
    void Blit(const std::shared_ptr<Texture>& source, Material* material = nullptr, std::optional<PixelRect> dest = {});
    void Blit(
        const std::shared_ptr<RenderTarget>& source, Material* material = nullptr, std::optional<PixelRect> dest = {});
    // One quad through material, with whatever inputs the material holds.
    void Draw(Material& material, std::optional<PixelRect> dest = {});
    // Quads in this target's pixel space, batched into few draw calls.
    void DrawQuads(Material& material, std::span<const Quad> quads);

    // Copies every pixel into `into`, which must have this target's size (RGB8 drops alpha).
    // The texture is marked for upload.
    Core::Expected<void> ReadPixels(Texture& into);
    std::shared_ptr<Texture> ReadPixels(TextureFormat format = TextureFormat::RGBA8);
    Image::Image ReadImage();
    // One pixel (coordinates clamped), for a lookup that needs no copy of the whole target;
    // transparent black without a context.
    Core::Color32 ReadPixel(int x, int y);

    // The GL texture to sample this target from; 0 without a context.
    unsigned GetGlTexture();
    void SetFilter(FilterMode filter);

    std::string Name;

private:
    RenderTarget(GraphicsDevice& device, int width, int height);
    bool Ensure();
    PixelRect Whole() const { return { 0, 0, _width, _height }; }
    std::int64_t Bytes() const { return static_cast<std::int64_t>(_width) * _height * 4; }

    GraphicsDevice* _device;
    int _width;
    int _height;
    FilterMode _filter = FilterMode::Point;
    unsigned _texture = 0;
    unsigned _framebuffer = 0;
    std::uint64_t _context = 0;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

} // namespace Platform::Gfx
