/*
 * Answers colour queries for the open picture, applies fills and chooses the paint layer's size. A
 * pixel of the segment map gives a segment colour, whose red and green address one texel in each
 * of three lookups: main colour, second colour and effect. A fill therefore rewrites three texels
 * instead of the segment's pixels, then tells subscribers which region changed. The outline colour
 * shares the effects lookup, in a corner texel that no colorable segment uses.
 */
#include "coloring/model/TexturesModel.h"

#include "coloring/model/ColorRules.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Game::Src::ColoringBook::Model {

namespace Log = Platform::Core::Log;
using Platform::Core::PixelIndex;
using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;

namespace {

// Rounding matters because a byte divided by 255 may come back slightly low, and truncation would
// pick the neighbouring texel. It has to agree with the rounding in SegmentBounds, so that a fill
// and its redraw region mean the same segment. For example, 0.5 gives 127.5 and so 128.
int LookupIndex(float channel)
{
    return std::clamp(static_cast<int>(std::lround(channel * 255.f)), 0, TexturesModel::LookupTextureSize - 1);
}

} // namespace

// The device, services, parameters and resolution variables are kept as references and must
// outlive the model; the folder and the clock are moved in.
TexturesModel::TexturesModel(Dependencies dependencies)
    : _device(dependencies.Device)
    , _texturesLoadService(dependencies.TexturesLoadService)
    , _parameters(dependencies.Parameters)
    , _deviceTierDetector(dependencies.DeviceTierDetector)
    , _highTierDeviceTextureResolution(dependencies.HighTierDeviceTextureResolution)
    , _mediumTierDeviceTextureResolution(dependencies.MediumTierDeviceTextureResolution)
    , _assetsFolder(std::move(dependencies.AssetsFolder))
    , _sceneTime(std::move(dependencies.SceneTime))
{
}

TexturesModel::~TexturesModel()
{
    Unload();
}

TexturePtr TexturesModel::LookupTexture(const TextureProperty& property) const
{
    return property.CurrentValue();
}

// With no texture set, the result is a default Color, not an error.
Color TexturesModel::LookupColor(const TextureProperty& property, Color segmentColor) const
{
    const auto& texture = property.CurrentValue();
    if (!texture)
        return {};
    return Color::FromColor32(texture->GetPixel(LookupIndex(segmentColor.r), LookupIndex(segmentColor.g)));
}

// SetPixel changes the CPU copy and Upload passes it on to the GPU, so each call costs an upload.
// Without a texture the write is dropped silently.
void TexturesModel::WriteLookup(const TextureProperty& property, int x, int y, Color color)
{
    const auto& texture = property.CurrentValue();
    if (!texture)
        return;
    texture->SetPixel(x, y, color.ToColor32());
    texture->Upload();
}

Color TexturesModel::GetSegmentColor(Vector2 position) const
{
    const auto& segments = TextureSegments.CurrentValue();
    // White is the colour IsSegmentColorable rejects, so with no map loaded no position counts as
    // colorable.
    if (!segments)
        return { 1.f, 1.f, 1.f, 1.f };
    return Color::FromColor32(
        segments->ReadPixel(PixelIndex(position.x, segments->Width()), PixelIndex(position.y, segments->Height())));
}

Color TexturesModel::GetMainColor(Color segmentColor) const
{
    return LookupColor(TextureColors, segmentColor);
}

Color TexturesModel::GetSecondaryColor(Color segmentColor) const
{
    return LookupColor(TextureSecondaryColors, segmentColor);
}

Color TexturesModel::GetEffectColor(Color segmentColor) const
{
    return LookupColor(TextureEffects, segmentColor);
}

// Packs the tool number into red and the position into green and blue. AnimatedGradientLinear is
// stored as 28 / 255, about 0.11. Once written to a lookup the position is held in bytes, so it is
// exact only to about 1 / 255 of the picture.
Color TexturesModel::CreateEffectColor(ToolType tool, Vector2 position)
{
    return { static_cast<float>(static_cast<int>(tool)) / 255.f, position.x, position.y, 1.f };
}

