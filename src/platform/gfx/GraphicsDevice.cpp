/*
 * Opens an SDL window with a GL ES 3 context and draws batches of textured quads into the window's
 * drawable or a render target. Create refuses a second device and then runs Init, whose steps
 * depend on their order; when one fails, the destructor releases whatever had been made by then.
 * Drawing rests on shared state: SetActiveTarget fixes _activeRect, and DrawQuads and Execute
 * derive their projection from it. A draw binds the material, applies its blend mode and then
 * sends vertices through _batch. GL calls act on the calling thread's current context, so the
 * device is used on the thread that created it.
 */
#include "platform/gfx/GraphicsDevice.h"

#include "platform/core/Log.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/Gl.h"
#include "platform/gfx/QuadBatch.h"

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif
#include <algorithm>
#include <cstring>

namespace Platform::Gfx {
namespace {

constexpr const char* LogPrefix = "Graphics Device - ";

std::string GlString(GLenum name)
{
    // glGetString returns null on an error, and a std::string must not be built from null, so that
    // case becomes empty text.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// Call this straight after the failing SDL call: SDL_GetError holds the latest message, and
// another SDL call may replace it.
Core::Unexpected<Core::Error> SdlFailure(const std::string& what)
{
    return Core::Fail(Core::Error::Kind::Unsupported, std::string(LogPrefix) + what + ": " + SDL_GetError());
}

// Leak checks run after exit, when the GL driver has been unloaded: its one-time allocations would show
// as leaks in an unknown module that no suppression can name. Sanitizer builds pin every library loaded
// once the context exists, the driver among them.
void KeepDriverLoadedForLeakChecks()
{
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD loads
            // nothing new; together with RTLD_NODELETE it only marks a library that is already in
            // memory as staying there.
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; another value would end it at this library.
            return 0;
        },
        nullptr);
#endif
}

} // namespace

GraphicsDevice::GraphicsDevice() = default;

// Versions below 3 give 0, which is under every usable level. Anything above 3.2 counts as 3.2, so
// 4.0 gives 50 although its minor number is 0.
int GraphicsDevice::CapabilityLevelFor(int glMajor, int glMinor)
{
    if (glMajor < 3)
        return 0;
    if (glMajor > 3 || glMinor >= 2)
        return 50;
    return glMinor == 1 ? 45 : 35;
}

Core::Expected<std::unique_ptr<GraphicsDevice>> GraphicsDevice::Create(const DeviceOptions& options)
{
    if (Detail::CurrentContextId() != 0)
        return Core::Fail(Core::Error::Kind::Invalid, std::string(LogPrefix) + "a graphics device already exists");
    // The constructor is private, so make_unique cannot reach it. Ownership starts before Init, so
    // an error returned below still runs the destructor on the half-built device.
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    TINTARA_TRY(device->Init(options));
    return device;
}

Core::Expected<std::unique_ptr<GraphicsDevice>> GraphicsDevice::CreateOffscreen(
    std::string title, std::filesystem::path shaderFolder)
{
    DeviceOptions options;
    options.Title = std::move(title);
    // Init does not fit offscreen windows to a desktop, so this size is requested unchanged.
    options.Width = 64;
    options.Height = 64;
    options.SurfaceKind = DeviceOptions::Surface::Offscreen;
    options.ShaderFolder = std::move(shaderFolder);
    return Create(options);
}

