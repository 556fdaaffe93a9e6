/*
 * Makes, reads back and frees a GL storage buffer, with an optional texel-buffer view over the
 * same memory. A failed creation is logged and leaves the buffer name at zero, so callers get an
 * object either way and have to ask IsValid. The context current at construction is remembered,
 * and GL names are deleted, or the view made, only while that context is still current.
 */
#include "platform/gfx/ComputeBuffer.h"

#include "platform/core/Log.h"
#include "platform/gfx/Gl.h"

#include <cstring>
#include <vector>

namespace Platform::Gfx {

std::shared_ptr<ComputeBuffer> ComputeBuffer::Create(int count, int stride)
{
    return std::shared_ptr<ComputeBuffer>(new ComputeBuffer(count, stride));
}

ComputeBuffer::ComputeBuffer(int count, int stride)
    : _count(count)
    , _stride(stride)
{
    _context = Detail::CurrentContextId();
    constexpr GLsizeiptr Quad = 16;
    // Rounds up to whole 16-byte steps: 5 elements of 4 bytes are 20 bytes, (20 + 15) / 16 is 2,
    // so 32 are allocated.
    const auto bytes = (static_cast<GLsizeiptr>(count) * stride + Quad - 1) / Quad * Quad;
    if (_context == 0 || count <= 0 || stride <= 0) {
        Core::Log::Error("Compute - a buffer of " + std::to_string(count) + " x " + std::to_string(stride)
            + " bytes cannot be made");
        return;
    }
    TINTARA_GL(glGenBuffers(1, &_buffer));
    TINTARA_GL(glBindBuffer(GL_SHADER_STORAGE_BUFFER, _buffer));
    // glBufferData without data would leave the contents undefined, so zeros are uploaded.
    std::vector<std::uint8_t> zeros(static_cast<std::size_t>(bytes), 0);
    glBufferData(GL_SHADER_STORAGE_BUFFER, bytes, zeros.data(), GL_DYNAMIC_COPY);
    if (glGetError() != GL_NO_ERROR) {
        Core::Log::Error("Compute - the GPU refused a buffer of " + std::to_string(bytes) + " bytes");
        glDeleteBuffers(1, &_buffer);
        _buffer = 0;
    }
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
}

ComputeBuffer::~ComputeBuffer()
{
    Release();
}

void ComputeBuffer::Release()
{
    // On another context the same numbers could name other objects, so they are just forgotten.
    // Zeroing them also lets the destructor follow an explicit Release.
    if (_context == Detail::CurrentContextId()) {
        if (_texelBuffer)
            glDeleteTextures(1, &_texelBuffer);
        if (_buffer)
            glDeleteBuffers(1, &_buffer);
    }
    _texelBuffer = 0;
    _buffer = 0;
}

unsigned ComputeBuffer::GlTexelBuffer()
{
    if (_texelBuffer || !_buffer || _context != Detail::CurrentContextId())
        return _texelBuffer;
    const auto texBuffer = Detail::TexBufferFunction();
    // The view is R32F, one 4-byte float per texel, so other strides are refused.
    if (!texBuffer || _stride != 4) {
        Core::Log::Error("Compute - a buffer of " + std::to_string(_stride)
            + "-byte elements cannot be a texel buffer on this device");
        return 0;
    }
    // Made while a kernel's buffers are being bound: the texel buffer bound to the active unit stays.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_BUFFER_EXT, &bound);
    TINTARA_GL(glGenTextures(1, &_texelBuffer));
    TINTARA_GL(glBindTexture(GL_TEXTURE_BUFFER_EXT, _texelBuffer));
    TINTARA_GL(texBuffer(GL_TEXTURE_BUFFER_EXT, GL_R32F, _buffer));
    TINTARA_GL(glBindTexture(GL_TEXTURE_BUFFER_EXT, static_cast<GLuint>(bound)));
    return _texelBuffer;
}

bool ComputeBuffer::GetData(std::span<std::uint8_t> into) const
{
    // Leaves out the padding: 5 elements of 4 bytes read back 20 bytes, not 32.
    const auto bytes = static_cast<std::size_t>(_count) * _stride;
    if (!_buffer || into.size() < bytes)
        return false;
    // Makes earlier shader writes visible to the mapping below.
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, _buffer);
    const void* mapped = glMapBufferRange(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
    if (mapped)
        std::memcpy(into.data(), mapped, bytes);
    glUnmapBuffer(GL_SHADER_STORAGE_BUFFER);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    return mapped != nullptr;
}

} // namespace Platform::Gfx
