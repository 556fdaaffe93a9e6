/*
 * Holds pixels on the CPU, bottom row first and tightly packed, and mirrors them to a GL texture
 * on demand. Writers change the CPU copy and grow a dirty rectangle; GlTexture calls Upload, which
 * creates the GL texture if needed and sends what changed. Filter and wrap changes wait for the
 * same call through a flag of their own. ReleaseCpuCopy can leave the GPU as the sole holder of
 * the pixels, after which ReadPixel and ReadRows fetch them through a temporary framebuffer. GL
 * names are tied to the context they were made in and forgotten once it is gone.
 */
#include "platform/gfx/Texture.h"

#include "platform/core/Log.h"
#include "platform/gfx/Gl.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Platform::Gfx {
namespace {

constexpr const char* LogPrefix = "Texture - ";

int SafeSide(int side, const char* what)
{
    if (side >= 1)
        return side;
    Core::Log::Error(std::string(LogPrefix) + "invalid " + what + " " + std::to_string(side) + ", using 1");
    return 1;
}

// Chooses between RGBA8 and RGB8 storage in FromImage. It must agree with ExpandPixel, which
// writes a fourth byte for exactly these formats; on a three-byte texture that byte would hit the
// next pixel or run past the end.
bool HasAlpha(Image::PixelFormat format)
{
    return format == Image::PixelFormat::GrayAlpha8 || format == Image::PixelFormat::Rgba8;
}

// Expands one image pixel to RGB or RGBA.
void ExpandPixel(const std::uint8_t* src, Image::PixelFormat format, std::uint8_t* dst)
{
    switch (format) {
    case Image::PixelFormat::Gray8:
        dst[0] = dst[1] = dst[2] = src[0];
        break;
    case Image::PixelFormat::GrayAlpha8:
        dst[0] = dst[1] = dst[2] = src[0];
        dst[3] = src[1];
        break;
    case Image::PixelFormat::Rgb8:
        std::memcpy(dst, src, 3);
        break;
    case Image::PixelFormat::Rgba8:
        std::memcpy(dst, src, 4);
        break;
    }
}

} // namespace

// Size of a pixel in the CPU copy, which every offset and buffer size is based on.
int BytesPerPixel(TextureFormat format)
{
    switch (format) {
    case TextureFormat::RGBA8:
        return 4;
    case TextureFormat::A8:
        return 1;
    default:
        return 3;
    }
}

// RGB8 counts as 4 because SendPixels expands it to RGBA8 before upload.
int GpuBytesPerPixel(TextureFormat format)
{
    return format == TextureFormat::A8 ? 1 : 4;
}

// Starts fully dirty, as none of the pixels have reached the GPU yet.
Texture::Texture(int width, int height, TextureFormat format)
    : _width(width)
    , _height(height)
    , _format(format)
    , _pixels(static_cast<std::size_t>(width) * height * BytesPerPixel(format), 0)
    , _dirty { 0, 0, width, height }
{
}

// Takes over the buffer without checking it: it must hold width * height * BytesPerPixel(format)
// bytes, rows bottom first.
Texture::Texture(int width, int height, TextureFormat format, std::vector<std::uint8_t>&& pixels)
    : _width(width)
    , _height(height)
    , _format(format)
    , _pixels(std::move(pixels))
    , _dirty { 0, 0, width, height }
{
}

Texture::~Texture()
{
    ReleaseGl();
}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format)
{
    return std::shared_ptr<Texture>(new Texture(SafeSide(width, "width"), SafeSide(height, "height"), format));
}

Core::Expected<std::shared_ptr<Texture>> Texture::FromImage(const Image::Image& image)
{
    const int channels = Image::ChannelCount(image.Format);
    // Negative sides count as 0 here, because converted to an unsigned size they would turn into
    // huge numbers.
    const auto expected = static_cast<std::size_t>(std::max(image.Width, 0)) * std::max(image.Height, 0) * channels;
    if (image.Width < 1 || image.Height < 1 || image.Pixels.size() != expected) {
        return Core::Fail(Core::Error::Kind::Invalid,
            std::string(LogPrefix) + "image " + std::to_string(image.Width) + "x" + std::to_string(image.Height)
                + " has " + std::to_string(image.Pixels.size()) + " bytes, expected " + std::to_string(expected));
    }
    auto texture
        = Create(image.Width, image.Height, HasAlpha(image.Format) ? TextureFormat::RGBA8 : TextureFormat::RGB8);
    const int bpp = BytesPerPixel(texture->_format);
    for (int row = 0; row < image.Height; ++row) {
        const std::uint8_t* src = image.Pixels.data() + static_cast<std::size_t>(row) * image.Width * channels;
        // Image rows run top to bottom and texture rows bottom to top: with height 3, image row 0
        // goes to texture row 2.
        std::uint8_t* dst = texture->_pixels.data() + texture->Offset(0, image.Height - 1 - row);
        for (int x = 0; x < image.Width; ++x)
            ExpandPixel(
                src + static_cast<std::size_t>(x) * channels, image.Format, dst + static_cast<std::size_t>(x) * bpp);
    }
    return texture;
}

