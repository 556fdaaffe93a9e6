/*
 * Turns rotated quads into vertices on the CPU and sends them to the GPU as indexed triangles. The
 * constructor fills the index buffer once with the pattern for Capacity quads and records the
 * attribute layout in a vertex array. Add then appends four vertices to a pending list, which Draw
 * hands to the span overload for upload and drawing before emptying it. Add does not check for
 * space, so callers test IsFull and draw before adding to a full batch.
 */
#include "platform/gfx/QuadBatch.h"

#include "platform/gfx/Gl.h"
#include "platform/gfx/ShaderProgram.h"

#include <cmath>
#include <cstddef>

namespace Platform::Gfx {

static_assert(sizeof(Vertex) == 20 * sizeof(float), "Vertex is read by the GPU as 20 packed floats");

QuadBatch::QuadBatch()
    : _context(Detail::CurrentContextId())
{
    _vertices.reserve(Capacity * 4);
    std::vector<std::uint16_t> indices;
    indices.reserve(Capacity * 6);
    // Both triangles share the diagonal from corner 0 to corner 2, so quad 1 gets 4, 5, 6, 4, 6,
    // 7. The highest index is 2048 * 4 - 1 = 8191, which fits 16 bits.
    for (std::uint16_t q = 0; q < Capacity; ++q) {
        const auto v = static_cast<std::uint16_t>(q * 4);
        for (std::uint16_t i : { 0, 1, 2, 0, 2, 3 })
            indices.push_back(static_cast<std::uint16_t>(v + i));
    }
    TINTARA_GL(glGenVertexArrays(1, &_vao));
    TINTARA_GL(glBindVertexArray(_vao));
    TINTARA_GL(glGenBuffers(1, &_vbo));
    TINTARA_GL(glBindBuffer(GL_ARRAY_BUFFER, _vbo));
    TINTARA_GL(glBufferData(
        GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Capacity * 4 * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW));
    TINTARA_GL(glGenBuffers(1, &_ibo));
    // The element buffer binding is stored in the bound vertex array, so binding _vao in Draw
    // brings the indices back with it.
    TINTARA_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo));
    TINTARA_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
        indices.data(), GL_STATIC_DRAW));
    const struct {
        unsigned Location;
        int Size;
        std::size_t Offset;
    } attributes[] = {
        { Attribute::Position, 2, offsetof(Vertex, Position) },
        { Attribute::TexCoord, 2, offsetof(Vertex, Uv) },
        { Attribute::Color, 4, offsetof(Vertex, Color) },
        { Attribute::Params, 4, offsetof(Vertex, Params) },
        { Attribute::Shape, 4, offsetof(Vertex, Shape) },
        { Attribute::SecondColor, 4, offsetof(Vertex, SecondColor) },
    };
    for (const auto& a : attributes) {
        TINTARA_GL(glEnableVertexAttribArray(a.Location));
        TINTARA_GL(glVertexAttribPointer(
            a.Location, a.Size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(a.Offset)));
    }
    TINTARA_GL(glBindVertexArray(0));
}

QuadBatch::~QuadBatch()
{
    // GL names have meaning in their own context alone; in another one the same numbers could
    // belong to unrelated objects.
    if (_context != Detail::CurrentContextId())
        return;
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
}

void QuadBatch::Add(const Quad& quad)
{
    const float c = std::cos(quad.Rotation), s = std::sin(quad.Rotation);
    const float hx = quad.Size.x * 0.5f, hy = quad.Size.y * 0.5f;
    const struct {
        float X, Y, U, V;
    } corners[] = { { -hx, -hy, quad.Uv.U0, quad.Uv.V0 }, { hx, -hy, quad.Uv.U1, quad.Uv.V0 },
        { hx, hy, quad.Uv.U1, quad.Uv.V1 }, { -hx, hy, quad.Uv.U0, quad.Uv.V1 } };
    for (const auto& k : corners) {
        Vertex v;
        // Rotates the corner about the centre, then moves it: with Size 4x2, Center (10, 10) and a
        // quarter turn, corner (-2, -1) lands at (11, 8).
        v.Position = { quad.Center.x + k.X * c - k.Y * s, quad.Center.y + k.X * s + k.Y * c };
        v.Uv = { k.U, k.V };
        v.Color = quad.Tint;
        v.Params = quad.Params;
        _vertices.push_back(v);
    }
}

void QuadBatch::Draw()
{
    Draw(_vertices);
    _vertices.clear();
}

void QuadBatch::Draw(std::span<const Vertex> vertices)
{
    if (vertices.empty())
        return;
    TINTARA_GL(glBindVertexArray(_vao));
    TINTARA_GL(glBindBuffer(GL_ARRAY_BUFFER, _vbo));
    // Fresh storage of just the bytes used: a draw still reading the old one never stalls this write,
    // and a small batch costs no more than its size.
    TINTARA_GL(
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW));
    // Four vertices become six indices, so 8 vertices draw 12.
    TINTARA_GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr));
    TINTARA_GL(glBindVertexArray(0));
}

} // namespace Platform::Gfx
