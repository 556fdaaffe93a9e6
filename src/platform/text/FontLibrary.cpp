/*
 * Loads fonts, shapes text with HarfBuzz and draws single glyphs with FreeType into a shared
 * atlas. Shape turns UTF-8 into glyph indices and positions; a caller passes those indices to
 * Glyph, with the same font and pixel size, to get each bitmap's place in the atlas. Both find
 * their Face by name, and each Face keeps its own cache of drawn glyphs. The atlas is shared by
 * all faces, so when it starts a new page the caches of all faces are emptied together.
 */
#include "platform/text/FontLibrary.h"

#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include <fstream>
#include <hb-ot.h>
#include <hb.h>
#include <iterator>
#include <system_error>

namespace Platform::Text {

namespace {
constexpr const char* Prefix = "Fonts - ";
constexpr int LargestPixelSize = 256;

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The library handle is kept as a void pointer and gets its FreeType type back here.
FT_Library AsLibrary(void* library)
{
    return static_cast<FT_Library>(library);
}
} // namespace

// Owns the FreeType and HarfBuzz objects of one font. The destructor body runs before the members
// go, so Bytes outlives the objects that read from it.
struct FontLibrary::Face {
    std::string Name;
    std::vector<std::uint8_t> Bytes; // shared by FreeType and HarfBuzz, alive as long as both
    FT_Face Ft = nullptr;
    hb_face_t* HbFace = nullptr;
    hb_font_t* HbFont = nullptr;
    hb_buffer_t* Buffer = nullptr;
    FaceMetrics Metrics;
    // The size last set on Ft; 0 means none yet, so the first drawn glyph sets it.
    int FtPixelSize = 0;
    std::unordered_map<std::uint64_t, AtlasGlyph> Glyphs; // (pixel size << 32) | glyph index

    ~Face()
    {
        if (Buffer)
            hb_buffer_destroy(Buffer);
        if (HbFont)
            hb_font_destroy(HbFont);
        if (HbFace)
            hb_face_destroy(HbFace);
        if (Ft)
            FT_Done_Face(Ft);
    }
};

std::vector<FontLibrary::FontFile> FontLibrary::DefaultFonts()
{
    const std::filesystem::path noto = "/usr/share/fonts/truetype/noto";
    const std::filesystem::path icons = "/usr/share/fonts/truetype/material-design-icons-iconfont";
    return { { "regular", "NotoSans-Regular.ttf", noto }, { "bold", "NotoSans-Bold.ttf", noto },
        { "icons", "MaterialIcons-Regular.ttf", icons } };
}

FontLibrary::FontLibrary(
    const std::filesystem::path& fontFolder, const std::vector<FontFile>& fonts, GlyphAtlas::Settings atlas)
    : _atlas(std::make_unique<GlyphAtlas>(atlas))
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Core::Log::Error(std::string(Prefix) + "FreeType could not start; no text is drawn");
        return;
    }
    _library = library;
    for (const auto& file : fonts) {
        _configured.insert(file.Name);
        Load(fontFolder, file);
    }
}

FontLibrary::~FontLibrary()
{
    // FT_Done_FreeType also frees faces still open, so a Face destroyed after it would call
    // FT_Done_Face on freed memory.
    _faces.clear(); // faces before the library that made them
    if (_library)
        FT_Done_FreeType(AsLibrary(_library));
}