// Reuses the image's own buffer, flipping the rows in place, when its format is one a texture can
// store directly.
Core::Expected<std::shared_ptr<Texture>> Texture::FromImage(Image::Image&& image)
{
    const bool fits = image.Format == Image::PixelFormat::Rgb8 || image.Format == Image::PixelFormat::Rgba8;
    const auto rowBytes = static_cast<std::size_t>(std::max(image.Width, 0)) * Image::ChannelCount(image.Format);
    // The copying overload handles the rest: it expands the gray formats and reports bad sizes.
    if (!fits || image.Width < 1 || image.Height < 1 || image.Pixels.size() != rowBytes * image.Height)
        return FromImage(std::as_const(image));
    // Files hold rows top to bottom, textures bottom to top.
    for (int top = 0, bottom = image.Height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.Pixels.begin() + top * rowBytes, image.Pixels.begin() + (top + 1) * rowBytes,
            image.Pixels.begin() + bottom * rowBytes);
    const auto format = image.Format == Image::PixelFormat::Rgba8 ? TextureFormat::RGBA8 : TextureFormat::RGB8;
    // The sizes are read here while the image still has them; it is reset afterwards, so the
    // caller is not left with dimensions for pixels it has given up.
    auto texture = std::shared_ptr<Texture>(new Texture(image.Width, image.Height, format, std::move(image.Pixels)));
    image = {};
    return texture;
}

Image::Image Texture::ToImage() const
{
    Image::Image image;
    image.Width = _width;
    image.Height = _height;
    image.Format = _format == TextureFormat::RGB8 ? Image::PixelFormat::Rgb8 : Image::PixelFormat::Rgba8;
    const std::size_t rowBytes = static_cast<std::size_t>(_width) * Image::ChannelCount(image.Format);
    // resize fills with zeros, which the GPU-only return and the colour channels of an A8 texture
    // rely on.
    image.Pixels.resize(rowBytes * _height);
    if (_pixels.empty())
        return image; // GPU-only: transparent black, as its other CPU reads
    for (int row = 0; row < _height; ++row) {
        std::uint8_t* out = image.Pixels.data() + row * rowBytes;
        const std::uint8_t* in = _pixels.data() + Offset(0, _height - 1 - row);
        // RGB8 and RGBA8 rows have the same layout in the image, so a whole row is copied at once.
        if (_format != TextureFormat::A8) {
            std::memcpy(out, in, rowBytes);
            continue;
        }
        for (int x = 0; x < _width; ++x)
            out[x * 4 + 3] = in[x];
    }
    return image;
}

// Byte position of a pixel, with coordinates outside the texture moved to the nearest edge. In an
// RGB8 texture 4 wide, (2, 1) is at (1 * 4 + 2) * 3 = 18.
std::size_t Texture::Offset(int x, int y) const
{
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return (static_cast<std::size_t>(y) * _width + x) * BytesPerPixel(_format);
}

Core::Color32 Texture::GetPixel(int x, int y) const
{
    if (_pixels.empty())
        return { 0, 0, 0, 0 };
    const std::uint8_t* p = _pixels.data() + Offset(x, y);
    if (_format == TextureFormat::A8)
        return { 0, 0, 0, p[0] };
    return { p[0], p[1], p[2], _format == TextureFormat::RGBA8 ? p[3] : std::uint8_t { 255 } };
}

// Unlike GetPixel, falls back to the GPU when the CPU copy has been released; transparent black if
// that fails as well.
Core::Color32 Texture::ReadPixel(int x, int y)
{
    if (HasCpuCopy())
        return GetPixel(x, y);
    std::uint8_t rgba[4] = {};
    // Clamped here because glReadPixels gives undefined values outside the framebuffer.
    const PixelRect one { std::clamp(x, 0, _width - 1), std::clamp(y, 0, _height - 1), 1, 1 };
    if (!ReadBackFromGpu(one, rgba))
        return { 0, 0, 0, 0 };
    return { rgba[0], rgba[1], rgba[2], rgba[3] };
}

