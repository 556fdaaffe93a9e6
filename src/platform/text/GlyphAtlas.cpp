/*
 * Packs glyph bitmaps onto horizontal shelves of a square texture. Add is the way in: it asks
 * TryPlace for a free spot, lets Grow enlarge the texture when there is none, and begins a new
 * page once Grow refuses; Blit then writes the pixels. Growing keeps pixel rects valid but changes
 * the size that Uv divides by, so uvs must be computed after the last glyph of a batch is added.
 */
#include "platform/text/GlyphAtlas.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace Platform::Text {

namespace {
constexpr const char* Prefix = "Glyph Atlas - ";
}

GlyphAtlas::GlyphAtlas(Settings settings)
    : _settings(settings)
{
    // MaxSize is raised against the already clamped InitialSize: settings of 0 and 8 become 16 and
    // 16.
    _settings.InitialSize = std::max(_settings.InitialSize, 16);
    _settings.MaxSize = std::max(_settings.MaxSize, _settings.InitialSize);
    _settings.Padding = std::max(_settings.Padding, 0);
    StartPage();
}

// Leaves _page alone, so the constructor starts at page 0 and Add does the counting. The shelves
// are cleared along with the texture because they describe its free space.
void GlyphAtlas::StartPage()
{
    _texture = Gfx::Texture::Create(_settings.InitialSize, _settings.InitialSize, Gfx::TextureFormat::RGBA8);
    _texture->Name = "Glyph atlas";
    _texture->SetFilter(Gfx::FilterMode::Bilinear);
    auto pixels = _texture->Data();
    // With white everywhere, bilinear sampling at a glyph's edge blends only alpha and does not
    // darken the colour.
    for (std::size_t i = 0; i < pixels.size(); i += 4) { // white, no coverage
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        pixels[i + 3] = 0;
    }
    _shelves.clear();
}

GlyphAtlas::Placement GlyphAtlas::Add(
    int width, int height, std::span<const std::uint8_t> coverage, int pitch, Gfx::PixelRect& rect)
{
    rect = {};
    if (width <= 0 || height <= 0)
        return Placement::Placed;
    const int padded = 2 * _settings.Padding;
    // With the default settings the largest glyph side is 2046: 2048 less one pixel of padding at
    // both ends.
    if (width + padded > _settings.MaxSize || height + padded > _settings.MaxSize) {
        Core::Log::Error(std::string(Prefix) + "a glyph of " + std::to_string(width) + "x" + std::to_string(height)
            + " pixels does not fit the atlas; it is not drawn");
        return Placement::Placed;
    }
    auto placement = Placement::Placed;
    // A new page starts at InitialSize again, so it may still grow for this glyph; the result
    // stays NewPage even then.
    while (!TryPlace(width, height, rect)) {
        if (Grow())
            continue;
        ++_page;
        StartPage();
        placement = Placement::NewPage;
    }
    Blit(rect, coverage, pitch);
    return placement;
}

bool GlyphAtlas::TryPlace(int width, int height, Gfx::PixelRect& rect)
{
    const int pad = _settings.Padding;
    const int w = width + 2 * pad, h = height + 2 * pad;
    const int atlasWidth = _texture->Width(), atlasHeight = _texture->Height();
    if (w > atlasWidth || h > atlasHeight)
        return false;
    // The lowest shelf tall enough (and not wastefully taller) with room left.
    Shelf* best = nullptr;
    // A glyph of padded height 20 accepts shelves 20 to 32 high. Shelves are stored bottom to top,
    // so the first match is the lowest.
    for (auto& shelf : _shelves)
        if (shelf.Height >= h && shelf.Height <= h + h / 2 + 2 && shelf.NextX + w <= atlasWidth) {
            best = &shelf;
            break;
        }
    if (!best) {
        const int top = _shelves.empty() ? 0 : _shelves.back().Y + _shelves.back().Height;
        if (top + h > atlasHeight)
            return false;
        _shelves.push_back({ top, h, 0 });
        best = &_shelves.back();
    }
    // The rect leaves out the padding, but the shelf advances by the padded width. A 10x12 glyph
    // with padding 1 on an empty page gets 1, 1, 10, 12 and moves NextX to 12.
    rect = { best->NextX + pad, best->Y + pad, width, height };
    best->NextX += w;
    return true;
}

bool GlyphAtlas::Grow()
{
    const int oldSize = _texture->Width();
    if (oldSize * 2 > _settings.MaxSize)
        return false;
    const int size = oldSize * 2;
    auto grown = Gfx::Texture::Create(size, size, Gfx::TextureFormat::RGBA8);
    grown->Name = _texture->Name;
    grown->SetFilter(Gfx::FilterMode::Bilinear);
    auto to = grown->Data();
    for (std::size_t i = 0; i < to.size(); i += 4) {
        to[i] = to[i + 1] = to[i + 2] = 255;
        to[i + 3] = 0;
    }
    const auto from = std::as_const(*_texture).Data();
    const std::size_t oldRow = static_cast<std::size_t>(oldSize) * 4, newRow = static_cast<std::size_t>(size) * 4;
    // Each row keeps its x and y, so the shelves stay correct and gain room on their right.
    for (int y = 0; y < oldSize; ++y)
        std::memcpy(to.data() + y * newRow, from.data() + y * oldRow, oldRow);
    _texture = std::move(grown);
    return true;
}

void GlyphAtlas::Blit(const Gfx::PixelRect& rect, std::span<const std::uint8_t> coverage, int pitch)
{
    // Bitmap rows run top to bottom, texture rows bottom to top. SetPixel keeps the upload to the
    // rectangle of the glyphs added since the last one.
    for (int row = 0; row < rect.Height; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch);
        // The last row needs only Width bytes, not a full pitch. If coverage runs short, the
        // remaining rows stay transparent.
        if (start + static_cast<std::size_t>(rect.Width) > coverage.size())
            break;
        // For a rect at Y 1 with height 12, bitmap row 0 lands on y 12 and row 11 on y 1.
        const int y = rect.Y + rect.Height - 1 - row;
        for (int x = 0; x < rect.Width; ++x)
            _texture->SetPixel(rect.X + x, y, { 255, 255, 255, coverage[start + x] });
    }
}

Gfx::UvRect GlyphAtlas::Uv(const Gfx::PixelRect& rect) const
{
    const float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    return { rect.X / w, rect.Y / h, (rect.X + rect.Width) / w, (rect.Y + rect.Height) / h };
}

} // namespace Platform::Text