Core::Expected<void> GraphicsDevice::Init(const DeviceOptions& options)
{
    const bool offscreen = options.SurfaceKind == DeviceOptions::Surface::Offscreen;
    // SDL picks its video driver while the subsystem starts, so the hint has to be set first.
    if (offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return SdlFailure("video start failed");
    // SDL counts subsystem starts; this flag lets the destructor give back exactly the one made
    // here.
    _videoStarted = true;
    // The attributes are read when the window and context are created, so all of them are set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    const bool highest = options.GlesVersion == DeviceOptions::Version::Highest;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, highest ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // No depth buffer is requested: depth testing is switched off below and ClearActive clears
    // colour alone.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags
        = SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    int width = std::max(options.Width, 1), height = std::max(options.Height, 1);
    SDL_Rect usable;
    // A phone-sized window is scaled down to fit the desktop, keeping its shape.
    if (!offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The smallest ratio wins, and the 1.0 keeps a window that already fits from growing. For
        // 1080x1920 on a usable area of 1920x1040 the ratios are 1.69 and 0.515, so the width
        // becomes 555 and the height about 988.
        const double fit = std::min({ 1.0, 0.95 * usable.w / width, 0.95 * usable.h / height });
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    _window
        = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window)
        return SdlFailure("window creation failed");
    _context = SDL_GL_CreateContext(_window);
    if (!_context && highest) {
        // A driver without 3.1 still runs everything but the compute paths.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        _context = SDL_GL_CreateContext(_window);
    }
    if (!_context)
        return SdlFailure("GL ES 3.0 context creation failed");
    if (SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) != 0)
        return SdlFailure("GL context activation failed");
    // The result is ignored on purpose of tolerance: a driver that refuses to wait for vertical
    // sync still gives a working device.
    if (!offscreen)
        SDL_GL_SetSwapInterval(1);
    // The id is published before the first shader or texture is created, and a nonzero id is also
    // what makes Create refuse a second device.
    _contextId = Detail::NextContextId();
    Detail::SetCurrentContextId(_contextId);
    KeepDriverLoadedForLeakChecks();
    ReadFacts();
    // A driver may answer a request for 3.0 with a newer compatible context. The cap at 35 keeps
    // SupportsCompute false even then, while GlMajor and GlMinor still report what the driver
    // gave.
    if (!highest)
        _facts.CapabilityLevel = std::min(_facts.CapabilityLevel, CapabilityLevelFor(3, 0));
    // The compute limits are unknown names to a 3.0 context and would raise a GL error, so they
    // stay 0 there.
    if (SupportsCompute())
        ReadComputeFacts();
    // Checked after ReadFacts so that the message can name the version found.
    if (_facts.GlMajor < 3)
        return Core::Fail(
            Core::Error::Kind::Unsupported, std::string(LogPrefix) + "GL ES 3.0 is required, got " + _facts.GlVersion);

    TINTARA_TRY_ASSIGN(auto copy, ShaderProgram::Load(options.ShaderFolder / "blit"));
    _copyShader = copy;
    _copyMaterial = std::make_unique<Material>(_copyShader);
    _copyMaterial->Name = "Copy";
    // DrawQuads and Execute read this texture without a null check, so it must exist before the
    // first draw.
    _fallbackTexture = Texture::Create(1, 1, TextureFormat::RGBA8);
    _fallbackTexture->Name = "Fallback";
    _batch = std::make_unique<QuadBatch>();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Gives _activeRect and the viewport their first values; until then the rectangle does not
    // describe the drawable.
    SetActiveTarget(nullptr);
    Core::Log::Info(std::string(LogPrefix) + _facts.GlVersion + " on " + _facts.Renderer + ", capability level "
        + std::to_string(_facts.CapabilityLevel) + ", max texture " + std::to_string(_facts.MaxTextureSize));
    return {};
}

void GraphicsDevice::ReadFacts()
{
    _facts.GlVersion = GlString(GL_VERSION);
    _facts.Renderer = GlString(GL_RENDERER);
    _facts.Vendor = GlString(GL_VENDOR);
    _facts.ShadingLanguageVersion = GlString(GL_SHADING_LANGUAGE_VERSION);
    // A failed query leaves its variable alone. A context too old to know GL_MAJOR_VERSION
    // therefore keeps 0, gets capability level 0 and is turned down by Init.
    glGetIntegerv(GL_MAJOR_VERSION, &_facts.GlMajor);
    glGetIntegerv(GL_MINOR_VERSION, &_facts.GlMinor);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_facts.MaxTextureSize);
    _facts.CapabilityLevel = CapabilityLevelFor(_facts.GlMajor, _facts.GlMinor);
    _facts.SystemMemoryMb = SDL_GetSystemRAM();
}