// Writes rows as RGBA whatever the stored format. A range that does not fit is refused, not
// clamped: at height 10, y 8 with count 2 passes and count 3 returns false.
bool Texture::ReadRows(int y, int count, std::span<std::uint8_t> rgba)
{
    if (y < 0 || count < 1 || y + count > _height || rgba.size() < static_cast<std::size_t>(_width) * count * 4)
        return false;
    if (!HasCpuCopy())
        return ReadBackFromGpu({ 0, y, _width, count }, rgba.data());
    const std::uint8_t* in = _pixels.data() + Offset(0, y);
    const std::size_t n = static_cast<std::size_t>(_width) * count;
    std::uint8_t* out = rgba.data();
    switch (_format) {
    case TextureFormat::RGBA8:
        std::memcpy(out, in, n * 4);
        break;
    case TextureFormat::RGB8:
        OpaqueRgba({ 0, y, _width, count }, out);
        break;
    case TextureFormat::A8:
        for (std::size_t i = 0; i < n; ++i, out += 4) {
            out[0] = out[1] = out[2] = 0;
            out[3] = in[i];
        }
        break;
    }
    return true;
}

// Reads through a framebuffer of its own on the read binding alone, so the target being drawn into
// stays bound.
bool Texture::ReadBackFromGpu(const PixelRect& rect, std::uint8_t* rgba)
{
    // The pixels live in the context that made the texture, so under any other there is nothing to
    // read.
    if (_glTexture == 0 || _glContext != Detail::CurrentContextId())
        return false;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    TINTARA_GL(glGenFramebuffers(1, &framebuffer));
    TINTARA_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer));
    TINTARA_GL(glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _glTexture, 0));
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // With alignment 1 the rows arrive without padding, as the callers' buffers expect.
        TINTARA_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
        TINTARA_GL(glReadPixels(rect.X, rect.Y, rect.Width, rect.Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba));
    } else {
        Core::Log::Error(std::string(LogPrefix) + Name + " cannot be read back from the GPU");
    }
    TINTARA_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous)));
    glDeleteFramebuffers(1, &framebuffer);
    if (complete && _format == TextureFormat::A8) {
        // Stored as one red channel: the alpha a CPU read would give.
        const std::size_t n = static_cast<std::size_t>(rect.Width) * rect.Height;
        // A framebuffer read ignores the texture's swizzle, so the value arrives in red. It is
        // copied to alpha before red is cleared; green and blue are already 0.
        for (std::size_t i = 0; i < n; ++i) {
            rgba[i * 4 + 3] = rgba[i * 4];
            rgba[i * 4] = 0;
        }
    }
    return complete;
}

void Texture::SetPixel(int x, int y, Core::Color32 color)
{
    // Offset clamps for itself, but MarkDirty needs coordinates inside the texture.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    if (_pixels.empty())
        return;
    std::uint8_t* p = _pixels.data() + Offset(x, y);
    if (_format == TextureFormat::A8) {
        p[0] = color.a;
    } else {
        p[0] = color.r;
        p[1] = color.g;
        p[2] = color.b;
        if (_format == TextureFormat::RGBA8)
            p[3] = color.a;
    }
    MarkDirty(x, y);
}

// Grows the dirty rectangle to cover (x, y), which is inside the texture.
void Texture::MarkDirty(int x, int y)
{
    // Width 0 stands for "nothing dirty"; without this case the empty rectangle at (0, 0) would
    // stretch every first change to that corner.
    if (_dirty.Width == 0) {
        _dirty = { x, y, 1, 1 };
        return;
    }
    // Right and top edges are exclusive, hence the + 1. Growing { 2, 3, 1, 1 } by (5, 1) gives x
    // from 2 to 6 and y from 1 to 4, so { 2, 1, 4, 3 }.
    const int x0 = std::min(_dirty.X, x), y0 = std::min(_dirty.Y, y);
    const int x1 = std::max(_dirty.X + _dirty.Width, x + 1), y1 = std::max(_dirty.Y + _dirty.Height, y + 1);
    _dirty = { x0, y0, x1 - x0, y1 - y0 };
}

void Texture::Fill(Core::Color32 color)
{
    if (_pixels.empty())
        return;
    if (_format == TextureFormat::A8) {
        std::fill(_pixels.begin(), _pixels.end(), color.a);
        MarkAllDirty();
        return;
    }
    const std::uint8_t channels[4] = { color.r, color.g, color.b, color.a };
    const int bpp = BytesPerPixel(_format);
    // Rows have no padding, so the byte index alone tells the channel: in RGB8, byte 7 is 7 % 3 =
    // 1, green.
    for (std::size_t i = 0; i < _pixels.size(); ++i)
        _pixels[i] = channels[i % bpp];
    MarkAllDirty();
}

