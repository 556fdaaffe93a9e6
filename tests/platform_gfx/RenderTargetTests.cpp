/*
 * Checks render targets by writing known colours and reading them back as textures. The cases
 * cover clearing, read-back into textures of other sizes and formats, and blits from textures and
 * from other targets. Targets create their GL storage on first use, so some cases look at what
 * happens before creation and after Release. The last case follows who keeps a source texture
 * alive, using weak pointers.
 */
#include "GfxTestSupport.h"
#include "platform/gfx/GraphicsDevice.h"

#include <gtest/gtest.h>

namespace {

using Platform::Core::Color;
using Platform::Core::Color32;
using Platform::Gfx::Material;
using Platform::Gfx::PixelRect;
using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;
using Tintara::Testing::ExpectColorNear;

class RenderTargetTest : public Tintara::Testing::GpuTest { };

TEST_F(RenderTargetTest, ClearThenReadBackGivesTheColourEverywhere)
{
    struct Case {
        Color Clear;
        Color32 Expected;
    };
    // Channels scale by 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153 and 0.8 gives 204. The
    // first row shows that colour is not multiplied by alpha: white stays 255 with an alpha of 0.
    const Case cases[] = {
        { { 1, 1, 1, 0 }, { 255, 255, 255, 0 } },
        { { 0, 0, 0, 1 }, { 0, 0, 0, 255 } },
        { { 0.2f, 0.4f, 0.6f, 0.8f }, { 51, 102, 153, 204 } },
    };
    auto target = Device().CreateRenderTarget(3, 2);
    for (const auto& c : cases) {
        target->Clear(c.Clear);
        auto back = target->ReadPixels();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                ExpectColorNear(back->GetPixel(x, y), c.Expected);
    }
}

TEST_F(RenderTargetTest, FreshAndReleasedTargetsAreTransparentBlack)
{
    auto target = Device().CreateRenderTarget(2, 2);
    EXPECT_EQ(target->ReadPixels()->GetPixel(1, 1), (Color32 { 0, 0, 0, 0 }));
    target->Clear({ 1, 0, 0, 1 });
    target->Release();
    EXPECT_FALSE(target->IsCreated());
    // The red from before the release must not come back.
    EXPECT_EQ(target->ReadPixels()->GetPixel(1, 1), (Color32 { 0, 0, 0, 0 }));
}

TEST_F(RenderTargetTest, ReadPixelsIntoATextureOfAnotherSizeFailsAndLeavesItAlone)
{
    auto target = Device().CreateRenderTarget(4, 4);
    target->Clear({ 1, 1, 1, 1 });
    // One row shorter than the target. The white of the target would show in the texture if pixels
    // were copied before the size check.
    auto texture = Texture::Create(4, 3, TextureFormat::RGBA8);
    const auto result = target->ReadPixels(*texture);
    EXPECT_FALSE(result.HasValue());
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32 { 0, 0, 0, 0 }));
}

TEST_F(RenderTargetTest, ReadBackIntoRgb8DropsAlphaAndMarksTheTextureForUpload)
{
    auto target = Device().CreateRenderTarget(3, 3);
    target->Clear({ 0, 1, 0, 0.5f });
    auto texture = Texture::Create(3, 3, TextureFormat::RGB8);
    // Uploading clears the dirty mark, so the check below shows that the read-back set it again.
    texture->Upload();
    ASSERT_TRUE(target->ReadPixels(*texture).HasValue());
    EXPECT_TRUE(texture->IsDirty());
    // RGB8 has no alpha, so the target's half alpha is lost and the pixel reads back as opaque.
    EXPECT_EQ(texture->GetPixel(2, 2), (Color32 { 0, 255, 0, 255 }));
}

TEST_F(RenderTargetTest, ReadBackIntoRgb8KeepsEveryPixelAcrossBands)
{
    // 70 rows: two bands of read-back, each ending on a pixel of its own.
    constexpr int W = 5, H = 70;
    auto source = Texture::Create(W, H, TextureFormat::RGBA8);
    // Red follows x and green follows y, so no two pixels are alike and a swapped or repeated row
    // is noticed. The values fit a byte: at x = 4, y = 69 they are 200, 207 and 182.
    auto colour = [](int x, int y) {
        return Color32 { static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 3),
            static_cast<std::uint8_t>(255 - x - y), 255 };
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            source->SetPixel(x, y, colour(x, y));
    auto target = Device().CreateRenderTarget(W, H);
    // Source and target have the same size, so each pixel is copied one to one and can be compared
    // exactly.
    target->Blit(source);
    auto texture = Texture::Create(W, H, TextureFormat::RGB8);
    ASSERT_TRUE(target->ReadPixels(*texture).HasValue());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(texture->GetPixel(x, y), colour(x, y)) << x << "," << y;
}