int TexturesModel::GetToolTypeFromColor(Color effectColor)
{
    return ColorRules::ToolNumber(effectColor);
}

// Blue is ignored because it does not address the lookups. Red and green both at 1 lead to texel
// (255, 255), which holds the outline colour; letting such a segment be filled would overwrite it.
bool TexturesModel::IsSegmentColorable(Color segmentColor)
{
    return segmentColor.r < 1.f || segmentColor.g < 1.f;
}

Color TexturesModel::GetOutlineColor() const
{
    // White maps to index 255 on both axes, the texel SetOutlineColor writes.
    return LookupColor(TextureEffects, Color { 1.f, 1.f, 1.f, 1.f });
}

void TexturesModel::SetOutlineColor(Color color)
{
    WriteLookup(TextureEffects, LookupTextureSize - 1, LookupTextureSize - 1, color);
    // Outlines can lie anywhere, so the whole picture is reported, but as Overlay because no
    // segment's fill changed.
    PictureChanged.OnNext({ PictureRegion::Whole(), PictureLayer::Overlay });
}

PictureRegion TexturesModel::SegmentRegion(Color segmentColor)
{
    return _segmentBounds.Of(segmentColor);
}

void TexturesModel::Fill(
    Color segmentColor, Color mainColor, Color secondaryColor, Color effectColor, FillAnimation animated)
{
    const int x = LookupIndex(segmentColor.r);
    const int y = LookupIndex(segmentColor.g);
    FillAnimationData data;
    // The old look has to be read before the writes below replace it; afterwards the lookups hold
    // just the new colours.
    if (animated == FillAnimation::On) {
        data = { segmentColor, GetMainColor(segmentColor), GetSecondaryColor(segmentColor),
            GetEffectColor(segmentColor), _sceneTime ? _sceneTime() : 0.f };
    }
    WriteLookup(TextureColors, x, y, mainColor);
    WriteLookup(TextureSecondaryColors, x, y, secondaryColor);
    WriteLookup(TextureEffects, x, y, effectColor);
    // Sent after the three writes, so subscribers that read the lookups find the new fill. The
    // animation command follows last and carries the old look.
    PictureChanged.OnNext({ SegmentRegion(segmentColor), PictureLayer::Fills });
    if (animated == FillAnimation::On)
        AnimateFillCommand.OnNext(data);
}

// Without a paint map PaintTextureResolution is 0, and the minimum of 1 keeps a zero side out of
// PixelIndex.
Color TexturesModel::GetPaintMapColor(Vector2 position)
{
    // One pixel from the layer: a whole read-back would hold a picture-sized copy for a colour pick.
    const int side = std::max(PaintTextureResolution, 1);
    return Color::FromColor32(ReadPaintPixel(PixelIndex(position.x, side), PixelIndex(position.y, side)));
}

Color TexturesModel::GetCombinedColor(Vector2 position)
{
    return GetCombinedColor(position, GetSegmentColor(position), GetPaintMapColor(position));
}

// The scene time is passed on for the combine rules; without a clock it is 0.
Color TexturesModel::GetCombinedColor(Vector2 position, Color segmentColor, Color paintColor) const
{
    return ColorRules::Combine(segmentColor, GetMainColor(segmentColor), GetSecondaryColor(segmentColor),
        GetEffectColor(segmentColor), paintColor, position, _sceneTime ? _sceneTime() : 0.f);
}

Color TexturesModel::GetRadialGradientColor(
    Vector2 center, Vector2 pixelPosition, Color mainColor, Color secondaryColor, float segmentSize, float timeOffset)
{
    return ColorRules::RadialGradient(center, pixelPosition, mainColor, secondaryColor, segmentSize, timeOffset);
}

