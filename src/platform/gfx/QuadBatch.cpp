#include "platform/gfx/QuadBatch.h"

#include "platform/gfx/Gl.h"
#include "platform/gfx/ShaderProgram.h"

#include <cmath>

namespace Platform::Gfx {
namespace {

// position 2, uv 2, colour 4, params 4
constexpr std::size_t FloatsPerVertex = 12;

} // namespace

QuadBatch::QuadBatch()
    : _context(Detail::CurrentContextId())
{
    _vertices.reserve(Capacity * 4 * FloatsPerVertex);
    std::vector<std::uint16_t> indices;
    indices.reserve(Capacity * 6);
    for (std::uint16_t q = 0; q < Capacity; ++q) {
        const std::uint16_t v = static_cast<std::uint16_t>(q * 4);
        for (std::uint16_t i : { 0, 1, 2, 0, 2, 3 })
            indices.push_back(static_cast<std::uint16_t>(v + i));
    }
    TINTARA_GL(glGenVertexArrays(1, &_vao));
    TINTARA_GL(glBindVertexArray(_vao));
    TINTARA_GL(glGenBuffers(1, &_vbo));
    TINTARA_GL(glBindBuffer(GL_ARRAY_BUFFER, _vbo));
    TINTARA_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Capacity * 4 * FloatsPerVertex * sizeof(float)),
        nullptr, GL_DYNAMIC_DRAW));
    TINTARA_GL(glGenBuffers(1, &_ibo));
    TINTARA_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo));
    TINTARA_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
        indices.data(), GL_STATIC_DRAW));
    const struct {
        unsigned Location;
        int Size;
        std::size_t Offset;
    } attributes[] = { { Attribute::Position, 2, 0 }, { Attribute::TexCoord, 2, 2 }, { Attribute::Color, 4, 4 },
        { Attribute::Params, 4, 8 } };
    for (const auto& a : attributes) {
        TINTARA_GL(glEnableVertexAttribArray(a.Location));
        TINTARA_GL(glVertexAttribPointer(a.Location, a.Size, GL_FLOAT, GL_FALSE, FloatsPerVertex * sizeof(float),
            reinterpret_cast<const void*>(a.Offset * sizeof(float))));
    }
    TINTARA_GL(glBindVertexArray(0));
}

QuadBatch::~QuadBatch()
{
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
        _vertices.insert(_vertices.end(),
            { quad.Center.x + k.X * c - k.Y * s, quad.Center.y + k.X * s + k.Y * c, k.U, k.V, quad.Tint.r, quad.Tint.g,
                quad.Tint.b, quad.Tint.a, quad.Params.x, quad.Params.y, quad.Params.z, quad.Params.w });
    }
    ++_count;
}

void QuadBatch::Draw()
{
    if (_count > 0) {
        TINTARA_GL(glBindVertexArray(_vao));
        TINTARA_GL(glBindBuffer(GL_ARRAY_BUFFER, _vbo));
        // Orphan the old storage so a draw still reading it never stalls this write.
        TINTARA_GL(glBufferData(GL_ARRAY_BUFFER,
            static_cast<GLsizeiptr>(Capacity * 4 * FloatsPerVertex * sizeof(float)), nullptr, GL_DYNAMIC_DRAW));
        TINTARA_GL(glBufferSubData(
            GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data()));
        TINTARA_GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_count * 6), GL_UNSIGNED_SHORT, nullptr));
        TINTARA_GL(glBindVertexArray(0));
    }
    _vertices.clear();
    _count = 0;
}

} // namespace Platform::Gfx
