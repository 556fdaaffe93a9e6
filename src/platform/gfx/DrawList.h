#pragma once

#include "platform/core/Math.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Texture.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace Platform::Gfx {

class Material;

// One corner of a quad in the active target's pixels: the layout every batched draw sends
// (attributes Position, TexCoord, Color, Params, Shape, SecondColor).
struct Vertex {
    Core::Vector2 Position;
    Core::Vector2 Uv;
    Core::Color Color;
    Core::Vector4 Params;
    Core::Vector4 Shape;
    Core::Color SecondColor;
};

// Corners bottom-left, bottom-right, top-right, top-left.
using QuadCorners = std::array<Vertex, 4>;

// Quads recorded now and drawn later by GraphicsDevice::Execute, in order, as runs that share a
// material, a main texture and a clip. Clearing keeps the storage, so a frame like the last one
// records without allocating.
class DrawList {
public:
    struct Batch {
        Material* DrawMaterial = nullptr;
        TexturePtr MainTexture; // set as "_MainTex" before the draw; nullptr keeps the material's own
        std::optional<PixelRect> Clip; // scissor rectangle of the target; nullopt draws everywhere
        std::size_t FirstQuad = 0, QuadCount = 0;
    };

    void Clear();
    // Continues the last batch when material, texture and clip are the same, else starts one.
    void Add(const QuadCorners& corners, Material& material, const TexturePtr& mainTexture,
        const std::optional<PixelRect>& clip);

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<Batch>& Batches() const { return _batches; }
    bool Empty() const { return _batches.empty(); }

private:
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
};

} // namespace Platform::Gfx