void GraphicsDevice::ReadComputeFacts()
{
    glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 0, &_facts.MaxComputeGroupsX);
    glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 1, &_facts.MaxComputeGroupsY);
    // Texel buffers are part of GL ES from 3.2 on. A 3.1 driver has to list one of the two
    // extensions, and the loop stops at the first match.
    bool texelBuffers = _facts.GlMajor > 3 || _facts.GlMinor >= 2;
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !texelBuffers; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        texelBuffers = name
            && (std::strcmp(name, "GL_EXT_texture_buffer") == 0 || std::strcmp(name, "GL_OES_texture_buffer") == 0);
    }
    // The limit is stored only if the entry point was found too, so a nonzero value means that
    // texel buffers can really be used.
    if (texelBuffers && Detail::TexBufferFunction())
        glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE_EXT, &_facts.MaxTexelBufferSize);
}

GraphicsDevice::~GraphicsDevice()
{
    // GL objects owned here go while the context still exists; shared textures skip deletion afterwards.
    _batch.reset();
    // The ids are compared because deleting names while another context is current would hit that
    // context's objects. The zero test is needed since a device that failed early has id 0, which
    // equals "no current context".
    if (_contextId != 0 && Detail::CurrentContextId() == _contextId && _settleFramebuffer != 0) {
        glDeleteFramebuffers(1, &_settleFramebuffer);
        glDeleteTextures(1, &_settleTexture);
    }
    _copyMaterial.reset();
    _copyShader.reset();
    _fallbackTexture.reset();
    // Cleared before the context is deleted, so that textures outliving the device see that their
    // context is gone.
    if (_contextId != 0 && Detail::CurrentContextId() == _contextId)
        Detail::SetCurrentContextId(0);
    // Released in the reverse order of creation: context, window, video. Each step has its own
    // check because Init may have stopped between them.
    if (_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window)
        SDL_DestroyWindow(_window);
    if (_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DrawableSize GraphicsDevice::GetDrawableSize() const
{
    DrawableSize size;
    SDL_GL_GetDrawableSize(_window, &size.Width, &size.Height);
    return size;
}

float GraphicsDevice::PointScale() const
{
    // Only the widths are compared; height just receives the value both calls also return. A
    // window 400 points wide with 800 pixels gives 2, and a width of 0 gives 1 instead of a
    // division by zero.
    int points = 0, pixels = 0, height = 0;
    SDL_GetWindowSize(_window, &points, &height);
    SDL_GL_GetDrawableSize(_window, &pixels, &height);
    return points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.f;
}

void GraphicsDevice::ToggleFullScreen()
{
    if (!_window)
        return;
    // The mode is read from the window itself, so it stays right when something other than this
    // method changed it.
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Core::Log::Warning(std::string(LogPrefix) + "full screen not available: " + SDL_GetError());
}

void GraphicsDevice::Swap()
{
    SDL_GL_SwapWindow(_window);
}

void GraphicsDevice::Flush()
{
    TINTARA_GL(glFlush());
}

void GraphicsDevice::Finish()
{
    TINTARA_GL(glFinish());
}

void GraphicsDevice::ReturnReleasedMemory()
{
    // The byte counter comes last in the condition, so it is not consulted while this device's
    // context is not current.
    if (_contextId == 0 || Detail::CurrentContextId() != _contextId || Detail::TakeBytesDeletedSinceLastAsked() == 0)
        return;
    // The binding is asked from GL and put back at the end. _activeTarget and _activeRect are not
    // touched, so the next draw goes on in the same target.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // Made on first need and then kept until the destructor, so later calls only bind it.
    if (_settleFramebuffer == 0) {
        // One pixel of its own, outside the texture count: it holds nothing anyone draws.
        GLint previousTexture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        TINTARA_GL(glGenTextures(1, &_settleTexture));
        TINTARA_GL(glBindTexture(GL_TEXTURE_2D, _settleTexture));
        TINTARA_GL(glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1));
        TINTARA_GL(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture)));
        TINTARA_GL(glGenFramebuffers(1, &_settleFramebuffer));
        TINTARA_GL(glBindFramebuffer(GL_FRAMEBUFFER, _settleFramebuffer));
        TINTARA_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _settleTexture, 0));
    }
    // With every batch done the empty ones take the slots in order instead of needing new ones.
    Finish();
    TINTARA_GL(glBindFramebuffer(GL_FRAMEBUFFER, _settleFramebuffer));
    // Each clear gives its batch some work and each flush hands it over separately; without the
    // flush the three clears could end up in one batch.
    for (int batch = 0; batch < 3; ++batch) {
        ClearActive({ 0, 0, 0, 0 });
        Flush();
    }
    TINTARA_GL(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)));
}

