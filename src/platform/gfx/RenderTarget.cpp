/*
 * Keeps a texture and the framebuffer that draws into it, made lazily by Ensure and tied to the GL
 * context they were made in. Drawing calls go through MakeActive, which creates the objects, binds
 * them and records this target in the device; the device then does the actual drawing. Because
 * creation can fail, those calls test IsCreated again before they go on. Read-back takes pixels
 * from the framebuffer into a CPU texture, while ReadPixel and Ensure put back the framebuffer
 * bindings they change.
 */
#include "platform/gfx/RenderTarget.h"

#include "platform/core/Log.h"
#include "platform/gfx/Gl.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Material.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Platform::Gfx {
namespace {

constexpr const char* LogPrefix = "Render Target - ";

// Runs in the constructor's initialiser list, so the rest of the class can rely on both sides
// being at least 1, as texture storage and the clamps in ReadPixel need.
int SafeSide(int side)
{
    if (side >= 1)
        return side;
    Core::Log::Error(std::string(LogPrefix) + "invalid size " + std::to_string(side) + ", using 1");
    return 1;
}

} // namespace

RenderTarget::RenderTarget(GraphicsDevice& device, int width, int height)
    : _device(&device)
    , _width(SafeSide(width))
    , _height(SafeSide(height))
{
}

std::shared_ptr<RenderTarget> RenderTarget::Create(GraphicsDevice& device, int width, int height)
{
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<RenderTarget>(new RenderTarget(device, width, height));
}

RenderTarget::~RenderTarget()
{
    Release();
}

// A nonzero name from a context that is gone counts as not created, so the next use builds the
// objects anew.
bool RenderTarget::IsCreated() const
{
    return _texture != 0 && _context == Detail::CurrentContextId();
}

void RenderTarget::Release()
{
    if (IsCreated()) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // The device must leave this target before its framebuffer is deleted, or it would keep a
        // pointer to a target with no GL objects, or to a destroyed one when called from the
        // destructor.
        if (static_cast<unsigned>(bound) == _framebuffer || _device->_activeTarget == this)
            _device->SetActiveTarget(nullptr);
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteTextures(1, &_texture);
        Detail::CountTextureDeleted(Bytes());
    }
    // Runs for stale names too: those are forgotten without a GL delete, since their context is no
    // longer current.
    _texture = 0;
    _framebuffer = 0;
    _context = 0;
}

// Makes the GL objects if needed, leaving the GL bindings as they were (this may run while another
// target is being drawn into and this one is only an input). False when there is no context.
bool RenderTarget::Ensure()
{
    if (IsCreated())
        return true;
    _texture = 0;
    _framebuffer = 0;
    if (Detail::CurrentContextId() == 0) {
        Core::Log::Error(std::string(LogPrefix) + "no graphics context for " + Name);
        return false;
    }
    // Set before the objects exist so that Release, on the failure path below, sees them as live
    // and deletes them.
    _context = Detail::CurrentContextId();
    GLint previousFramebuffer = 0, previousTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    const GLint filter = _filter == FilterMode::Bilinear ? GL_LINEAR : GL_NEAREST;
    TINTARA_GL(glGenTextures(1, &_texture));
    TINTARA_GL(glBindTexture(GL_TEXTURE_2D, _texture));
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    // Immutable storage: compute kernels may bind the target as an image.
    TINTARA_GL(glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, _width, _height));
    Detail::CountTextureMade(Bytes());
    TINTARA_GL(glGenFramebuffers(1, &_framebuffer));
    TINTARA_GL(glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer));
    TINTARA_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0));
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // New storage has undefined contents, so it is cleared here. A scissor rectangle left on
        // by other drawing would limit the clear to part of the target, hence the switch off and
        // back on.
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        TINTARA_GL(glDisable(GL_SCISSOR_TEST));
        TINTARA_GL(glClearColor(0, 0, 0, 0));
        TINTARA_GL(glClear(GL_COLOR_BUFFER_BIT));
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
    }
    TINTARA_GL(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer)));
    TINTARA_GL(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture)));
    if (!complete) {
        Core::Log::Error(std::string(LogPrefix) + "incomplete framebuffer " + std::to_string(_width) + "x"
            + std::to_string(_height) + " for " + Name);
        // Comes after the old bindings are restored, so Release does not find the broken
        // framebuffer bound. It also takes back the bytes counted when the texture was made.
        Release();
        return false;
    }
    return true;
}

// When Ensure fails, the device's active target and rectangle stay as they were, and the caller
// learns of it through IsCreated.
void RenderTarget::MakeActive()
{
    if (!Ensure())
        return;
    TINTARA_GL(glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer));
    TINTARA_GL(glViewport(0, 0, _width, _height));
    _device->_activeRect = Whole();
    _device->_activeTarget = this;
}

void RenderTarget::Clear(Core::Color color)
{
    MakeActive();
    if (IsCreated())
        _device->ClearActive(color);
}

void RenderTarget::Draw(Material& material, std::optional<PixelRect> dest)
{
    MakeActive();
    if (IsCreated())
        _device->Draw(material, dest.value_or(Whole()));
}

void RenderTarget::Blit(const std::shared_ptr<Texture>& source, Material* material, std::optional<PixelRect> dest)
{
    // Checked before the material is touched, so a failed blit leaves its "_MainTex" alone.
    if (!IsCreated() && !Ensure())
        return;
    // A material passed in keeps source as its "_MainTex" after the call.
    Material& used = material ? *material : _device->CopyMaterial();
    used.SetTexture("_MainTex", source);
    Draw(used, dest);
    // The shared copy material must not keep the source alive.
    if (!material)
        used.ClearTexture("_MainTex");
}

