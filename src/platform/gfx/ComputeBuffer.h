#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace Platform::Gfx {

// A GPU storage buffer of `count` elements of `stride` bytes, zero-filled when made, its storage
// padded to whole 16 bytes so a kernel may store a vec4 over the last elements. Needs a device that
// supports compute. Must not outlive its device.
class ComputeBuffer {
public:
    static std::shared_ptr<ComputeBuffer> Create(int count, int stride);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    int Count() const { return _count; }
    int Stride() const { return _stride; }
    bool IsValid() const { return _buffer != 0; }
    void Release();
    unsigned GlBuffer() const { return _buffer; }
    // The buffer seen as a texel buffer of 32-bit floats, for kernels that fetch or store it as
    // samplerBuffer or imageBuffer: made on first use, 0 (logged) where the device has no texel
    // buffers or the elements are not 4 bytes.
    unsigned GlTexelBuffer();
    // Reads the buffer back (tests and tools); `into` must hold Count() * Stride() bytes.
    bool GetData(std::span<std::uint8_t> into) const;

private:
    ComputeBuffer(int count, int stride);

    int _count;
    int _stride;
    unsigned _buffer = 0;
    unsigned _texelBuffer = 0;
    std::uint64_t _context = 0;
};

using ComputeBufferPtr = std::shared_ptr<ComputeBuffer>;

} // namespace Platform::Gfx