TextureMemory GraphicsDevice::TexturesInUse() const
{
    const auto count = Detail::TexturesOnContext();
    return { count.Textures, count.Bytes };
}

void GraphicsDevice::SetScissor(std::optional<PixelRect> rect)
{
    if (!rect) {
        TINTARA_GL(glDisable(GL_SCISSOR_TEST));
        return;
    }
    TINTARA_GL(glEnable(GL_SCISSOR_TEST));
    // GL rejects negative sizes and would keep the previous rectangle, so they become 0, which
    // lets nothing through. X and Y are passed on as they are, in GL's coordinates with the origin
    // at the lower left.
    TINTARA_GL(glScissor(rect->X, rect->Y, std::max(rect->Width, 0), std::max(rect->Height, 0)));
}

std::shared_ptr<RenderTarget> GraphicsDevice::CreateRenderTarget(int width, int height)
{
    return RenderTarget::Create(*this, width, height);
}

// A render target reports itself through MakeActive. For the drawable, framebuffer, rectangle and
// viewport change together here. The size is read at this moment only, so a resized window takes
// effect at the next call.
void GraphicsDevice::SetActiveTarget(RenderTarget* target)
{
    if (target) {
        target->MakeActive();
        return;
    }
    const DrawableSize size = GetDrawableSize();
    _activeTarget = nullptr;
    TINTARA_GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    _activeRect = { 0, 0, size.Width, size.Height };
    TINTARA_GL(glViewport(0, 0, size.Width, size.Height));
}

void GraphicsDevice::ClearActive(Core::Color color)
{
    // The scissor test limits glClear as well, so it is switched off for the whole target to be
    // cleared. It stays off, and a caller that wants a clip sets it again.
    SetScissor(std::nullopt);
    TINTARA_GL(glClearColor(color.r, color.g, color.b, color.a));
    TINTARA_GL(glClear(GL_COLOR_BUFFER_BIT));
}

