#pragma once

#include "platform/core/Expected.h"
#include "platform/core/Math.h"
#include "platform/gfx/Geometry.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform::Gfx {

// A8 holds alpha alone (line coverage): one byte a pixel on the CPU and on the GPU, where it samples as
// black with that alpha.
enum class TextureFormat { RGB8, RGBA8, A8 };
// GPU sampling; textures start point-sampled and clamped to the edge.
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

int BytesPerPixel(TextureFormat format);
// Bytes a pixel takes on the GPU: RGB8 is stored as RGBA8 there.
int GpuBytesPerPixel(TextureFormat format);

// A texture whose pixels always live on the CPU. The GL texture is made lazily (Upload or Bind) once a
// GL context exists, so textures can be built and inspected headless. Rows run bottom to top:
// (0, 0) is the bottom-left pixel. Sampling on the GPU is point, clamped to the edge. On the GPU an RGB8
// texture is stored as opaque RGBA8, which samples the same.
// Shared by shared_ptr; the last owner frees the GL texture.
class Texture {
public:
    // Sizes below 1 are logged and made 1 so every pixel access stays in bounds.
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format);
    // Gray images become RGB8, gray-alpha images RGBA8. Fails when the pixel buffer does not match the size.
    static Core::Expected<std::shared_ptr<Texture>> FromImage(const Image::Image& image);
    // The same, taking over the image's pixels where they fit as they are (RGB and RGBA): a large picture
    // needs no second copy while it becomes a texture.
    static Core::Expected<std::shared_ptr<Texture>> FromImage(Image::Image&& image);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter);
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode wrap);

    // Coordinates outside the texture are clamped to the nearest edge pixel. RGB8 reads alpha 255, A8
    // black with its alpha (and keeps only the alpha written).
    Core::Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Core::Color32 color);
    void Fill(Core::Color32 color);
    // A deep copy of the CPU pixels (the copy has its own GL texture).
    std::shared_ptr<Texture> Clone() const;

    // Raw pixels, rows bottom to top. The mutable form marks the whole texture for upload.
    std::span<std::uint8_t> Data();
    std::span<const std::uint8_t> Data() const { return _pixels; }

    // Rows top to bottom, as image files store them (A8 as RGBA, black with its alpha).
    Image::Image ToImage() const;
    // Keeps one byte a pixel, alphaOf each pixel, as an A8 texture: for pixels whose only use is a
    // coverage. A GL texture made before is made again at the next upload.
    void ReduceToAlpha(std::uint8_t (*alphaOf)(Core::Color32 pixel));

    // Sends CPU changes to the GPU: the first upload sends everything, later ones only the rectangle
    // covering the pixels changed since. Does nothing when nothing changed or no GL context exists.
    void Upload();
    bool IsDirty() const { return _dirty.Width > 0; }
    // The rectangle the next upload sends; empty when clean.
    PixelRect DirtyRect() const { return _dirty; }
    // The GL texture name, made and uploaded on demand; 0 when there is no GL context or the texture is
    // larger than the GPU allows (logged once; samplers then read transparent black).
    unsigned GlTexture();
    // For pixels only the GPU reads: uploads them and frees the CPU copy. From then on the texture is
    // GPU-only: reads on the CPU give transparent black, Data() is empty and writes do nothing.
    // Does nothing without a GL context.
    void ReleaseCpuCopy();
    bool HasCpuCopy() const { return !_pixels.empty(); }
    // Frees both copies, for pixels that now live elsewhere (a loaded paint map once drawn into its
    // layer) while some caller still holds the texture: from then on it reads and samples as transparent black.
    void FreePixels();
    // Reads for lookups that work whichever side holds the pixels: from the CPU copy, else read back
    // from the GPU. One pixel (coordinates clamped), or rows [y, y + count) as RGBA8, bottom to top, into
    // `rgba` (width * count * 4 bytes). A8 reads as black with its alpha. Without either copy a pixel is
    // transparent black and ReadRows is false.
    Core::Color32 ReadPixel(int x, int y);
    bool ReadRows(int y, int count, std::span<std::uint8_t> rgba);

    std::string Name;

private:
    Texture(int width, int height, TextureFormat format);
    Texture(int width, int height, TextureFormat format, std::vector<std::uint8_t>&& pixels);
    std::size_t Offset(int x, int y) const;
    void MarkDirty(int x, int y);
    void MarkAllDirty() { _dirty = { 0, 0, _width, _height }; }
    void SendPixels(bool fresh);
    bool ReadBackFromGpu(const PixelRect& rect, std::uint8_t* rgba);
    void OpaqueRgba(const PixelRect& rect, std::uint8_t* dst) const;
    void ReleaseGl();
    void ApplySampling();

    int _width;
    int _height;
    TextureFormat _format;
    std::vector<std::uint8_t> _pixels;
    FilterMode _filter = FilterMode::Point;
    WrapMode _wrap = WrapMode::Clamp;
    PixelRect _dirty;
    bool _samplingDirty = true;
    bool _oversizeLogged = false;
    unsigned _glTexture = 0;
    std::uint64_t _glContext = 0;
    std::int64_t _gpuBytes = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace Platform::Gfx