// Copies the CPU pixels and the name. The copy gets a GL texture of its own on first use.
std::shared_ptr<Texture> Texture::Clone() const
{
    auto copy = Create(_width, _height, _format);
    copy->_pixels = _pixels;
    copy->Name = Name;
    return copy;
}

std::span<std::uint8_t> Texture::Data()
{
    if (_pixels.empty())
        return {};
    // Writes through the span cannot be seen, so the whole texture counts as changed. After an
    // upload, call Data again before writing more, or the new bytes will not be sent.
    MarkAllDirty();
    return _pixels;
}

void Texture::ReduceToAlpha(std::uint8_t (*alphaOf)(Core::Color32 pixel))
{
    if (_pixels.empty() || !alphaOf)
        return;
    // Collected in a second buffer, and the format is switched after the loop, because GetPixel
    // still reads the old layout until then.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(_width) * _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            alpha[static_cast<std::size_t>(y) * _width + x] = alphaOf(GetPixel(x, y));
    _pixels = std::move(alpha);
    _format = TextureFormat::A8;
    // The GL texture has the old format: the next upload makes it anew.
    ReleaseGl();
    _samplingDirty = true;
    MarkAllDirty();
}

// Brings the GL texture up to date and leaves the 2D binding as it was. Early returns keep the
// dirty rectangle, so pending changes go out at a later call.
void Texture::Upload()
{
    if (Detail::CurrentContextId() == 0)
        return;
    if (_glTexture != 0 && _glContext != Detail::CurrentContextId()) {
        // Made under a context that is gone: the name is meaningless now.
        _glTexture = 0;
        _samplingDirty = true;
    }
    // A fresh texture gets all its pixels and its sampling state, whatever the flags say.
    const bool fresh = _glTexture == 0;
    if (!fresh && !IsDirty() && !_samplingDirty)
        return;
    if (fresh && _pixels.empty())
        return; // a GPU-only texture whose context is gone has nothing left to send
    if (fresh) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (_width > maxSize || _height > maxSize) {
            // Said once here rather than as an anonymous GL error on every bind.
            if (!_oversizeLogged)
                Core::Log::Error(std::string(LogPrefix) + Name + " " + std::to_string(_width) + "x"
                    + std::to_string(_height) + " exceeds the GPU's maximum texture size " + std::to_string(maxSize));
            _oversizeLogged = true;
            return;
        }
        TINTARA_GL(glGenTextures(1, &_glTexture));
        _glContext = Detail::CurrentContextId();
        // Remembered because ReduceToAlpha changes the format before the old texture is released;
        // the same number must be taken off the count then.
        _gpuBytes = static_cast<std::int64_t>(_width) * _height * GpuBytesPerPixel(_format);
        Detail::CountTextureMade(_gpuBytes);
    }
    GLint previous = 0;
    // The caller may be in the middle of binding textures for a draw, so its binding is put back
    // below.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    TINTARA_GL(glBindTexture(GL_TEXTURE_2D, _glTexture));
    if (fresh || _samplingDirty)
        ApplySampling();
    if (fresh || IsDirty())
        SendPixels(fresh);
    TINTARA_GL(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)));
    _dirty = {};
}

