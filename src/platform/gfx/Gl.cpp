/*
 * Holds the GL bookkeeping shared across the library: the current context's number, the texture
 * memory counted on it, and whether calls are checked for errors. A new context takes a number
 * from NextContextId and becomes current through SetCurrentContextId, which resets the texture
 * count. The state is plain globals without locking, so calls must not overlap between threads.
 */
#include "platform/gfx/Gl.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace Platform::Gfx::Detail {
namespace {

std::uint64_t g_currentContext = 0;
std::uint64_t g_lastContext = 0;
GpuTextureCount g_textures;
// Not reset with the context, unlike g_textures: bytes deleted earlier still count until asked
// for.
std::int64_t g_deletedSinceAsked = 0;

const char* ErrorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown GL error";
    }
}

bool ReadChecksSetting()
{
#ifndef NDEBUG
    return true;
#else
    const char* value = std::getenv("TINTARA_GL_DEBUG");
    return value != nullptr && std::string_view(value) == "1";
#endif
}

} // namespace

bool GlChecksEnabled()
{
    // Evaluated once, so changing the environment variable later has no effect.
    static const bool enabled = ReadChecksSetting();
    return enabled;
}

void CheckGlError(const char* call, const char* file, int line)
{
    // GL can hold several error flags, and each glGetError returns and clears one.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Core::Log::Error(
            std::string("GL error ") + ErrorName(error) + " in " + call + " at " + file + ":" + std::to_string(line));
    }
}

std::uint64_t CurrentContextId()
{
    return g_currentContext;
}
void SetCurrentContextId(std::uint64_t id)
{
    // What the old context held went with it.
    if (id != g_currentContext)
        g_textures = {};
    g_currentContext = id;
}
std::uint64_t NextContextId()
{
    // Counts from 1, keeping 0 for no context.
    return ++g_lastContext;
}

PFNGLTEXBUFFEREXTPROC TexBufferFunction()
{
    // Tries the core name first, then the extension spellings, which share its signature.
    for (const char* name : { "glTexBuffer", "glTexBufferEXT", "glTexBufferOES" })
        if (void* function = SDL_GL_GetProcAddress(name))
            return reinterpret_cast<PFNGLTEXBUFFEREXTPROC>(function);
    return nullptr;
}

void CountTextureMade(std::int64_t bytes)
{
    ++g_textures.Textures;
    g_textures.Bytes += bytes;
}

void CountTextureDeleted(std::int64_t bytes)
{
    --g_textures.Textures;
    g_textures.Bytes -= bytes;
    g_deletedSinceAsked += bytes;
}

std::int64_t TakeBytesDeletedSinceLastAsked()
{
    return std::exchange(g_deletedSinceAsked, 0);
}

GpuTextureCount TexturesOnContext()
{
    return g_textures;
}

} // namespace Platform::Gfx::Detail
