#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform::Text {

// A glyph bitmap placed in the atlas; bearings and sizes in pixels of its raster size.
struct AtlasGlyph {
    Gfx::PixelRect Pixels; // where it sits in the atlas page; empty for blank glyphs (spaces)
    int BearingX = 0; // left edge from the pen position
    int BearingY = 0; // top edge above the baseline
    std::uint64_t Page = 0; // the page it was placed on
};

// Glyph coverage packed on shelves into an RGBA8 texture (white, coverage in alpha). When a page is
// full it grows (doubling, pixels kept in place) up to MaxSize; past that a fresh page begins and the
// owner must forget the glyphs of the old one. Textures already handed out stay valid: a grown or
// replaced page is a new texture, so older layouts keep drawing from the one they hold.
class GlyphAtlas {
public:
    struct Settings {
        int InitialSize = 512;
        int MaxSize = 2048;
        int Padding = 1; // empty pixels around each glyph so bilinear sampling does not bleed
    };
    explicit GlyphAtlas(Settings settings);

    enum class Placement { Placed, NewPage };
    // Copies a coverage bitmap (rows top to bottom, `pitch` bytes per row) into the atlas and returns
    // its rect. NewPage: the current page was full and a new one began; the rect is on the new page.
    Placement Add(int width, int height, std::span<const std::uint8_t> coverage, int pitch, Gfx::PixelRect& rect);

    // The current page texture (bilinear, clamped). Its pending changes go to the GPU on upload.
    const Gfx::TexturePtr& Texture() const { return _texture; }
    // Increases whenever a new page begins (not when the page grows).
    std::uint64_t Page() const { return _page; }
    int Width() const { return _texture->Width(); }
    int Height() const { return _texture->Height(); }
    Gfx::UvRect Uv(const Gfx::PixelRect& rect) const;

private:
    struct Shelf {
        int Y = 0, Height = 0, NextX = 0;
    };
    bool TryPlace(int width, int height, Gfx::PixelRect& rect);
    bool Grow();
    void StartPage();
    void Blit(const Gfx::PixelRect& rect, std::span<const std::uint8_t> coverage, int pitch);

    Settings _settings;
    Gfx::TexturePtr _texture;
    std::vector<Shelf> _shelves;
    std::uint64_t _page = 0;
};

} // namespace Platform::Text