Color TexturesModel::GetLinearGradient(
    Vector2 center, Vector2 pixelPosition, Color mainColor, Color secondaryColor, float segmentSize, float timeOffset)
{
    return ColorRules::LinearGradient(center, pixelPosition, mainColor, secondaryColor, segmentSize, timeOffset);
}

// Later changes to the variables have no effect until this runs again. Before the first call the
// header's defaults of 2048 and 1024 apply.
void TexturesModel::InitPaintTextureResolutions()
{
    _highTierDeviceTextureResolutionCached = _highTierDeviceTextureResolution.CurrentValue();
    _mediumTierDeviceTextureResolutionCached = _mediumTierDeviceTextureResolution.CurrentValue();
}

int TexturesModel::NewPaintTextureResolution()
{
    // Brush sizes divide by side / 512: anything else falls back to the smallest layer.
    auto valid
        = [](int side) { return side >= ReferenceBrushSizeResolution && side % ReferenceBrushSizeResolution == 0; };
    // Tiers other than Medium and High, Undetermined included, keep this smallest side.
    int side = ReferenceBrushSizeResolution;
    switch (_deviceTierDetector.GetDeviceTier()) {
    case Services::DeviceTierDetector::Tier::Medium:
        side = _mediumTierDeviceTextureResolutionCached;
        break;
    case Services::DeviceTierDetector::Tier::High:
        side = _highTierDeviceTextureResolutionCached;
        break;
    default:
        break;
    }
    // 1536 passes, being 3 * 512, while 1500, 0 and negative values are logged and replaced by
    // 512.
    if (!valid(side)) {
        Log::Error("<color=#F0E68C>Textures Model</color> - Paint texture resolution " + std::to_string(side)
            + " is not a multiple of 512, using 512");
        return ReferenceBrushSizeResolution;
    }
    return side;
}

// Derives the resolution and brush scale from the map's width, so the three stay in step: 2048
// gives a scale of 4, and null sets both to 0.
void TexturesModel::SetPaintMapTexture(const TexturePtr& texture)
{
    _paintMapTexture = texture;
    PaintTextureResolution = texture ? texture->Width() : 0;
    BrushScale = PaintTextureResolution / ReferenceBrushSizeResolution;
}

TexturePtr TexturesModel::GetDefaultTexture(Game::Src::Model::TextureType type) const
{
    using Game::Src::Model::TextureType;
    // Fills write into the colour and effect lookups, so each work needs its own copy; sharing the
    // default would carry one picture's fills into the next.
    auto rgbCopy = [](const TexturePtr& source) -> TexturePtr {
        if (!source)
            return nullptr;
        auto copy = Texture::Create(source->Width(), source->Height(), TextureFormat::RGB8);
        for (int y = 0; y < source->Height(); ++y)
            for (int x = 0; x < source->Width(); ++x)
                copy->SetPixel(x, y, source->GetPixel(x, y));
        return copy;
    };
    switch (type) {
    case TextureType::Colors:
    // Both start from the same default, so the two colours of a segment are equal at first.
    case TextureType::ColorsSecondary:
        return rgbCopy(_colorsDefault);
    case TextureType::Effects:
        return rgbCopy(_effectsDefault);
    case TextureType::PaintMap:
        // This is the shared texture itself, not a copy, so writing to it would change it for its
        // other users.
        return _emptyTextureWhite;
    default:
        Log::Error("<color=#F0E68C>Textures Load</color> - Unsupported texture type "
            + std::to_string(static_cast<int>(type)));
        return nullptr;
    }
}

// One texel is enough for a uniform colour, and RGBA8 keeps the alpha given.
TexturePtr TexturesModel::CreateEmptyTexture(Color color)
{
    auto texture = Texture::Create(1, 1, TextureFormat::RGBA8);
    texture->SetPixel(0, 0, color.ToColor32());
    return texture;
}

} // namespace Game::Src::ColoringBook::Model
