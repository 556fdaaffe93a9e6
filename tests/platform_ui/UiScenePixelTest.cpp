// A small UI scene drawn through the renderer must match the reference picture within one step per
// channel: blending, nested clips, rotation and scale, group alpha, rounded outlines, glyphs and a
// custom material. TINTARA_UPDATE_GOLDEN=1 rewrites the reference after a deliberate change of look.
#include "GpuTest.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/UiRenderer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace Platform;
using Core::Color;
using Ui::UiQuad;

constexpr int Width = 96, Height = 64;
constexpr float Scale = 1.5f; // canvas 64 x 42.7 units

std::filesystem::path GoldenPath()
{
    return std::filesystem::path(TINTARA_TEST_DATA) / "platform_ui" / "ui_scene.png";
}

UiQuad Solid(Ui::Rect area, Color color)
{
    UiQuad quad;
    quad.Area = area;
    quad.Colors = { color, color, color, color };
    return quad;
}

class UiScenePixelTest : public Tintara::Testing::GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        if (IsSkipped())
            return;
        fonts = std::make_unique<Text::FontLibrary>(std::filesystem::path(TINTARA_TEST_ASSETS) / "fonts");
        renderer = std::make_unique<Ui::UiRenderer>(
            Device(), *fonts, std::filesystem::path(TINTARA_TEST_ASSETS) / "shaders");
        target = Gfx::RenderTarget::Create(Device(), Width, Height);
        checker = Gfx::Texture::Create(2, 2, Gfx::TextureFormat::RGBA8);
        checker->SetPixel(0, 0, { 255, 0, 0, 255 });
        checker->SetPixel(1, 0, { 0, 255, 0, 255 });
        checker->SetPixel(0, 1, { 0, 0, 255, 255 });
        checker->SetPixel(1, 1, { 255, 255, 0, 128 });
        copy = std::make_unique<Gfx::Material>(Device().CopyShader());
        copy->SetBlend(Gfx::BlendMode::Alpha);
    }

    void DrawScene()
    {
        Ui::UiRenderer& r = *renderer;
        r.Begin(Scale);
        // Background with a vertical gradient, then a half-transparent quad blended over it.
        UiQuad back = Solid({ 0, 0, 64, 43 }, { 0.1f, 0.2f, 0.3f, 1 });
        back.Colors[2] = back.Colors[3] = { 0.9f, 0.8f, 0.7f, 1 };
        r.DrawQuad(back);
        r.DrawQuad(Solid({ 4, 4, 20, 12 }, { 1, 0, 0, 0.5f }));
        // Nested clips: the inner one is cut by the outer one.
        r.PushClip({ 30, 2, 30, 20 });
        r.PushClip({ 40, 10, 30, 30 });
        r.DrawQuad(Solid({ 0, 0, 64, 43 }, { 0, 1, 0, 1 }));
        r.PopClip();
        r.DrawQuad(Solid({ 28, 4, 8, 8 }, { 0, 0, 1, 1 }));
        r.PopClip();
        // Rotation about a pivot inside a scaled group.
        r.PushScale({ 12, 30 }, { 1.25f, 0.8f });
        UiQuad turned = Solid({ 6, 24, 12, 12 }, { 1, 1, 0, 1 });
        turned.Rotation = 30;
        turned.Pivot = { 12, 30 };
        r.DrawQuad(turned);
        r.PopScale();
        // Group alpha over rounded, outlined quads.
        r.PushAlpha(0.6f);
        UiQuad round = Solid({ 24, 24, 16, 12 }, { 1, 1, 1, 1 });
        round.CornerRadius = 5;
        round.OutlineWidth = 1.5f;
        round.OutlineColor = { 0.5f, 0, 0.5f, 1 };
        r.DrawQuad(round);
        r.PushAlpha(0.5f);
        r.DrawQuad(Solid({ 34, 30, 10, 10 }, { 0, 1, 1, 1 }));
        r.PopAlpha();
        r.PopAlpha();
        // Glyphs.
        Text::TextStyle style;
        style.Size = 10;
        const Text::TextLayout layout = Text::Layout(*fonts, "Ag", style, { 20, 12 }, Scale);
        r.DrawGlyphs(layout, { 44, 28, 20, 12 }, { 0, 0, 0, 1 });
        // A custom material sampling the quad's texture, between two plain quads.
        UiQuad custom = Solid({ 46, 2, 14, 10 }, { 1, 1, 1, 1 });
        custom.Texture = checker;
        custom.Material = copy.get();
        r.DrawQuad(custom);
        r.DrawQuad(Solid({ 2, 36, 6, 6 }, { 1, 0, 1, 1 }));
        r.End();
    }

    Image::Image Render()
    {
        target->MakeActive();
        target->Clear({ 0, 0, 0, 0 });
        DrawScene();
        Device().SetActiveTarget(nullptr);
        return target->ReadImage();
    }

    std::unique_ptr<Text::FontLibrary> fonts;
    std::unique_ptr<Ui::UiRenderer> renderer;
    std::shared_ptr<Gfx::RenderTarget> target;
    Gfx::TexturePtr checker;
    std::unique_ptr<Gfx::Material> copy;
};

TEST_F(UiScenePixelTest, SceneMatchesTheReferenceWithinOneStep)
{
    const Image::Image image = Render();
    if (const char* update = std::getenv("TINTARA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        auto png = Image::EncodePng(image);
        ASSERT_TRUE(png);
        std::filesystem::create_directories(GoldenPath().parent_path());
        std::ofstream(GoldenPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
    std::ifstream file(GoldenPath(), std::ios::binary);
    ASSERT_TRUE(file) << GoldenPath();
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(file), {} };
    auto golden = Image::DecodePng(bytes);
    ASSERT_TRUE(golden);
    auto reference = Image::Convert(*golden, Image::PixelFormat::Rgba8);
    ASSERT_EQ(reference.Width, Width);
    ASSERT_EQ(reference.Height, Height);
    ASSERT_EQ(reference.Pixels.size(), image.Pixels.size());
    int worst = 0, differing = 0;
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
        const int d = std::abs(int(image.Pixels[i]) - int(reference.Pixels[i]));
        worst = std::max(worst, d);
        differing += d > 1;
    }
    EXPECT_LE(worst, 1) << differing << " channel values differ by more than one";
}

TEST_F(UiScenePixelTest, SceneIsDrawnInFewBatches)
{
    Render();
    // Clip changes, the glyph atlas and the custom material each start a batch; nothing else does.
    EXPECT_LE(renderer->LastDrawCalls(), 10);
    EXPECT_GE(renderer->LastDrawCalls(), 6);
}

} // namespace
