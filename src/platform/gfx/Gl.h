#pragma once

// The one place that includes the GL ES headers; everything in this library includes this. The 3.1
// entry points (compute) are called only on a context whose capability level offers them.
#include <GLES3/gl31.h>
// After the core header: texel buffers (core in 3.2) are reached through their extension's names.
#include <GLES2/gl2ext.h>
#include <cstdint>

namespace Platform::Gfx::Detail {

// True when debug builds or TINTARA_GL_DEBUG=1 ask for every GL call to be checked.
bool GlChecksEnabled();
// Logs any pending GL error with the call that raised it.
void CheckGlError(const char* call, const char* file, int line);

// The live GL context, as seen by objects that may outlive it (textures made before or after a device).
// Zero means no context; each new context gets a new number so stale GL names are never deleted.
std::uint64_t CurrentContextId();
void SetCurrentContextId(std::uint64_t id);
std::uint64_t NextContextId();

// glTexBuffer of GL ES 3.2, or of the texel-buffer extensions on 3.1; nullptr where the driver has none.
PFNGLTEXBUFFEREXTPROC TexBufferFunction();

// Textures and render targets alive on the current context, and the bytes the GPU holds for them.
// Counted by the objects themselves as they make and delete their GL storage; a new context starts at zero.
struct GpuTextureCount {
    int Textures = 0;
    std::int64_t Bytes = 0;
};
void CountTextureMade(std::int64_t bytes);
void CountTextureDeleted(std::int64_t bytes);
// Bytes deleted since the last call, which starts the count again.
std::int64_t TakeBytesDeletedSinceLastAsked();
GpuTextureCount TexturesOnContext();

} // namespace Platform::Gfx::Detail

#define TINTARA_GL(call)                                                                                               \
    do {                                                                                                               \
        call;                                                                                                          \
        if (::Platform::Gfx::Detail::GlChecksEnabled())                                                                \
            ::Platform::Gfx::Detail::CheckGlError(#call, __FILE__, __LINE__);                                          \
    } while (0)
