// The textures model: lookups, read-back, defaults, output, saving and disposal.
#include "ColoringFixture.h"

namespace Tintara::Testing {
namespace {

using Game::Src::Model::TextureType;
using Model::ToolType;
using SaveMode = Game::Src::Services::ITexturesLoadService::SaveMode;

class TexturesModelTest : public ColoringTest { };

TEST_F(TexturesModelTest, SegmentColourAddressesItsLookupPixel)
{
    // Red and green choose the lookup pixel: 0.2 * 255 = 51 is x and 0.4 * 255 = 102 is y. Blue
    // plays no part in the address.
    const Color segment { 0.2f, 0.4f, 0.1f, 1.f };
    model->TextureColors.CurrentValue()->SetPixel(51, 102, { 1, 2, 3, 255 });
    EXPECT_EQ(model->GetMainColor(segment).ToColor32(), (Color32 { 1, 2, 3, 255 }));
    // The dark grey is the outline colour before anyone sets one.
    EXPECT_EQ(model->GetOutlineColor().ToColor32(), (Color32 { 0x21, 0x21, 0x21, 255 }));
    model->SetOutlineColor(Red);
    // The outline colour is kept in the last pixel of the effects lookup, so a segment whose red
    // and green are both 255 would share it.
    EXPECT_EQ(model->TextureEffects.CurrentValue()->GetPixel(255, 255), (Color32 { 255, 0, 0, 255 }));
}

TEST_F(TexturesModelTest, DefaultsDescribeAnUncolouredPicture)
{
    for (auto type : { TextureType::Colors, TextureType::ColorsSecondary, TextureType::Effects }) {
        auto texture = model->GetDefaultTexture(type);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), 256);
        EXPECT_EQ(texture->Format(), Platform::Gfx::TextureFormat::RGB8);
        const Color32 expected
            = type == TextureType::Effects ? Color32 { 0, 0, 0, 255 } : Color32 { 255, 255, 255, 255 };
        EXPECT_EQ(texture->GetPixel(10, 200), expected);
        // Compares the pointers, not the pixels: painting into one default must not change the
        // next one handed out.
        EXPECT_NE(texture, model->GetDefaultTexture(type)) << "each call gives a fresh copy";
    }
    // The paint map differs from the lookups above: its default is the model's shared white
    // texture, not a copy.
    EXPECT_EQ(model->GetDefaultTexture(TextureType::PaintMap), model->EmptyTextureWhite());
    LogCapture log;
    // A type without a default gives null and one log line, which prints the type as its number.
    EXPECT_FALSE(model->GetDefaultTexture(TextureType::Preview));
    EXPECT_EQ(log.Count("<color=#F0E68C>Textures Load</color> - Unsupported texture type 4"), 1);
}

TEST_F(TexturesModelTest, APickReadsOnePixelOfThePaintLayerAsTheSavedMapHoldsIt)
{
    // Translucent paint: the layer is premultiplied, the pick and the map give plain colour.
    SetTool(ToolType::Brush, { 0.2f, 0.6f, 0.9f, 0.5f }, { 0.2f, 0.6f, 0.9f, 0.5f });
    Tap({ 0.16f, 0.25f });
    const auto picked = model->GetPaintMapColor({ 0.16f, 0.25f }).ToColor32();
    const auto untouched = model->GetPaintMapColor({ 0.9f, 0.9f }).ToColor32();
    // Has to be checked before the read-back below, which clears the flag. A pick that went
    // through the full read-back would have cleared it already.
    EXPECT_TRUE(model->IsPaintMapDirty()) << "a pick makes no copy of the layer";
    const auto& map = model->GetCurrentPaintMap(); // the read-back a save makes
    const int side = map->Width();
    EXPECT_EQ(picked, map->GetPixel(Platform::Core::PixelIndex(0.16f, side), Platform::Core::PixelIndex(0.25f, side)));
    // Alpha strictly between 0 and 255 proves the paint really is translucent. With opaque paint,
    // premultiplied and plain colour are equal and the comparison above would show little.
    EXPECT_GT(picked.a, 0);
    EXPECT_LT(picked.a, 255);
    // Unpainted pixels read as white with zero alpha, not black, although a premultiplied layer
    // holds no colour there.
    EXPECT_EQ(untouched, (Color32 { 255, 255, 255, 0 }));
}