void RenderTarget::Blit(const std::shared_ptr<RenderTarget>& source, Material* material, std::optional<PixelRect> dest)
{
    // Sampling a texture while drawing into it is a feedback loop with undefined results in GL.
    if (source.get() == this) {
        Core::Log::Error(std::string(LogPrefix) + "cannot blit " + Name + " into itself");
        return;
    }
    if (!IsCreated() && !Ensure())
        return;
    Material& used = material ? *material : _device->CopyMaterial();
    used.SetTexture("_MainTex", source);
    Draw(used, dest);
    if (!material)
        used.ClearTexture("_MainTex");
}

void RenderTarget::DrawQuads(Material& material, std::span<const Quad> quads)
{
    MakeActive();
    if (IsCreated())
        _device->DrawQuads(material, quads);
}

// Fills the texture's CPU pixels from the framebuffer. The size and format checks come before
// MakeActive, so a rejected call leaves the active target unchanged. Rows need no flipping, since
// GL and Texture both store the bottom row first.
Core::Expected<void> RenderTarget::ReadPixels(Texture& into)
{
    if (into.Width() != _width || into.Height() != _height) {
        return Core::Fail(Core::Error::Kind::Invalid,
            std::string(LogPrefix) + "read-back of " + std::to_string(_width) + "x" + std::to_string(_height)
                + " into a " + std::to_string(into.Width()) + "x" + std::to_string(into.Height()) + " texture");
    }
    if (!into.HasCpuCopy())
        return Core::Fail(Core::Error::Kind::Invalid, std::string(LogPrefix) + "read-back into a GPU-only texture");
    if (into.Format() == TextureFormat::A8)
        return Core::Fail(Core::Error::Kind::Unsupported, std::string(LogPrefix) + "read-back into an alpha texture");
    MakeActive();
    if (!IsCreated())
        return Core::Fail(Core::Error::Kind::Unsupported, std::string(LogPrefix) + "no graphics context for read-back");
    TINTARA_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    // Data marks the whole texture dirty, so it is taken after every check that can fail.
    const std::span<std::uint8_t> data = into.Data();
    if (into.Format() == TextureFormat::RGBA8) {
        TINTARA_GL(glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, data.data()));
        return {};
    }
    // A band of rows at a time: a large target needs no second full-size buffer.
    constexpr int BandRows = 64;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(_width) * std::min(BandRows, _height) * 4);
    // At 100x150 the bands start at rows 0, 64 and 128 with 64, 64 and 22 rows; the second one is
    // written from byte 64 * 100 * 3 = 19200.
    for (int y = 0; y < _height; y += BandRows) {
        const int rows = std::min(BandRows, _height - y);
        TINTARA_GL(glReadPixels(0, y, _width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
        std::uint8_t* out = data.data() + static_cast<std::size_t>(y) * _width * 3;
        // Four bytes a pixel (the next pixel overwrites the fourth), three for the band's last.
        const std::size_t n = static_cast<std::size_t>(_width) * rows;
        for (std::size_t i = 0; i + 1 < n; ++i)
            std::memcpy(out + i * 3, rgba.data() + i * 4, 4);
        std::memcpy(out + (n - 1) * 3, rgba.data() + (n - 1) * 4, 3);
    }
    return {};
}

// Returns a texture even when the read fails: the error is logged and the pixels keep the zeros
// they were created with.
std::shared_ptr<Texture> RenderTarget::ReadPixels(TextureFormat format)
{
    auto texture = Texture::Create(_width, _height, format);
    texture->Name = Name + " read-back";
    if (auto result = ReadPixels(*texture); !result)
        Core::Log::Error(result.GetError().Message);
    return texture;
}

Core::Color32 RenderTarget::ReadPixel(int x, int y)
{
    // A target not used before is created here and reads as transparent black.
    if (!Ensure())
        return { 0, 0, 0, 0 };
    // On the read binding alone: the target being drawn into stays active.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    TINTARA_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer));
    std::uint8_t rgba[4] = {};
    TINTARA_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    TINTARA_GL(glReadPixels(
        std::clamp(x, 0, _width - 1), std::clamp(y, 0, _height - 1), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba));
    TINTARA_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous)));
    return { rgba[0], rgba[1], rgba[2], rgba[3] };
}

Image::Image RenderTarget::ReadImage()
{
    // RGBA8 is a format the read-back accepts; ToImage then turns the rows top to bottom.
    return ReadPixels(TextureFormat::RGBA8)->ToImage();
}

unsigned RenderTarget::GetGlTexture()
{
    if (!IsCreated() && !Ensure())
        return 0;
    return _texture;
}

void RenderTarget::SetFilter(FilterMode filter)
{
    if (filter == _filter)
        return;
    // Stored even before the GL texture exists, since Ensure applies it at creation.
    _filter = filter;
    if (!IsCreated())
        return;
    const GLint value = filter == FilterMode::Bilinear ? GL_LINEAR : GL_NEAREST;
    TINTARA_GL(glBindTexture(GL_TEXTURE_2D, _texture));
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, value));
    TINTARA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, value));
    TINTARA_GL(glBindTexture(GL_TEXTURE_2D, 0));
}

} // namespace Platform::Gfx
