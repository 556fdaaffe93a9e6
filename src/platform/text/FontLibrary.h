#pragma once

#include "platform/gfx/Texture.h"
#include "platform/text/GlyphAtlas.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Text {

// One glyph of a shaped run, in pixels of the size it was shaped at (x right, y up).
struct ShapedGlyph {
    std::uint32_t GlyphIndex = 0;
    std::uint32_t Cluster = 0; // byte offset of its text in the shaped UTF-8
    float AdvanceX = 0;
    float OffsetX = 0, OffsetY = 0;
    bool Space = false; // shows a space: a line may break here, and it draws nothing
};

// Vertical metrics of a face as fractions of the em.
struct FaceMetrics {
    float Ascender = 0.8f;
    float Descender = -0.2f; // negative: below the baseline
};

// The app's fonts by name: "regular" and "bold" (Noto Sans) and "icons" (Material Icons, whose
// ligatures turn icon names into icon glyphs). Shapes text with HarfBuzz and rasterises glyphs with
// FreeType into one shared glyph atlas. Main thread only.
class FontLibrary {
public:
    struct FontFile {
        std::string Name; // "regular", "bold", "icons"
        std::string FileName; // looked up in the font folder first, then in SystemFolder
        std::filesystem::path SystemFolder;
    };
    // The app's three fonts.
    static std::vector<FontFile> DefaultFonts();

    // Loads each font from fontFolder (<assets>/fonts) or its system folder. A font found nowhere is
    // logged once; text in it lays out empty.
    explicit FontLibrary(const std::filesystem::path& fontFolder, const std::vector<FontFile>& fonts = DefaultFonts(),
        GlyphAtlas::Settings atlas = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool HasFont(std::string_view name) const;
    FaceMetrics Metrics(std::string_view font) const;

    // Shapes one run (no line breaks inside) at a pixel size; false when the font is missing.
    // `out` is cleared and reused.
    bool Shape(std::string_view font, std::string_view utf8, int pixelSize, std::vector<ShapedGlyph>& out);
    // The glyph rasterised at a pixel size, placed in the atlas on first use. nullptr for a missing font.
    const AtlasGlyph* Glyph(std::string_view font, std::uint32_t glyphIndex, int pixelSize);

    GlyphAtlas& Atlas() { return *_atlas; }
    const GlyphAtlas& Atlas() const { return *_atlas; }

    // Pixel sizes glyphs are rasterised at: whole pixels for small text, coarser steps for large text,
    // so zooming or scaling UI reuses a few sizes instead of filling the atlas.
    static int QuantisePixelSize(float pixels);

private:
    struct Face;
    Face* Find(std::string_view name) const;
    void Load(const std::filesystem::path& fontFolder, const FontFile& file);

    void* _library = nullptr; // FT_Library
    std::vector<std::unique_ptr<Face>> _faces;
    std::set<std::string, std::less<>> _configured; // every font name asked for at start
    mutable std::set<std::string, std::less<>> _unknownLogged; // names never configured, logged once
    std::unique_ptr<GlyphAtlas> _atlas;
};

// The text that shows an icon of the icons font: its ligature name ("home", "undo", "arrow_back").
std::string IconGlyph(std::string_view name);
// The text of an icon by its codepoint in the icons font (U+E88A is "home"); UTF-8.
std::string IconGlyph(char32_t codepoint);

} // namespace Platform::Text
