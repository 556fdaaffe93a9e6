#pragma once

#include "platform/gfx/DrawList.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform::Gfx {

// The device's one batcher: up to Capacity quads of Vertex per draw call from one dynamic vertex
// buffer and one fixed index buffer, drawn with the program in use.
class QuadBatch {
public:
    static constexpr std::size_t Capacity = 2048;

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Add(const Quad& quad);
    std::size_t Count() const { return _vertices.size() / 4; }
    bool IsFull() const { return Count() == Capacity; }
    // Draws the quads added since the last draw, then empties the batch.
    void Draw();
    // Draws quads recorded elsewhere (four vertices each, at most Capacity) without copying them.
    void Draw(std::span<const Vertex> vertices);

private:
    std::vector<Vertex> _vertices;
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    std::uint64_t _context;
};

} // namespace Platform::Gfx
