/*
 * Tests textures in two halves: first the pixels held on the CPU (size, row order, clamping,
 * conversion to and from images), then what the GPU receives and gives back. Tests usually fill a
 * texture with Numbered or Scrambled, whose colours depend on the position, and compare whole
 * buffers. The GPU half mostly goes through RoundTrip, which blits a texture into a target of its
 * own size and reads that target back, so upload, sampling and read-back are checked in one go.
 * Row 0 is the bottom row of a texture but the top row of an image, so expected rows swap between
 * the two.
 */
#include "GfxTestSupport.h"
#include "platform/gfx/Gl.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Texture.h"

#include <gtest/gtest.h>

namespace {

using Platform::Core::Color32;
using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;
using Platform::Image::Image;
using Platform::Image::PixelFormat;
using Tintara::Testing::ExpectColorNear;

// A texture whose every pixel is distinct, so a flipped or shifted row shows.
std::shared_ptr<Texture> Numbered(int width, int height, TextureFormat format)
{
    // The casts wrap at 256. In the tallest use here, 7 x 150, green peaks at 100 + 149 = 249 and
    // still names its row, while alpha runs past 255 and starts over.
    auto texture = Texture::Create(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture->SetPixel(x, y,
                { static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(100 + y),
                    static_cast<std::uint8_t>(x * 16 + y), static_cast<std::uint8_t>(200 + x + y) });
    return texture;
}

TEST(Texture, OriginIsBottomLeftInDataAndOutOfRangeCoordinatesClampToTheEdge)
{
    auto texture = Numbered(4, 3, TextureFormat::RGBA8);
    // Row 0 of the raw data is the bottom row.
    EXPECT_EQ(texture->Data()[0], 10);
    // Green is 100 + y, so 100 proves the buffer starts at y 0. With the top row first this would
    // be 102.
    EXPECT_EQ(texture->Data()[1], 100);
    struct Case {
        int X, Y, ExpectedX, ExpectedY;
    };
    // Each axis clamps on its own: in the last case x goes from -9 up to 0 and y from 99 down to
    // 2.
    const Case cases[] = {
        { 0, 0, 0, 0 },
        { 3, 2, 3, 2 },
        { -1, 0, 0, 0 },
        { 0, -5, 0, 0 },
        { 4, 1, 3, 1 },
        { 1, 3, 1, 2 },
        { 100, 100, 3, 2 },
        { -9, 99, 0, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(texture->GetPixel(c.X, c.Y), texture->GetPixel(c.ExpectedX, c.ExpectedY)) << c.X << "," << c.Y;

    // Writes outside land on the edge pixel, never outside the buffer.
    texture->SetPixel(-3, 7, { 1, 2, 3, 4 });
    // The write to (-3, 7) clamps to (0, 2), the top-left pixel, by the same rule as the reads.
    EXPECT_EQ(texture->GetPixel(0, 2), (Color32 { 1, 2, 3, 4 }));
    EXPECT_EQ(texture->Data().size(), 4u * 3u * 4u);
}

TEST(Texture, Rgb8KeepsThreeBytesPerPixelAndReadsOpaque)
{
    auto texture = Texture::Create(3, 2, TextureFormat::RGB8);
    // The alpha of 10 has no byte to go to in RGB8, so the read below gives 255 instead.
    texture->SetPixel(2, 1, { 7, 8, 9, 10 });
    EXPECT_EQ(texture->Data().size(), 3u * 2u * 3u);
    EXPECT_EQ(texture->GetPixel(2, 1), (Color32 { 7, 8, 9, 255 }));
    // Rows are packed without padding: (1 * 3 + 2) * 3 + 2 = 17, the last of the 18 bytes, which
    // is the blue of the last pixel.
    EXPECT_EQ(texture->Data()[(1 * 3 + 2) * 3 + 2], 9);
}

TEST(Texture, NonPositiveSizeBecomesOnePixelWithALogLine)
{
    // The capture has to exist before Create runs, because the message is logged there.
    Tintara::Testing::LogCapture log;
    auto texture = Texture::Create(0, -4, TextureFormat::RGBA8);
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->Height(), 1);
    // (5, 5) clamps to the one pixel there is, and a new texture starts with all four channels at
    // zero.
    EXPECT_EQ(texture->GetPixel(5, 5), (Color32 { 0, 0, 0, 0 }));
    EXPECT_TRUE(log.Contains("invalid width 0"));
}

TEST(Texture, FromImageFlipsRowsAndExpandsEveryFormat)
{
    struct Case {
        PixelFormat Format;
        std::vector<std::uint8_t> Pixels; // 1 x 2: top row first
        TextureFormat ExpectedFormat;
        Color32 Top, Bottom;
    };
    // The formats without alpha become RGB8 and read back opaque, and those with alpha become
    // RGBA8. Gray is copied into red, green and blue: the pair 10, 1 turns into 10, 10, 10, 1.
    const Case cases[] = {
        { PixelFormat::Gray8, { 10, 20 }, TextureFormat::RGB8, { 10, 10, 10, 255 }, { 20, 20, 20, 255 } },
        { PixelFormat::GrayAlpha8, { 10, 1, 20, 2 }, TextureFormat::RGBA8, { 10, 10, 10, 1 }, { 20, 20, 20, 2 } },
        { PixelFormat::Rgb8, { 1, 2, 3, 4, 5, 6 }, TextureFormat::RGB8, { 1, 2, 3, 255 }, { 4, 5, 6, 255 } },
        { PixelFormat::Rgba8, { 1, 2, 3, 4, 5, 6, 7, 8 }, TextureFormat::RGBA8, { 1, 2, 3, 4 }, { 5, 6, 7, 8 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Format));
        auto texture = Texture::FromImage(Image { 1, 2, c.Format, c.Pixels });
        ASSERT_TRUE(texture.HasValue());
        EXPECT_EQ((*texture)->Format(), c.ExpectedFormat);
        // The image's first row must land at y 1, the upper of the two texture rows.
        EXPECT_EQ((*texture)->GetPixel(0, 1), c.Top);
        EXPECT_EQ((*texture)->GetPixel(0, 0), c.Bottom);
    }
}

TEST(Texture, AnImageHandedOverGivesTheSameTextureAsACopiedOne)
{
    // Odd and even row counts: rows are swapped in place, the middle one of an odd count stays.
    for (const int height : { 3, 4 })
        for (const auto format : { PixelFormat::Rgb8, PixelFormat::Rgba8, PixelFormat::Gray8 }) {
            SCOPED_TRACE(std::to_string(height) + " rows, format " + std::to_string(static_cast<int>(format)));
            Image image { 2, height, format, {} };
            image.Pixels.resize(static_cast<std::size_t>(2 * height * Platform::Image::ChannelCount(format)));
            // The factor 7 shares no divisor with 256, so values repeat only after 256 bytes. The
            // largest buffer here has 2 * 4 * 4 = 32, so no two bytes are equal and a wrongly
            // swapped row can't go unnoticed.
            for (std::size_t i = 0; i < image.Pixels.size(); ++i)
                image.Pixels[i] = static_cast<std::uint8_t>(i * 7 + 1);
            // The const view selects the copying path and leaves the image whole. This has to come
            // before the move below, which may take the pixels away.
            auto copied = Texture::FromImage(std::as_const(image));
            auto handed = Texture::FromImage(std::move(image));
            ASSERT_TRUE(copied.HasValue() && handed.HasValue());
            EXPECT_EQ((*handed)->Format(), (*copied)->Format());
            EXPECT_TRUE(std::ranges::equal(std::as_const(**handed).Data(), std::as_const(**copied).Data()));
        }
}

TEST(Texture, ImageRoundTripKeepsEveryPixelInPlace)
{
    for (auto format : { TextureFormat::RGB8, TextureFormat::RGBA8 }) {
        auto texture = Numbered(5, 3, format);
        const Image image = texture->ToImage();
        // The texture format maps straight to the image format with the same channels, so the trip
        // back through FromImage loses nothing.
        EXPECT_EQ(image.Format, format == TextureFormat::RGB8 ? PixelFormat::Rgb8 : PixelFormat::Rgba8);
        // The image's first row is the texture's top row.
        EXPECT_EQ(image.Pixels[1], 100 + 2);
        // ToImage flips the rows and FromImage flips them again, so the bytes must end up in their
        // first order.
        auto back = Texture::FromImage(image);
        ASSERT_TRUE(back.HasValue());
        EXPECT_TRUE(std::ranges::equal((*back)->Data(), std::as_const(*texture).Data()));
    }
}

TEST(Texture, FromImageRefusesBuffersThatDoNotMatchTheSize)
{
    // 2 x 2 in Rgba8 needs 16 bytes and gets 15; in Rgb8 it needs 12 and gets 16, so a buffer that
    // is too long is refused as well. The last two are refused for their size: 0 x 0 fails even
    // though its empty buffer matches.
    const Image cases[] = {
        { 2, 2, PixelFormat::Rgba8, std::vector<std::uint8_t>(15) },
        { 2, 2, PixelFormat::Rgb8, std::vector<std::uint8_t>(16) },
        { 0, 0, PixelFormat::Rgba8, {} },
        { -1, 4, PixelFormat::Gray8, std::vector<std::uint8_t>(4) },
    };
    for (const auto& image : cases)
        EXPECT_FALSE(Texture::FromImage(image).HasValue()) << image.Width << "x" << image.Height;
}

TEST(Texture, CloneIsIndependent)
{
    auto texture = Numbered(2, 2, TextureFormat::RGBA8);
    auto copy = texture->Clone();
    copy->SetPixel(0, 0, { 1, 1, 1, 1 });
    // Numbered gives (0, 0) the colour 10, 100, 0, 200. It must survive the write to the clone,
    // which would show through if both shared one buffer.
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32 { 10, 100, 0, 200 }));
}

// Fixture for the tests that need a graphics device, which they reach through Device().
class TextureGpu : public Tintara::Testing::GpuTest { };

// Draws the texture into a target of its size and reads it back.
std::shared_ptr<Texture> RoundTrip(Platform::Gfx::GraphicsDevice& device, const std::shared_ptr<Texture>& texture)
{
    // With equal sizes one target pixel covers one texel, so nothing is filtered or scaled and the
    // bytes can be compared exactly. Callers need not upload first: drawing a texture with pending
    // changes sends them.
    auto target = device.CreateRenderTarget(texture->Width(), texture->Height());
    target->Blit(texture);
    return target->ReadPixels(texture->Format());
}

TEST_F(TextureGpu, UploadThenReadBackEqualsCpuDataForBothFormats)
{
    // Odd widths: RGB8 rows of 15 bytes catch a wrong unpack alignment.
    for (auto format : { TextureFormat::RGB8, TextureFormat::RGBA8 }) {
        SCOPED_TRACE(format == TextureFormat::RGB8 ? "RGB8" : "RGBA8");
        auto texture = Numbered(5, 3, format);
        // An explicit upload must clear the dirty state by itself, before any draw. In RGB8, GL's
        // default alignment of 4 would step 16 bytes for a row that has 15.
        texture->Upload();
        EXPECT_FALSE(texture->IsDirty());
        auto back = RoundTrip(Device(), texture);
        EXPECT_TRUE(std::ranges::equal(std::as_const(*back).Data(), std::as_const(*texture).Data()));
    }
}

TEST_F(TextureGpu, TallTexturesGoUpAndComeBackInBandsWithoutLosingARow)
{
    // 150 rows: two full bands of the upload and read-back and a partial third.
    for (auto format : { TextureFormat::RGB8, TextureFormat::RGBA8 }) {
        SCOPED_TRACE(format == TextureFormat::RGB8 ? "RGB8" : "RGBA8");
        // Green runs from 100 to 249 without wrapping, so a row dropped or repeated where two
        // bands meet shifts the values after it.
        auto texture = Numbered(7, 150, format);
        auto back = RoundTrip(Device(), texture);
        EXPECT_TRUE(std::ranges::equal(std::as_const(*back).Data(), std::as_const(*texture).Data()));
    }
}

TEST_F(TextureGpu, AGpuOnlyTextureStillDrawsAndIsSafeToReadOnTheCpu)
{
    auto texture = Numbered(5, 3, TextureFormat::RGB8);
    // A second, equal texture keeps the expected bytes, since the first one is about to give up
    // its own.
    const auto expected = Numbered(5, 3, TextureFormat::RGB8);
    // Nothing has been uploaded at this point, so the pixels must get to the GPU before the CPU
    // copy goes, or the round trip below would have nothing to draw.
    texture->ReleaseCpuCopy();
    EXPECT_FALSE(texture->HasCpuCopy());
    auto back = RoundTrip(Device(), texture);
    EXPECT_TRUE(std::ranges::equal(std::as_const(*back).Data(), std::as_const(*expected).Data()))
        << "the GPU keeps the pixels";
    // GetPixel doesn't fetch from the GPU: it gives zeros where Numbered had put 11, 101, 17.
    // ReadPixel is the call that does fetch.
    EXPECT_EQ(texture->GetPixel(1, 1), (Color32 { 0, 0, 0, 0 }));
    // Without a CPU copy the write is dropped; it must not bring the buffer back.
    texture->SetPixel(1, 1, { 9, 9, 9, 9 });
    EXPECT_TRUE(texture->Data().empty());
    // The image still gets its full 45 bytes, so code that indexes by width and height stays
    // inside the buffer.
    EXPECT_EQ(texture->ToImage().Pixels.size(), 5u * 3u * 3u);
    auto target = Device().CreateRenderTarget(5, 3);
    EXPECT_FALSE(target->ReadPixels(*texture)) << "a read-back has nowhere to go";
}

TEST_F(TextureGpu, LookupReadsGiveTheSamePixelsFromTheCpuCopyAndFromTheGpu)
{
    // Rows 1 and 2 of 3, and pixels inside and outside the texture (clamped), in every format.
    for (auto format : { TextureFormat::RGB8, TextureFormat::RGBA8, TextureFormat::A8 }) {
        SCOPED_TRACE(static_cast<int>(format));
        auto cpu = Numbered(5, 3, format);
        auto gpu = Numbered(5, 3, format);
        gpu->ReleaseCpuCopy();
        ASSERT_FALSE(gpu->HasCpuCopy());
        // ReadRows writes four bytes a pixel whatever the texture's format, hence 5 * 2 * 4. The
        // GPU buffer starts out filled with 7, so a read that reports success but writes nothing
        // can't match.
        std::vector<std::uint8_t> fromCpu(5 * 2 * 4), fromGpu(5 * 2 * 4, 7);
        ASSERT_TRUE(cpu->ReadRows(1, 2, fromCpu));
        ASSERT_TRUE(gpu->ReadRows(1, 2, fromGpu));
        EXPECT_EQ(fromGpu, fromCpu);
        // The first pixel read is (0, 1), with red 10 and alpha 200 + 0 + 1 = 201. A8 keeps no
        // colour and gives red 0; RGB8 keeps no alpha and gives 255.
        EXPECT_EQ(fromCpu[0], format == TextureFormat::A8 ? 0 : 10);
        EXPECT_EQ(fromCpu[3], format == TextureFormat::RGB8 ? 255 : 201);
        // (9, -4) clamps to (4, 0) on both paths.
        for (auto [x, y] : { std::pair { 3, 2 }, std::pair { 0, 0 }, std::pair { 9, -4 } })
            EXPECT_EQ(gpu->ReadPixel(x, y), cpu->ReadPixel(x, y)) << x << "," << y;
        // Rows 2 and 3 are asked for, but the last row of three is 2. Unlike pixel coordinates,
        // row ranges are refused and not clamped.
        EXPECT_FALSE(gpu->ReadRows(2, 2, fromGpu)) << "rows past the top";
    }
}

TEST_F(TextureGpu, ReadingAGpuOnlyTextureLeavesTheTargetBeingDrawnIntoBound)
{
    auto texture = Numbered(4, 4, TextureFormat::RGB8);
    texture->ReleaseCpuCopy();
    auto target = Device().CreateRenderTarget(4, 4);
    target->MakeActive();
    // The read falls between activating the target and clearing it, so if it left another target
    // bound, the clear would go there. Numbered gives (1, 2) red 11, green 102 and blue 1 * 16 + 2
    // = 18.
    EXPECT_EQ(texture->ReadPixel(1, 2), (Color32 { 11, 102, 18, 255 }));
    Device().ClearActive({ 1.f, 0.f, 0.f, 1.f });
    EXPECT_EQ(target->ReadPixels()->GetPixel(0, 0), (Color32 { 255, 0, 0, 255 })) << "the clear went to the target";
}

TEST_F(TextureGpu, ChangedPixelsReachTheGpuOnNextUpload)
{
    auto texture = Numbered(3, 3, TextureFormat::RGB8);
    // Only here to get the texture onto the GPU, so that the write below is a change to an
    // uploaded texture; the result is dropped.
    RoundTrip(Device(), texture);
    texture->SetPixel(1, 2, { 250, 0, 5, 255 });
    EXPECT_TRUE(texture->IsDirty());
    auto back = RoundTrip(Device(), texture);
    EXPECT_EQ(back->GetPixel(1, 2), (Color32 { 250, 0, 5, 255 }));
    // A pixel that wasn't written must come through the second upload unchanged.
    EXPECT_EQ(back->GetPixel(0, 0), texture->GetPixel(0, 0));
}

// A colour from a hash of the position and a seed, so a pixel sent to the wrong place shows.
Color32 Scrambled(int x, int y, int seed)
{
    // Callers also pass negative coordinates. Converting those to unsigned is well defined, while
    // overflow in signed multiplication would not be.
    const auto u = [](int v) { return static_cast<std::uint32_t>(v); }; // unsigned: the hash wraps on purpose
    const std::uint32_t h = (u(x) * 73856093u ^ u(y) * 19349663u ^ u(seed) * 83492791u) * 2654435761u;
    return { static_cast<std::uint8_t>(h >> 24), static_cast<std::uint8_t>(h >> 16), static_cast<std::uint8_t>(h >> 8),
        static_cast<std::uint8_t>(h) };
}

TEST_F(TextureGpu, UploadSendsEveryChangedPixelAndLeavesTheRestAlone)
{
    // Pixels written after a first upload: only their bounding rectangle goes to the GPU, so rows must
    // step by the texture's width and odd widths catch a wrong unpack alignment.
    struct Change {
        const char* Name;
        std::vector<std::pair<int, int>> Pixels; // negative counts from the far edge; empty: rewrite Data()
    };
    // Two pixels stretch the rectangle between them. At width 257 the far-apart pair is (1, 1) and
    // (255, 4), so 255 x 4 pixels go up; the narrow block is 2 x 3, which in RGB8 makes rows of 6
    // bytes, not a multiple of 4.
    const Change changes[] = {
        { "first pixel", { { 0, 0 } } },
        { "last pixel", { { -1, -1 } } },
        { "middle pixel", { { -2, 2 } } },
        { "two far-apart pixels", { { 1, 1 }, { -2, -1 } } },
        { "a narrow block over several rows", { { 1, 1 }, { 2, 3 } } },
        { "whole Data() rewrite", {} },
    };
    for (const int width : { 3, 257 })
        for (const auto format : { TextureFormat::RGB8, TextureFormat::RGBA8 })
            for (const auto& change : changes) {
                SCOPED_TRACE(std::string(change.Name) + ", width " + std::to_string(width)
                    + (format == TextureFormat::RGB8 ? ", RGB8" : ", RGBA8"));
                constexpr int Height = 5;
                auto texture = Texture::Create(width, Height, format);
                for (int y = 0; y < Height; ++y)
                    for (int x = 0; x < width; ++x)
                        texture->SetPixel(x, y, Scrambled(x, y, 1));
                texture->Upload();
                // Later checks depend on this: if the texture were still dirty here, the second
                // upload would send everything and hide a wrong rectangle.
                ASSERT_FALSE(texture->IsDirty());
                if (change.Pixels.empty()) {
                    // Asking for the mutable data marks the whole texture dirty, so this case
                    // takes the full-size path.
                    auto data = texture->Data();
                    for (std::size_t i = 0; i < data.size(); ++i)
                        data[i] = static_cast<std::uint8_t>(Scrambled(static_cast<int>(i), 0, 2).r);
                } else {
                    // Negative values are resolved against the size, so -1 at width 257 writes x
                    // 256. The hash gets the unresolved pair and seed 3, to set the new colours
                    // apart from the first fill with seed 1.
                    for (auto [x, y] : change.Pixels)
                        texture->SetPixel(x < 0 ? width + x : x, y < 0 ? Height + y : y, Scrambled(x, y, 3));
                }
                // The start values differ from the expected 4 and 0, so a query that fails to
                // write can't pass by accident.
                GLint alignment = 0, rowLength = -1;
                texture->Upload();
                // Both values are read before RoundTrip, whose own GL calls could change them. 4
                // and 0 are GL's defaults, which other uploads may rely on.
                glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
                glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
                EXPECT_EQ(alignment, 4) << "unpack alignment not restored";
                EXPECT_EQ(rowLength, 0) << "unpack row length not restored";
                EXPECT_FALSE(texture->IsDirty());
                auto back = RoundTrip(Device(), texture);
                // Comparing the whole buffer finds a change that didn't arrive as well as a
                // neighbour that was overwritten.
                EXPECT_TRUE(std::ranges::equal(std::as_const(*back).Data(), std::as_const(*texture).Data()));
            }
}

TEST_F(TextureGpu, DirtyRectangleCoversTheWritesSinceTheLastUpload)
{
    using Platform::Gfx::PixelRect;
    struct Case {
        std::vector<std::pair<int, int>> Pixels;
        PixelRect Expected;
    };
    // A rectangle is x, y, width, height. Writes to (5, 1) and (1, 4) span x 1 to 5 and y 1 to 4,
    // giving 1, 1, 5, 4. In the last case the writes land on (0, 2) and (3, 5), giving 0, 2, 4, 4.
    const Case cases[] = {
        { { { 2, 3 } }, { 2, 3, 1, 1 } }, { { { 5, 1 }, { 1, 4 } }, { 1, 1, 5, 4 } },
        { { { -4, 2 }, { 3, 99 } }, { 0, 2, 4, 4 } }, // clamped writes mark the edge pixel they land on
    };
    for (const auto& c : cases) {
        auto texture = Texture::Create(7, 6, TextureFormat::RGB8);
        EXPECT_EQ(texture->DirtyRect(), (PixelRect { 0, 0, 7, 6 })) << "a new texture is dirty all over";
        texture->Upload();
        EXPECT_EQ(std::as_const(*texture).Data().size(), 7u * 6u * 3u); // reading marks nothing
        // An upload resets the rectangle to empty, so the writes that follow start a new one.
        EXPECT_EQ(texture->DirtyRect(), (PixelRect {}));
        for (auto [x, y] : c.Pixels)
            texture->SetPixel(x, y, { 1, 2, 3, 4 });
        EXPECT_EQ(texture->DirtyRect(), c.Expected);
        // The call alone marks everything, even if nothing is written through the result.
        std::ignore = texture->Data();
        EXPECT_EQ(texture->DirtyRect(), (PixelRect { 0, 0, 7, 6 })) << "mutable data marks everything";
    }
}

TEST_F(TextureGpu, ShortSidedTargetsAndTexturesReadBackAtTheRightOrigin)
{
    auto texture = Texture::Create(1, 2, TextureFormat::RGBA8);
    texture->SetPixel(0, 0, { 255, 0, 0, 255 });
    texture->SetPixel(0, 1, { 0, 0, 255, 255 });
    // Red is at the bottom and blue on top, so a flipped or shifted read-back returns the wrong
    // colour for (0, 0).
    auto back = RoundTrip(Device(), texture);
    EXPECT_EQ(back->GetPixel(0, 0), (Color32 { 255, 0, 0, 255 }));
    // The image of the read-back has the top row first.
    const Image image = back->ToImage();
    // Byte 2 is the blue of the image's first pixel, which comes from texture row 1.
    EXPECT_EQ(image.Pixels[2], 255);
}

TEST_F(TextureGpu, ATextureWiderThanTheGpuAllowsIsRefusedOnceAndSamplesTransparentBlack)
{
    Tintara::Testing::LogCapture log;
    auto wide = Texture::Create(Device().MaxTextureSize() + 1, 1, TextureFormat::RGB8);
    // The name must be set before the first use, as the log line is searched for it below.
    wide->Name = "Wide";
    wide->Fill({ 255, 255, 255, 255 });
    // This is the first request for the GL texture and gets 0. The blit below uses the texture
    // again, and only one log line may come of the two.
    EXPECT_EQ(wide->GlTexture(), 0u);
    auto target = Device().CreateRenderTarget(1, 1);
    // The target starts out green, so reading zeros proves that the blit wrote them and wasn't
    // skipped.
    target->Clear({ 0, 1, 0, 1 });
    target->Blit(wide);
    EXPECT_EQ(target->ReadPixels()->GetPixel(0, 0), (Color32 { 0, 0, 0, 0 }));
    int lines = 0;
    for (const auto& line : log.Lines)
        lines += line.find("Wide") != std::string::npos && line.find("exceeds") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TextureGpu, WrapAndFilterModesApplyOnTheGpu)
{
    using Platform::Gfx::FilterMode;
    using Platform::Gfx::WrapMode;
    struct Case {
        WrapMode Wrap;
        FilterMode Filter;
        float U1; // the four target pixels sample u from 0 to U1
        std::uint8_t Red[4];
    };
    // The pixels sample at (i + 0.5) / 4 * U1. For U1 = 2 that is 0.25, 0.75, 1.25 and 1.75:
    // Repeat brings 1.25 back to 0.25, which is red again, while Clamp stays on the black edge.
    // For U1 = 1 the second pixel samples 0.375, a quarter of the way from centre 0.25 to centre
    // 0.75, so red is 255 * 0.75, about 191.
    const Case cases[] = {
        { WrapMode::Clamp, FilterMode::Point, 2, { 255, 0, 0, 0 } },
        { WrapMode::Repeat, FilterMode::Point, 2, { 255, 0, 255, 0 } },
        // Bilinear: the middle pixels sit between texel centres, so the two texels mix.
        { WrapMode::Clamp, FilterMode::Bilinear, 1, { 255, 191, 64, 0 } },
    };
    auto texture = Texture::Create(2, 1, TextureFormat::RGBA8);
    texture->SetPixel(0, 0, { 255, 0, 0, 255 });
    texture->SetPixel(1, 0, { 0, 0, 0, 255 });
    auto target = Device().CreateRenderTarget(4, 1);
    Platform::Gfx::Material copy(Device().CopyShader());
    copy.SetTexture("_MainTex", texture);
    for (const auto& c : cases) {
        // From the second case on the texture has already been drawn, so new modes must take
        // effect without any pixel changing.
        texture->SetWrap(c.Wrap);
        texture->SetFilter(c.Filter);
        // Draw goes to whichever target is active, so this comes first.
        Device().SetActiveTarget(target.get());
        Device().Draw(copy, { 0, 0, 4, 1 }, { 0, 0, c.U1, 1 });
        auto back = target->ReadPixels();
        // The tolerance of 1 leaves room for rounding in the GPU's filtering.
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(back->GetPixel(x, 0).r, c.Red[x], 1) << x;
    }
}

TEST_F(TextureGpu, AnAlphaTextureKeepsOneBytePerPixelAndSamplesAsBlackWithItsAlpha)
{
    // After an upload the GPU already holds a four-channel texture, which the one-byte format has
    // to replace; without one there is nothing to replace. Both paths must end up the same.
    for (const bool uploadedBefore : { false, true }) {
        SCOPED_TRACE(uploadedBefore ? "reduced after its first upload" : "reduced before any upload");
        auto texture = Numbered(5, 3, TextureFormat::RGBA8);
        if (uploadedBefore)
            texture->Upload();
        texture->ReduceToAlpha([](Color32 pixel) { return static_cast<std::uint8_t>(pixel.a - pixel.r); });
        EXPECT_EQ(texture->Format(), TextureFormat::A8);
        EXPECT_EQ(std::as_const(*texture).Data().size(), 5u * 3u);
        // Numbered: r = 10 + x, a = 200 + x + y, so a - r = 190 + y.
        EXPECT_EQ(texture->GetPixel(4, 2), (Color32 { 0, 0, 0, 192 }));
        texture->SetPixel(0, 0, { 9, 9, 9, 77 });
        EXPECT_EQ(texture->GetPixel(0, 0), (Color32 { 0, 0, 0, 77 })) << "only the alpha is kept";
        const auto image = texture->ToImage();
        ASSERT_EQ(image.Format, PixelFormat::Rgba8);
        // The image starts with the texture's top row, so this is pixel (0, 2) with 190 + 2 = 192.
        // The 77 written at (0, 0) is in the bottom row.
        EXPECT_EQ(image.Pixels[3], 192) << "the top-left pixel, as files store rows";

        auto target = Device().CreateRenderTarget(5, 3);
        target->Blit(texture);
        const auto back = target->ReadPixels(TextureFormat::RGBA8);
        // Compared pixel by pixel because the buffers differ in layout: the read-back has 60
        // bytes, the alpha texture 15.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(back->GetPixel(x, y), texture->GetPixel(x, y)) << x << "," << y;
        EXPECT_FALSE(target->ReadPixels(*texture)) << "no read-back into an alpha texture";
    }
}

TEST_F(TextureGpu, TheDeviceCountsTheTexturesAndBytesTheGpuHoldsUntilTheyAreFreed)
{
    {
        // The device's own fallback texture reaches the GPU with its first draw.
        auto warm = Device().CreateRenderTarget(1, 1);
        warm->Blit(Texture::Create(1, 1, TextureFormat::RGBA8));
    }
    // Later counts are taken as differences from here, so whatever the device already holds
    // doesn't matter.
    const auto before = Device().TexturesInUse();
    auto expect = [&](int textures, std::int64_t bytes, const char* when) {
        const auto now = Device().TexturesInUse();
        EXPECT_EQ(now.Textures - before.Textures, textures) << when;
        EXPECT_EQ(now.Bytes - before.Bytes, bytes) << when;
    };
    auto rgb = Numbered(5, 3, TextureFormat::RGB8);
    expect(0, 0, "a texture not uploaded holds nothing on the GPU");
    rgb->Upload();
    expect(1, 5 * 3 * 4, "three-byte pixels are stored as four");
    auto alpha = Numbered(4, 4, TextureFormat::RGBA8);
    // Reduced before its first upload, so it never takes four bytes a pixel on the GPU: 4 * 4 = 16
    // bytes in all.
    alpha->ReduceToAlpha([](Color32 pixel) { return pixel.a; });
    alpha->Upload();
    expect(2, 5 * 3 * 4 + 16, "an alpha texture holds a byte a pixel");
    auto target = Device().CreateRenderTarget(8, 4);
    expect(2, 5 * 3 * 4 + 16, "a target holds nothing until first used");
    // The first clear creates the storage: 8 * 4 pixels of 4 bytes, or 128, counted as one more
    // texture.
    target->Clear({ 0, 0, 0, 0 });
    expect(3, 5 * 3 * 4 + 16 + 8 * 4 * 4, "a used target");
    target->Release();
    expect(2, 5 * 3 * 4 + 16, "a released target");
    // A released target can be used again; the blit gives it new storage. It must also run before
    // rgb is freed on the next line.
    target->Blit(rgb);
    rgb.reset();
    alpha->ReleaseCpuCopy();
    // What is left is the alpha texture with 16 bytes and the target with 128. Dropping a CPU copy
    // doesn't change the GPU count.
    expect(2, 16 + 8 * 4 * 4, "a freed texture; a GPU-only one stays");
    target.reset();
    alpha.reset();
    expect(0, 0, "everything freed");
}

} // namespace
