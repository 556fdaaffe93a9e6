#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Platform::Core {

struct Vector2 {
    float x = 0, y = 0;
    friend bool operator==(const Vector2&, const Vector2&) = default;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return { a.x + b.x, a.y + b.y }; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return { a.x - b.x, a.y - b.y }; }
    friend Vector2 operator*(Vector2 a, float s) { return { a.x * s, a.y * s }; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const Vector4&, const Vector4&) = default;
};

// 8-bit RGBA, as stored in textures and image files.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

// Four floats 0..1. operator== is exact; Approximately is the app's colour equality
// (sum of squared channel differences below 1e-10).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;

    static bool Approximately(const Color& p, const Color& q)
    {
        const float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
    static Color FromColor32(Color32 c) { return { c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f }; }
    Color32 ToColor32() const
    {
        auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        return { channel(r), channel(g), channel(b), channel(a) };
    }
    static Color Lerp(const Color& p, const Color& q, float t)
    {
        return { p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t };
    }
};

// Texture index for a normalised coordinate: floor, clamped to 0..size-1 (x = 1 maps to the last pixel).
inline int PixelIndex(float normalised, int size)
{
    const int index = static_cast<int>(std::floor(normalised * static_cast<float>(size)));
    return std::clamp(index, 0, size - 1);
}

} // namespace Platform::Core
