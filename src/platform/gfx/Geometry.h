#pragma once

#include "platform/core/Math.h"

#include <array>
#include <cmath>

namespace Platform::Gfx {

// A pixel rectangle; (X, Y) is its bottom-left corner, as GL counts pixels.
struct PixelRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Texture-coordinate rectangle (u0, v0) to (u1, v1).
struct UvRect {
    float U0 = 0, V0 = 0, U1 = 1, V1 = 1;
};

// Column-major 4x4 matrix, as GL uniforms take it.
struct Matrix4 {
    std::array<float, 16> M { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    static Matrix4 Identity() { return {}; }
    // Maps x in [left, right] and y in [bottom, top] to clip space.
    static Matrix4 Ortho(float left, float right, float bottom, float top)
    {
        Matrix4 m;
        m.M[0] = 2.f / (right - left);
        m.M[5] = 2.f / (top - bottom);
        m.M[10] = -1.f;
        m.M[12] = -(right + left) / (right - left);
        m.M[13] = -(top + bottom) / (top - bottom);
        return m;
    }
    // Pixel space of a target: (0, 0) its bottom-left corner, (width, height) its top-right.
    static Matrix4 PixelSpace(int width, int height)
    {
        return Ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height));
    }
    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b)
    {
        Matrix4 r;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += a.M[k * 4 + row] * b.M[col * 4 + k];
                r.M[col * 4 + row] = sum;
            }
        return r;
    }
    // Transforms a point (z = 0, w = 1) and returns x, y.
    Core::Vector2 Apply(Core::Vector2 p) const
    {
        return { M[0] * p.x + M[4] * p.y + M[12], M[1] * p.x + M[5] * p.y + M[13] };
    }
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

// One textured quad in the active target's pixel space, e.g. one brush stamp.
struct Quad {
    Core::Vector2 Center;
    Core::Vector2 Size { 1, 1 };
    float Rotation = 0; // radians, counter-clockwise
    Core::Color Tint { 1, 1, 1, 1 };
    // Free per-quad data for the shader (attribute a_Params).
    Core::Vector4 Params;
    UvRect Uv;
};

} // namespace Platform::Gfx