TEST_F(RenderTargetTest, BlitIntoARectChangesOnlyThatRect)
{
    auto source = Texture::Create(1, 1, TextureFormat::RGBA8);
    source->SetPixel(0, 0, { 255, 0, 0, 255 });
    auto target = Device().CreateRenderTarget(4, 4);
    target->Clear({ 0, 0, 1, 1 });
    // The rect is x, y, width, height: it starts at (1, 0) and covers pixels 1 and 2 of the bottom
    // row. The null material asks for a plain copy.
    target->Blit(source, nullptr, PixelRect { 1, 0, 2, 1 });
    auto back = target->ReadPixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = y == 0 && (x == 1 || x == 2);
            const Color32 expected = inside ? Color32 { 255, 0, 0, 255 } : Color32 { 0, 0, 255, 255 };
            EXPECT_EQ(back->GetPixel(x, y), expected) << x << "," << y;
        }
}

TEST_F(RenderTargetTest, TargetToTargetBlitKeepsOrientation)
{
    auto first = Device().CreateRenderTarget(2, 2);
    auto quadrant = Texture::Create(2, 2, TextureFormat::RGBA8);
    // Two different colours on opposite corners reveal a flip: upside down, red would land on (0,
    // 1) and green on (1, 0).
    quadrant->SetPixel(0, 0, { 255, 0, 0, 255 });
    quadrant->SetPixel(1, 1, { 0, 255, 0, 255 });
    first->Blit(quadrant);
    auto second = Device().CreateRenderTarget(2, 2);
    second->Blit(first);
    auto back = second->ReadPixels();
    EXPECT_EQ(back->GetPixel(0, 0), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(back->GetPixel(1, 1), (Color32 { 0, 255, 0, 255 }));
    EXPECT_EQ(back->GetPixel(1, 0), (Color32 { 0, 0, 0, 0 }));
}

TEST_F(RenderTargetTest, BlitIntoItselfIsRefusedWithALogLine)
{
    Tintara::Testing::LogCapture log;
    auto target = Device().CreateRenderTarget(2, 2);
    // The name is set because the log line identifies the target by it.
    target->Name = "Paint";
    target->Clear({ 0, 1, 0, 1 });
    target->Blit(target);
    EXPECT_TRUE(log.Contains("cannot blit Paint into itself"));
    // The refused blit must leave the earlier green untouched.
    EXPECT_EQ(target->ReadPixels()->GetPixel(0, 0), (Color32 { 0, 255, 0, 255 }));
}

TEST_F(RenderTargetTest, AnInputTargetMadeDuringADrawDoesNotRedirectTheDraw)
{
    // The input is first used (and so created) while another target is active.
    auto input = Device().CreateRenderTarget(2, 2);
    auto output = Device().CreateRenderTarget(2, 2);
    output->Clear({ 1, 0, 0, 1 });
    // The case depends on this: the input must not exist yet, so that the draw below has to create
    // it while the output is active.
    ASSERT_FALSE(input->IsCreated());
    Material copy(Device().CopyShader());
    copy.SetTexture("_MainTex", input);
    output->Draw(copy);
    // The fresh input is transparent black, and copying it replaces the red. Had creating the
    // input left it bound, the draw would have missed the output and the red would remain.
    EXPECT_EQ(output->ReadPixels()->GetPixel(1, 1), (Color32 { 0, 0, 0, 0 }));
    EXPECT_EQ(input->ReadPixels()->GetPixel(1, 1), (Color32 { 0, 0, 0, 0 }));
}

TEST_F(RenderTargetTest, PlainBlitDoesNotKeepItsSourceAliveButAMaterialDoes)
{
    auto target = Device().CreateRenderTarget(2, 2);
    // A weak pointer watches the texture without owning it, so it expires as soon as the last real
    // owner lets go.
    std::weak_ptr<Texture> blitted;
    {
        auto source = Texture::Create(2, 2, TextureFormat::RGB8);
        blitted = source;
        target->Blit(source);
    }
    // `source` was the last owner after the blit, so a reference kept behind by the device would
    // show here.
    EXPECT_TRUE(blitted.expired());

    Material material(Device().CopyShader());
    std::weak_ptr<Texture> bound;
    {
        auto source = Texture::Create(2, 2, TextureFormat::RGB8);
        source->Fill({ 9, 9, 9, 255 });
        bound = source;
        material.SetTexture("_MainTex", source);
    }
    ASSERT_FALSE(bound.expired());
    // The local pointer is gone, so the draw depends on the material alone to keep the texture and
    // its pixels.
    target->Draw(material);
    EXPECT_EQ(target->ReadPixels()->GetPixel(0, 0), (Color32 { 9, 9, 9, 255 }));
    // Clearing the property drops the last owner.
    material.ClearTexture("_MainTex");
    EXPECT_TRUE(bound.expired());
}

} // namespace