void GraphicsDevice::ApplyBlend(BlendMode blend)
{
    switch (blend) {
    case BlendMode::None:
        TINTARA_GL(glDisable(GL_BLEND));
        return;
    case BlendMode::Alpha:
        TINTARA_GL(glEnable(GL_BLEND));
        // Alpha has factors of its own: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the
        // colour factors it would be 0.25 + 0.25 = 0.5, and the target would not become more
        // opaque.
        TINTARA_GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
        break;
    case BlendMode::Premultiplied:
        TINTARA_GL(glEnable(GL_BLEND));
        TINTARA_GL(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
        break;
    }
    TINTARA_GL(glBlendEquation(GL_FUNC_ADD));
}

void GraphicsDevice::Draw(Material& material, PixelRect dest, UvRect uv)
{
    Quad quad;
    // Quads are placed by their centre: a dest at 10, 20 sized 100x50 becomes centre 60, 45.
    quad.Center = { dest.X + dest.Width * 0.5f, dest.Y + dest.Height * 0.5f };
    quad.Size = { static_cast<float>(dest.Width), static_cast<float>(dest.Height) };
    quad.Uv = uv;
    DrawQuads(material, std::span<const Quad>(&quad, 1));
}

void GraphicsDevice::DrawQuads(Material& material, std::span<const Quad> quads)
{
    if (quads.empty())
        return;
    Material::DrawContext context;
    context.GlobalKeywords = &_globalKeywords;
    // One unit is one pixel of the active target, so the projection is built anew for each call
    // from the current rectangle.
    context.Projection = Matrix4::PixelSpace(_activeRect.Width, _activeRect.Height);
    context.FallbackTexture = _fallbackTexture->GlTexture();
    if (!material.Bind(context))
        return;
    ApplyBlend(material.Blend());
    for (const Quad& quad : quads) {
        _batch->Add(quad);
        // A full batch is drawn at once to make room for the next quad; the call after the loop
        // sends the remainder.
        if (_batch->IsFull())
            _batch->Draw();
    }
    _batch->Draw();
}

int GraphicsDevice::Execute(const DrawList& list)
{
    if (list.Empty())
        return 0;
    // Recorded materials draw with their own keywords; the device-wide ones belong to the scene's draws.
    Material::DrawContext context;
    context.Projection = Matrix4::PixelSpace(_activeRect.Width, _activeRect.Height);
    context.FallbackTexture = _fallbackTexture->GlTexture();
    const std::span<const Vertex> vertices(list.Vertices());
    int drawCalls = 0;
    for (const DrawList::Batch& batch : list.Batches()) {
        Material& material = *batch.DrawMaterial;
        // This changes the material itself, and the texture stays set after the call. A batch
        // without a main texture draws with whatever its material holds already.
        if (batch.MainTexture)
            material.SetTexture("_MainTex", batch.MainTexture);
        // A material that cannot be bound loses only its own batch, which is not counted; the
        // following ones still draw.
        if (!material.Bind(context))
            continue;
        ApplyBlend(material.Blend());
        SetScissor(batch.Clip);
        // A batch larger than the vertex buffer is cut up. If Capacity were 100, 250 quads would
        // go out as 100, 100 and 50, making three draw calls. Offsets and counts are multiplied by
        // 4 because a quad has four vertices.
        for (std::size_t done = 0; done < batch.QuadCount; done += QuadBatch::Capacity) {
            const std::size_t count = std::min(QuadBatch::Capacity, batch.QuadCount - done);
            _batch->Draw(vertices.subspan((batch.FirstQuad + done) * 4, count * 4));
            ++drawCalls;
        }
    }
    SetScissor(std::nullopt);
    return drawCalls;
}

Image::Image GraphicsDevice::ReadDrawable()
{
    // The drawable remains the active target afterwards. Its content is undefined after a swap, so
    // read it between drawing and Swap.
    SetActiveTarget(nullptr);
    Image::Image image;
    image.Width = _activeRect.Width;
    image.Height = _activeRect.Height;
    image.Format = Image::PixelFormat::Rgba8;
    // The cast comes first so that the product is computed in size_t and cannot overflow an int.
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height * 4);
    std::vector<std::uint8_t> rows(image.Pixels.size());
    TINTARA_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    TINTARA_GL(glReadPixels(0, 0, image.Width, image.Height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data()));
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * 4;
    // GL delivers the bottom row first, so the rows are copied in reverse: with a height of 3,
    // output row 0 comes from row 2.
    for (int y = 0; y < image.Height; ++y)
        std::memcpy(image.Pixels.data() + y * rowBytes, rows.data() + (image.Height - 1 - y) * rowBytes, rowBytes);
    return image;
}

} // namespace Platform::Gfx