void FontLibrary::Load(const std::filesystem::path& fontFolder, const FontFile& file)
{
    std::error_code error;
    std::filesystem::path path = fontFolder / file.FileName;
    // An empty fontFolder is tested by itself, because the joined path would then be looked up in
    // the current folder.
    if (fontFolder.empty() || !std::filesystem::is_regular_file(path, error))
        path = file.SystemFolder / file.FileName;
    auto face = std::make_unique<Face>();
    face->Name = file.Name;
    face->Bytes = ReadAll(path);
    const bool opened = !face->Bytes.empty()
        && FT_New_Memory_Face(
               AsLibrary(_library), face->Bytes.data(), static_cast<FT_Long>(face->Bytes.size()), 0, &face->Ft)
            == 0;
    // Bitmap-only fonts are refused, since glyphs are drawn at arbitrary sizes and the metrics
    // below need an em size. On return the unique_ptr destroys the half-built Face, whose
    // destructor skips what is still null.
    if (!opened || !FT_IS_SCALABLE(face->Ft)) {
        Core::Log::Error(std::string(Prefix) + "font \"" + file.Name + "\" (" + file.FileName + ") not found in "
            + fontFolder.string() + " or " + file.SystemFolder.string() + ", or not readable; its text is not drawn");
        return;
    }
    // The blob refers to Bytes without copying, so Bytes must not be changed or resized from here
    // on.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(face->Bytes.data()),
        static_cast<unsigned>(face->Bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face->HbFace = hb_face_create(blob, 0);
    // This drops only the local reference; the HarfBuzz face holds its own.
    hb_blob_destroy(blob);
    face->HbFont = hb_font_create(face->HbFace);
    face->Buffer = hb_buffer_create();
    const float em = static_cast<float>(face->Ft->units_per_EM);
    // Metrics are fractions of the em, to be multiplied by a pixel size: with 1000 units per em,
    // an ascender of 1050 gives 1.05. The descender is normally negative.
    face->Metrics = { face->Ft->ascender / em, face->Ft->descender / em };
    _faces.push_back(std::move(face));
}

// Returns a pointer the library keeps owning, or null for a font that is not loaded. If two faces
// share a name, the one loaded first wins.
FontLibrary::Face* FontLibrary::Find(std::string_view name) const
{
    for (const auto& face : _faces)
        if (face->Name == name)
            return face.get();
    // Fonts that failed to load were logged then; a name never configured is logged on first use.
    if (!_configured.contains(name) && _unknownLogged.emplace(name).second)
        Core::Log::Error(std::string(Prefix) + "no font named \"" + std::string(name) + "\"; its text is not drawn");
    return nullptr;
}

bool FontLibrary::HasFont(std::string_view name) const
{
    return Find(name) != nullptr;
}

FaceMetrics FontLibrary::Metrics(std::string_view font) const
{
    const Face* face = Find(font);
    return face ? face->Metrics : FaceMetrics {};
}

// Fills out with one entry per glyph, which need not match the number of characters, as ligatures
// merge several into one. An unknown font leaves out empty and returns false. The face's buffer
// and scale are reused and changed on each call.
bool FontLibrary::Shape(std::string_view font, std::string_view utf8, int pixelSize, std::vector<ShapedGlyph>& out)
{
    out.clear();
    Face* face = Find(font);
    if (!face)
        return false;
    hb_buffer_t* buffer = face->Buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    // Direction, script and language are guessed from the text itself; hb_shape needs the
    // direction set.
    hb_buffer_guess_segment_properties(buffer);
    // 26.6 fixed point, so positions come back in 1/64 pixel.
    hb_font_set_scale(face->HbFont, pixelSize * 64, pixelSize * 64);
    hb_shape(face->HbFont, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // The cluster is a byte offset into utf8, so it leads back to the character the glyph came
        // from.
        const bool space = info[i].cluster < utf8.size() && utf8[info[i].cluster] == ' ';
        // Dividing by 64 undoes the scale: at 16 pixels the scale is 1024, and an advance of 608
        // becomes 9.5 pixels.
        out.push_back({ info[i].codepoint, info[i].cluster, position[i].x_advance / 64.f, position[i].x_offset / 64.f,
            position[i].y_offset / 64.f, space });
    }
    return true;
}

// Returns the cached glyph or draws it on first use. The pointer stays good while other glyphs are
// added, but not once a new atlas page empties the caches, so callers should not keep it.
const AtlasGlyph* FontLibrary::Glyph(std::string_view font, std::uint32_t glyphIndex, int pixelSize)
{
    Face* face = Find(font);
    if (!face)
        return nullptr;
    // Size 16 and glyph 5 give (16 << 32) | 5 = 68719476741, so the same glyph at two sizes has
    // two entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | glyphIndex;
    if (auto found = face->Glyphs.find(key); found != face->Glyphs.end())
        return &found->second;
    if (face->FtPixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(face->Ft, 0, static_cast<FT_UInt>(pixelSize));
        face->FtPixelSize = pixelSize;
    }
    AtlasGlyph glyph;
    // Light hinting moves outlines only vertically, so bitmaps keep the unhinted advances HarfBuzz gives.
    if (FT_Load_Glyph(face->Ft, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = face->Ft->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.BearingX = slot->bitmap_left;
        glyph.BearingY = slot->bitmap_top;
        const std::size_t bytes = static_cast<std::size_t>(std::abs(bitmap.pitch)) * bitmap.rows;
        // A glyph without pixels, such as a space, has pitch 0 and skips the atlas. It is still
        // cached below, as is one that failed to load, so neither is tried again on each use.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.pitch > 0
            && _atlas->Add(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                   std::span<const std::uint8_t>(bitmap.buffer, bytes), bitmap.pitch, glyph.Pixels)
                == GlyphAtlas::Placement::NewPage) {
            // Every glyph cached so far sits on the page that was just left.
            for (const auto& other : _faces)
                other->Glyphs.clear();
        }
    }
    // Read after Add, which may have changed the page. The emplace must also follow the clearing
    // above, or the new glyph would be wiped with the old ones.
    glyph.Page = _atlas->Page();
    return &face->Glyphs.emplace(key, glyph).first->second;
}

// Rounds sizes to steps that grow with the size, so that smoothly scaled text does not fill the
// atlas with near-identical glyphs. For 50 the step is 4: 50 / 4 = 12.5 rounds to 13 and gives 52.
// A size of 300 gives 304 with step 16 and is clamped to 256.
int FontLibrary::QuantisePixelSize(float pixels)
{
    // Written as a negation so that NaN, for which each comparison is false, also gives 1.
    if (!(pixels > 1.f))
        return 1;
    const int whole = static_cast<int>(std::lround(pixels));
    const int step = whole < 24 ? 1 : whole < 48 ? 2 : whole < 96 ? 4 : whole < 192 ? 8 : 16;
    const int quantised = static_cast<int>(std::lround(pixels / static_cast<float>(step))) * step;
    return std::clamp(quantised, 1, LargestPixelSize);
}

// The name stays plain text: the Material Icons font has ligatures that turn an icon's name into
// its glyph during shaping.
std::string IconGlyph(std::string_view name)
{
    return std::string(name);
}

// Encodes one code point as UTF-8, ready for Shape.
std::string IconGlyph(char32_t codepoint)
{
    std::string utf8;
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form.
    if (codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF))
        codepoint = 0xFFFD; // not a character: the replacement character
    if (codepoint < 0x80) {
        utf8 += static_cast<char>(codepoint);
    } else if (codepoint < 0x800) {
        // Two bytes carry 5 + 6 bits: 0xE9 becomes C3 A9.
        utf8 += static_cast<char>(0xC0 | (codepoint >> 6));
        utf8 += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
        // Three bytes carry 4 + 6 + 6 bits: 0x20AC becomes E2 82 AC.
        utf8 += static_cast<char>(0xE0 | (codepoint >> 12));
        utf8 += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
        // Four bytes carry 3 + 6 + 6 + 6 bits: 0x1F600 becomes F0 9F 98 80.
        utf8 += static_cast<char>(0xF0 | (codepoint >> 18));
        utf8 += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
    return utf8;
}

} // namespace Platform::Text
