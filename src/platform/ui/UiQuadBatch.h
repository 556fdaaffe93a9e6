#pragma once

#include "platform/core/Math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Ui {

// Vertex locations of the UI shader beyond the device's standard four (position, uv, colour, params).
namespace UiAttribute {
inline constexpr unsigned Shape = 4; // vec4 a_Shape: corner radius, outline width (pixels), mode
inline constexpr unsigned OutlineColor = 5; // vec4 a_OutlineColor
} // namespace UiAttribute

// One corner of a UI quad, in the target's pixels.
struct UiVertex {
    Core::Vector2 Position;
    Core::Vector2 Uv;
    Core::Color Color;
    Core::Vector2 Local; // pixels from the quad's centre, unrotated
    Core::Vector2 HalfSize;
    float Radius = 0, OutlineWidth = 0, Mode = 0, Unused = 0;
    Core::Color OutlineColor;
};

// Vertex storage for UI quads: one dynamic vertex buffer and a fixed index buffer, drawn with the
// program in use.
class UiQuadBatch {
public:
    static constexpr std::size_t Capacity = 2048;

    UiQuadBatch();
    ~UiQuadBatch();
    UiQuadBatch(const UiQuadBatch&) = delete;
    UiQuadBatch& operator=(const UiQuadBatch&) = delete;

    // Corners bottom-left, bottom-right, top-right, top-left.
    void Add(const std::array<UiVertex, 4>& corners);
    std::size_t Count() const { return _vertices.size() / 4; }
    bool IsFull() const { return Count() == Capacity; }
    void Draw();
    void Clear() { _vertices.clear(); }

private:
    std::vector<UiVertex> _vertices;
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    std::uint64_t _context;
};

} // namespace Platform::Ui