TEST_F(TexturesModelTest, DroppedPaintMapCopyIsReadBackForTheNextSave)
{
    SetTool(ToolType::Brush, Red, Red);
    Tap({ 0.16f, 0.25f });
    // The first read-back makes the CPU copy and clears the dirty flag. Releasing that copy has to
    // set the flag again, or the next save would find no pixels to write.
    model->GetCurrentPaintMap();
    model->ReleasePaintMapCopy();
    EXPECT_TRUE(model->IsPaintMapDirty());
    const auto& map = model->GetCurrentPaintMap();
    EXPECT_FALSE(model->IsPaintMapDirty());
    EXPECT_EQ(map->Width(), model->PaintTextureResolution);
    const int side = map->Width();
    // The red can come only from the paint layer, since the earlier copy was dropped.
    EXPECT_EQ(map->GetPixel(Platform::Core::PixelIndex(0.16f, side), Platform::Core::PixelIndex(0.25f, side)),
        (Color32 { 255, 0, 0, 255 }));
}

TEST_F(TexturesModelTest, SavedPaintMapLoadsBackUnchanged)
{
    SetTool(ToolType::Brush, { 0.2f, 0.6f, 0.9f, 0.5f }, { 0.2f, 0.6f, 0.9f, 0.5f });
    Stroke({ 0.05f, 0.25f }, { 0.3f, 0.25f }, 3);
    // Two clones are needed: loading strips the pixels from the one it is given, so the other is
    // kept for the comparison.
    auto saved = model->GetCurrentPaintMap()->Clone();
    auto loaded = saved->Clone(); // the loader still holds the texture while the layers are made
    // Counted after the clones exist and before the layers are made, so a layer or upload left
    // behind would show as a higher number.
    const auto before = Device().TexturesInUse();
    ASSERT_TRUE(model->CreatePaintTextures(loaded));
    EXPECT_FALSE(loaded->HasCpuCopy());
    EXPECT_EQ(loaded->GlTexture(), 0u) << "its pixels live in the paint layer only";
    EXPECT_EQ(Device().TexturesInUse().Textures, before.Textures) << "new layers replace the old, no copy stays";
    // Without this the read-back could return a map it already had, instead of the pixels that
    // went through the new layers.
    model->TextureSegments.ForceSetValue(
        model->TextureSegments.CurrentValue()); // a new segment map marks the map dirty
    const auto reloaded = model->GetCurrentPaintMap();
    int differing = 0;
    for (int y = 0; y < saved->Height(); ++y)
        for (int x = 0; x < saved->Width(); ++x) {
            const Color32 a = saved->GetPixel(x, y), b = reloaded->GetPixel(x, y);
            // Allows for rounding in 8-bit premultiplied storage: alpha may be off by 1 and blue
            // by 2. Blue is ignored at alpha 8 or less, where one stored step stands for about 255
            // / 8, or 32 steps of plain colour.
            differing += std::abs(a.a - b.a) > 1 || (a.a > 8 && std::abs(a.b - b.b) > 2);
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(TexturesModelTest, PaintMapsThatAreNotSquareMultiplesOf512AreRefused)
{
    // Each size fails differently: 512 x 256 and 1024 x 512 are not square, 300 is no multiple of
    // 512, and 256 is square but too small.
    for (auto [w, h] :
        { std::pair { 512, 256 }, std::pair { 300, 300 }, std::pair { 256, 256 }, std::pair { 1024, 512 } }) {
        auto map = Texture::Create(w, h, Platform::Gfx::TextureFormat::RGBA8);
        EXPECT_FALSE(model->CreatePaintTextures(map)) << w << "x" << h;
    }
    // A refusal must come before the current layers are touched, so the side is still the one the
    // fixture started with.
    EXPECT_EQ(model->PaintTextureResolution, 512) << "the layers of the open picture stay";
}

TEST_F(TexturesModelTest, NewPaintLayerSideFollowsTheTier)
{
    using Tier = DeviceTierDetector::Tier;
    for (auto [t, side] : { std::pair { Tier::High, 2048 }, std::pair { Tier::Medium, 1024 },
             std::pair { Tier::Low, 512 }, std::pair { Tier::VeryLow, 512 } }) {
        // The detector is given its tier outright, so the result does not depend on the machine
        // running the test.
        DeviceTierDetector detector(nullptr, t);
        Model::TexturesModel other({ Device(), service, parameters, detector, highResolution, mediumResolution,
            TINTARA_TEST_ASSETS, nullptr });
        other.InitPaintTextureResolutions();
        EXPECT_EQ(other.NewPaintTextureResolution(), side);
    }
    // A configured side is used only if it is a multiple of 512: 700 is not, so the medium tier
    // gets 512 instead of 700.
    mediumResolution.SetCurrentValue(700);
    DeviceTierDetector medium(nullptr, Tier::Medium);
    Model::TexturesModel other(
        { Device(), service, parameters, medium, highResolution, mediumResolution, TINTARA_TEST_ASSETS, nullptr });
    other.InitPaintTextureResolutions();
    EXPECT_EQ(other.NewPaintTextureResolution(), 512) << "a side that is not a multiple of 512";
}

TEST_F(TexturesModelTest, PreviewAndSavesHappenOnlyWithChangesUnlessForced)
{
    LogCapture log;
    // Nothing has been painted yet, so both calls must log and return without reaching the
    // service.
    model->UpdateImagePreview(false, SaveMode::Immediate);
    model->SaveAllTextures(false, SaveMode::Immediate);
    EXPECT_EQ(log.Count("No changes were made, no need to update preview"), 1);
    EXPECT_EQ(log.Count("No changes were made, no need to update textures"), 1);
    EXPECT_TRUE(service.SavedPreviews.empty());
    EXPECT_TRUE(service.SavedAll.empty());

    // Forcing skips the check for changes, so a preview is made for an untouched picture too.
    model->UpdateImagePreview(true, SaveMode::Immediate);
    ASSERT_EQ(service.SavedPreviews.size(), 1u);
    EXPECT_EQ(service.SavedPreviews[0]->Width(), Model::TexturesModel::PreviewTextureResolution);

    SetTool(ToolType::Fill, Red, Red);
    // The fill counts as a change, which is why the save below goes through although it is not
    // forced.
    Tap(FixturePicture::Segments()[0].Center);
    model->SaveAllTextures(false, SaveMode::Async);
    ASSERT_EQ(service.SavedAll.size(), 1u);
    const auto& saved = service.SavedAll[0];
    EXPECT_EQ(saved.Mode, SaveMode::Async);
    // The service is handed the model's own texture, not a copy, so both pointers are equal.
    EXPECT_EQ(saved.Colors, model->TextureColors.CurrentValue());
    // Pixel (10, 5) is the lookup address of the first segment, taken from the red and green of
    // its map colour.
    EXPECT_EQ(saved.Colors->GetPixel(10, 5), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(saved.PaintMap->Width(), 512) << "the paint map read back from the layer";
}

TEST_F(TexturesModelTest, FinalTextureNeedsEveryInput)
{
    LogCapture log;
    auto material = model->CreateCombineMaterial();
    // Only the segment map is null; a single missing input is enough to get no texture and one log
    // line.
    EXPECT_FALSE(model->CreateFinalTexture(64, nullptr, model->TextureOutlines.CurrentValue(),
        model->TextureColors.CurrentValue(), model->TextureSecondaryColors.CurrentValue(),
        model->PaintTexture.CurrentValue(), model->TextureEffects.CurrentValue(), *material));
    EXPECT_EQ(log.Count("One of the given textures was null. No textures should be null at this moment."), 1);
    auto final = Render();
    ASSERT_TRUE(final);
    EXPECT_EQ(final->Format(), Platform::Gfx::TextureFormat::RGB8);
    EXPECT_EQ(log.Count("Final texture created"), 1);
}

TEST_F(TexturesModelTest, DisposeEmptiesEveryTextureAndThePaintMap)
{
    std::vector<TexturePtr> seen;
    // Subscribing delivers the current texture at once, so seen holds one entry before Dispose is
    // called.
    auto subscription = model->TextureColors.AsObservable().Subscribe([&](const TexturePtr& t) { seen.push_back(t); });
    model->Dispose();
    for (auto* property : { &model->TextureSegments, &model->TextureOutlines, &model->TextureColors,
             &model->TextureSecondaryColors, &model->TextureEffects })
        EXPECT_FALSE(property->CurrentValue());
    for (auto* property : { &model->TempPaintTexture, &model->PaintTexture, &model->PaintBaseTexture })
        EXPECT_FALSE(property->CurrentValue());
    // One entry from subscribing and one from Dispose: the property must announce null once, not
    // stay silent or repeat it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen.back()) << "subscribers learn the texture is gone";
    LogCapture log;
    // Asking for the map after disposal must log the problem and return, not read from a layer
    // that no longer exists.
    model->GetCurrentPaintMap();
    EXPECT_EQ(log.Count("Null paint map texture, this should not happen"), 1);
}

} // namespace
} // namespace Tintara::Testing
