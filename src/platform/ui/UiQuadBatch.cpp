/*
 * Collects quads in memory and sends them to the GPU in one draw call. The constructor records the
 * buffers and vertex layout in a vertex array once; Add then only appends to `_vertices`, and Draw
 * uploads what has gathered, draws it and empties the list for the next batch. The shader program
 * and its state must be set before Draw.
 */
#include "platform/ui/UiQuadBatch.h"

#include "platform/gfx/Gl.h"
#include "platform/gfx/ShaderProgram.h"

#include <cstddef>

namespace Platform::Ui {

static_assert(sizeof(UiVertex) == 20 * sizeof(float), "UiVertex is read by the GPU as 20 packed floats");

UiQuadBatch::UiQuadBatch()
    : _context(Gfx::Detail::CurrentContextId())
{
    _vertices.reserve(Capacity * 4);
    std::vector<std::uint16_t> indices;
    indices.reserve(Capacity * 6);
    // Two triangles per quad share its first and third corners: quad 1 gets 4, 5, 6, 4, 6, 7. The
    // highest index is 2047 * 4 + 3 = 8191, well within 16 bits.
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
        GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Capacity * 4 * sizeof(UiVertex)), nullptr, GL_DYNAMIC_DRAW));
    TINTARA_GL(glGenBuffers(1, &_ibo));
    // The vertex array remembers this binding, so it has to be bound already here, and Draw does
    // not bind the index buffer again.
    TINTARA_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo));
    TINTARA_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
        indices.data(), GL_STATIC_DRAW));
    // Two entries read past the field they name: Params takes Local and HalfSize together, and
    // Shape takes the four floats from Radius to Unused. Those fields must stay adjacent and in
    // this order.
    const struct {
        unsigned Location;
        int Size;
        std::size_t Offset;
    } attributes[] = {
        { Gfx::Attribute::Position, 2, offsetof(UiVertex, Position) },
        { Gfx::Attribute::TexCoord, 2, offsetof(UiVertex, Uv) },
        { Gfx::Attribute::Color, 4, offsetof(UiVertex, Color) },
        { Gfx::Attribute::Params, 4, offsetof(UiVertex, Local) },
        { UiAttribute::Shape, 4, offsetof(UiVertex, Radius) },
        { UiAttribute::OutlineColor, 4, offsetof(UiVertex, OutlineColor) },
    };
    for (const auto& a : attributes) {
        TINTARA_GL(glEnableVertexAttribArray(a.Location));
        TINTARA_GL(glVertexAttribPointer(
            a.Location, a.Size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(a.Offset)));
    }
    TINTARA_GL(glBindVertexArray(0));
}

UiQuadBatch::~UiQuadBatch()
{
    // GL names belong to the context that made them; in another one the same numbers may stand for
    // other objects.
    if (_context != Gfx::Detail::CurrentContextId())
        return;
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
}

// The caller keeps Count within Capacity, because both GPU buffers are sized for that many quads.
void UiQuadBatch::Add(const std::array<UiVertex, 4>& corners)
{
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
}

void UiQuadBatch::Draw()
{
    if (_vertices.empty())
        return;
    TINTARA_GL(glBindVertexArray(_vao));
    TINTARA_GL(glBindBuffer(GL_ARRAY_BUFFER, _vbo));
    TINTARA_GL(glBufferSubData(
        GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(UiVertex)), _vertices.data()));
    TINTARA_GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(Count() * 6), GL_UNSIGNED_SHORT, nullptr));
    TINTARA_GL(glBindVertexArray(0));
    // Clearing keeps the reserved memory, so the next batch fills up without allocating.
    _vertices.clear();
}

} // namespace Platform::Ui