// Sends all pixels to a fresh bound texture, else only the dirty rectangle. RGB8 goes to the GPU as
// opaque RGBA8: drivers store three-byte texels as four anyway, and convert them slowly on upload.
void Texture::SendPixels(bool fresh)
{
    const PixelRect rect = fresh ? PixelRect { 0, 0, _width, _height } : _dirty;
    // Rows are tightly packed; the unpack state is set for that and put back afterwards.
    GLint previousAlignment = 4, previousRowLength = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &previousRowLength);
    // Rows start right after one another; at the usual alignment of 4, an A8 row 5 pixels wide
    // would be read as 8 bytes.
    TINTARA_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    if (_format == TextureFormat::A8) {
        // The rectangle is read straight from the full picture: the row length makes GL step a
        // whole texture row, not just the rectangle's width, to reach the next line.
        TINTARA_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, _width));
        const std::uint8_t* first = _pixels.data() + Offset(rect.X, rect.Y);
        if (fresh) {
            TINTARA_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE, first));
            // Sampled as black with the stored alpha, as an RGBA texture of the same coverage would be.
            const GLint swizzle[4] = { GL_ZERO, GL_ZERO, GL_ZERO, GL_RED };
            // Swizzles are stored in the texture object, so later partial uploads need not repeat
            // them.
            TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]));
            TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]));
            TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]));
            TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]));
        } else {
            TINTARA_GL(glTexSubImage2D(
                GL_TEXTURE_2D, 0, rect.X, rect.Y, rect.Width, rect.Height, GL_RED, GL_UNSIGNED_BYTE, first));
        }
    } else if (_format == TextureFormat::RGBA8) {
        TINTARA_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, _width));
        const std::uint8_t* first = _pixels.data() + Offset(rect.X, rect.Y);
        if (fresh)
            TINTARA_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, first));
        else
            TINTARA_GL(glTexSubImage2D(
                GL_TEXTURE_2D, 0, rect.X, rect.Y, rect.Width, rect.Height, GL_RGBA, GL_UNSIGNED_BYTE, first));
    } else {
        // Expanded to RGBA a band of rows at a time, so a large picture needs no second full-size copy.
        TINTARA_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, rect.Width));
        // Allocates storage without data; the bands below then fill all of it, as rect covers the
        // whole texture here.
        if (fresh)
            TINTARA_GL(
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        constexpr int BandRows = 64;
        std::vector<std::uint8_t> expanded(static_cast<std::size_t>(rect.Width) * std::min(BandRows, rect.Height) * 4);
        // A rectangle from y 10 with height 150 goes out as bands at 10, 74 and 138 with 64, 64
        // and 22 rows.
        for (int y = rect.Y; y < rect.Y + rect.Height; y += BandRows) {
            const PixelRect band { rect.X, y, rect.Width, std::min(BandRows, rect.Y + rect.Height - y) };
            OpaqueRgba(band, expanded.data());
            TINTARA_GL(glTexSubImage2D(
                GL_TEXTURE_2D, 0, band.X, band.Y, band.Width, band.Height, GL_RGBA, GL_UNSIGNED_BYTE, expanded.data()));
        }
    }
    TINTARA_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment));
    TINTARA_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, previousRowLength));
}

// Keeps the pixels on the GPU alone. GlTexture uploads pending changes first; if it gives 0, the
// CPU copy is the last one left and stays.
void Texture::ReleaseCpuCopy()
{
    if (_pixels.empty() || GlTexture() == 0)
        return;
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<std::uint8_t>().swap(_pixels);
}

// Drops both copies. The size stays, but reads give transparent black or fail, and Upload finds
// nothing to send.
void Texture::FreePixels()
{
    std::vector<std::uint8_t>().swap(_pixels);
    _dirty = {};
    ReleaseGl();
}

// The RGB8 pixels of rect as RGBA8 with alpha 255, rows packed, into dst.
void Texture::OpaqueRgba(const PixelRect& rect, std::uint8_t* dst) const
{
    // Source pixels are 3 bytes apart, so this works for RGB8 textures alone. Each row's start is
    // looked up anew, as rect may be narrower than the texture.
    for (int y = rect.Y; y < rect.Y + rect.Height; ++y) {
        const std::uint8_t* src = _pixels.data() + Offset(rect.X, y);
        for (int x = 0; x < rect.Width; ++x, src += 3, dst += 4) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 255;
        }
    }
}

void Texture::SetFilter(FilterMode filter)
{
    // Keeps a change that is still waiting: setting the same filter twice must not cancel the
    // first call. The GL state follows at the next Upload.
    _samplingDirty = _samplingDirty || filter != _filter;
    _filter = filter;
}

void Texture::SetWrap(WrapMode wrap)
{
    _samplingDirty = _samplingDirty || wrap != _wrap;
    _wrap = wrap;
}

// Applies filter and wrap to the bound texture.
void Texture::ApplySampling()
{
    // The minifying filter has to be set even for a plain texture: GL's default expects mipmaps,
    // and without them the texture would sample as incomplete.
    const GLint filter = _filter == FilterMode::Bilinear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = _wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap));
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap));
    _samplingDirty = false;
}

// Call this right before binding, as it also sends pending changes. Gives 0 without a context, for
// a texture too large for the GPU, or when no pixels are left to upload.
unsigned Texture::GlTexture()
{
    Upload();
    return _glContext == Detail::CurrentContextId() ? _glTexture : 0;
}

void Texture::ReleaseGl()
{
    // A name from another context is dropped without a delete, which could hit an unrelated
    // texture with the same number.
    if (_glTexture != 0 && _glContext == Detail::CurrentContextId()) {
        glDeleteTextures(1, &_glTexture);
        Detail::CountTextureDeleted(_gpuBytes);
    }
    _glTexture = 0;
    _glContext = 0;
}

} // namespace Platform::Gfx
