/*
 * Turns textures loaded from a work's saved files into ones the model can use. Lookups of the
 * right size and RGBA8 paint maps come back as the same object with its sampling changed, while
 * the other results are new pixel-by-pixel copies.
 */
#include "coloring/model/SavedWork.h"

#include "coloring/model/TexturesModel.h"

namespace Game::Src::ColoringBook::Model::SavedWork {

using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;
using Platform::Gfx::TexturePtr;

namespace {

// Neighbouring lookup texels belong to different segments, so filtering between them would mix
// unrelated colours.
void UsePointClamp(const TexturePtr& texture)
{
    texture->SetFilter(Platform::Gfx::FilterMode::Point);
    texture->SetWrap(Platform::Gfx::WrapMode::Clamp);
}

TexturePtr CopyAs(const Texture& source, TextureFormat format)
{
    auto copy = Texture::Create(source.Width(), source.Height(), format);
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x)
            copy->SetPixel(x, y, source.GetPixel(x, y));
    UsePointClamp(copy);
    return copy;
}

} // namespace

Platform::Core::Expected<TexturePtr> Lookup(const TexturePtr& loaded, const std::string& path)
{
    constexpr int Side = TexturesModel::LookupTextureSize;
    // A null texture fails with the same message as a wrong size.
    if (!loaded || loaded->Width() != Side || loaded->Height() != Side)
        return Platform::Core::Fail(Platform::Core::Error::Kind::Invalid,
            "the saved lookup " + path + " is not " + std::to_string(Side) + "x" + std::to_string(Side));
    UsePointClamp(loaded);
    return loaded;
}

TexturePtr SecondColorsFrom(const Texture& colors)
{
    return CopyAs(colors, TextureFormat::RGB8);
}

TexturePtr PaintMap(const TexturePtr& loaded)
{
    // `loaded` must not be null, and on this path the caller's own texture is returned.
    if (loaded->Format() == TextureFormat::RGBA8) {
        UsePointClamp(loaded);
        return loaded;
    }
    return CopyAs(*loaded, TextureFormat::RGBA8);
}

} // namespace Game::Src::ColoringBook::Model::SavedWork
