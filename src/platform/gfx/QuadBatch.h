#pragma once

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Gfx {

// Vertex storage for up to Capacity quads per draw call: one dynamic vertex buffer, one fixed index buffer.
class QuadBatch {
public:
    static constexpr std::size_t Capacity = 2048;

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Add(const Quad& quad);
    std::size_t Count() const { return _count; }
    bool IsFull() const { return _count == Capacity; }
    // Draws the quads added since the last draw with the program that is in use, then empties the batch.
    void Draw();

private:
    std::vector<float> _vertices;
    std::size_t _count = 0;
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    std::uint64_t _context;
};

} // namespace Platform::Gfx
