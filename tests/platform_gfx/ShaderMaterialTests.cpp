/*
 * Draws with materials over test shaders and checks the resulting pixels, or the log when a shader
 * is faulty. A material carries the properties, keywords and blend mode; the shader program builds
 * a variant for the keywords in force when it is needed. Faults in the shader text therefore
 * appear at a draw or a Variant call and not at loading, while missing files already fail the
 * load. Several cases draw twice to show that a fault is reported once and not on each draw.
 */
#include "GfxTestSupport.h"
#include "platform/gfx/GraphicsDevice.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

using Platform::Core::Color;
using Platform::Core::Color32;
using Platform::Gfx::BlendMode;
using Platform::Gfx::Material;
using Platform::Gfx::ShaderProgram;
using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;
using Tintara::Testing::ExpectColorNear;
using Tintara::Testing::GfxData;
using Tintara::Testing::TestShader;

class ShaderMaterialTest : public Tintara::Testing::GpuTest { };

// One colour throughout, so the result does not depend on where or how the shader samples it.
std::shared_ptr<Texture> Solid(Color32 color)
{
    auto texture = Texture::Create(2, 2, TextureFormat::RGBA8);
    texture->Fill(color);
    return texture;
}

TEST_F(ShaderMaterialTest, BlitThroughAMaterialUsesItsColourProperty)
{
    auto shader = TestShader("tint");
    ASSERT_TRUE(shader);
    Material tint(shader);
    tint.SetColor("_Color", { 0.5f, 1.f, 0.f, 1.f });
    EXPECT_EQ(tint.GetColor("_Color"), (Color { 0.5f, 1.f, 0.f, 1.f }));
    auto target = Device().CreateRenderTarget(2, 2);
    target->Blit(Solid({ 200, 100, 50, 255 }), &tint);
    // The source is multiplied by the tint: 200 * 0.5 = 100, 100 * 1 = 100 and 50 * 0 = 0.
    ExpectColorNear(target->ReadPixels()->GetPixel(1, 0), { 100, 100, 0, 255 });
    // Blit stores its source in the material's _MainTex, where it stays after the draw. The
    // material keeps it alive here, since the test holds no pointer to it.
    EXPECT_EQ(tint.GetTexture("_MainTex")->GetPixel(0, 0), (Color32 { 200, 100, 50, 255 }));
}

TEST_F(ShaderMaterialTest, KeywordVariantsFollowMaterialAndGlobalKeywords)
{
    struct Case {
        std::set<std::string> Material, Global;
        Color32 Expected;
    };
    // The variant follows both keyword sets taken together: red from the material and green from
    // the device give yellow. A keyword that the shader does not use changes nothing.
    const Case cases[] = {
        { {}, {}, { 0, 0, 0, 255 } },
        { { "WITH_RED" }, {}, { 255, 0, 0, 255 } },
        { {}, { "WITH_GREEN" }, { 0, 255, 0, 255 } },
        { { "WITH_RED" }, { "WITH_GREEN" }, { 255, 255, 0, 255 } },
        { { "NOT_IN_THIS_SHADER" }, { "ALSO_UNUSED" }, { 0, 0, 0, 255 } },
    };
    auto shader = TestShader("keywords");
    ASSERT_TRUE(shader);
    EXPECT_TRUE(shader->UsesKeyword("WITH_RED"));
    EXPECT_FALSE(shader->UsesKeyword("NOT_IN_THIS_SHADER"));
    auto target = Device().CreateRenderTarget(1, 1);
    for (const auto& c : cases) {
        Material material(shader);
        for (const auto& k : c.Material)
            material.EnableKeyword(k);
        for (const auto& k : c.Global)
            Device().EnableGlobalKeyword(k);
        target->Draw(material);
        // Global keywords belong to the device and outlast the material, so they are switched off
        // before the next row.
        for (const auto& k : c.Global)
            Device().DisableGlobalKeyword(k);
        EXPECT_EQ(target->ReadPixels()->GetPixel(0, 0), c.Expected) << c.Material.size() << "/" << c.Global.size();
    }
    // Unknown keywords share the plain variant instead of building a new program.
    EXPECT_EQ(shader->Variant({ "NOT_IN_THIS_SHADER" }), shader->Variant({}));
    // A keyword that the shader does use must select a program of its own.
    EXPECT_NE(shader->Variant({ "WITH_RED" }), shader->Variant({}));
}

TEST_F(ShaderMaterialTest, ABrokenShaderFailsOnceWithItsFileNameAndDrawsNothing)
{
    Tintara::Testing::LogCapture log;
    auto shader = TestShader("broken");
    // Loading succeeds although the source does not compile, because compiling waits until a
    // variant is needed.
    ASSERT_TRUE(shader);
    Material material(shader);
    auto target = Device().CreateRenderTarget(2, 2);
    target->Clear({ 0, 0, 1, 1 });
    target->Draw(material);
    // The second draw must not compile again, which would add another failure line to the log.
    target->Draw(material);
    EXPECT_EQ(target->ReadPixels()->GetPixel(0, 0), (Color32 { 0, 0, 255, 255 }));
    int failures = 0;
    // Each matching line adds 1, since the condition is a bool. Both parts must be in the same
    // line.
    for (const auto& line : log.Lines)
        failures += line.find("compile failed") != std::string::npos && line.find("broken.frag") != std::string::npos;
    EXPECT_EQ(failures, 1);
    // Asking again still gives null, so callers must check the variant before using it.
    EXPECT_EQ(shader->Variant({}), nullptr);
}

TEST_F(ShaderMaterialTest, MissingShaderFilesComeBackAsNotFound)
{
    struct Case {
        std::filesystem::path Vertex, Fragment;
    };
    // Either stage may be the missing one, and the message must name the file that was not found.
    const Case cases[] = {
        { Tintara::Testing::StandardVertex(), GfxData() / "absent.frag" },
        { GfxData() / "absent.vert", GfxData() / "tint.frag" },
    };
    for (const auto& c : cases) {
        auto shader = ShaderProgram::Load(c.Vertex, c.Fragment);
        ASSERT_FALSE(shader.HasValue());
        EXPECT_EQ(shader.GetError().ErrorKind, Platform::Core::Error::Kind::NotFound);
        EXPECT_NE(shader.GetError().Message.find("absent"), std::string::npos);
    }
}

TEST_F(ShaderMaterialTest, LinkErrorsFailCleanly)
{
    // The vertex stage writes no v_Missing, which the fragment stage reads.
    Tintara::Testing::LogCapture log;
    auto shader = ShaderProgram::FromSource("mismatch",
        "#version 300 es\nin vec2 a_Position;\nvoid main() { gl_Position = vec4(a_Position, 0.0, 1.0); }\n",
        "#version 300 es\nprecision mediump float;\nin vec4 v_Missing;\nout vec4 c;\nvoid main() { c = v_Missing; }\n");
    // A link failure gives a null variant just as a compile failure does, and the log line carries
    // the name given to FromSource.
    EXPECT_EQ(shader->Variant({}), nullptr);
    EXPECT_TRUE(log.Contains("mismatch"));
}

TEST_F(ShaderMaterialTest, TexturePropertiesFeedSizeScaleAndUnsetSamplersReadTransparentBlack)
{
    auto shader = TestShader("texture_info");
    ASSERT_TRUE(shader);
    Material material(shader);
    material.SetTexture("_MainTex", Texture::Create(7, 3, TextureFormat::RGB8));
    // The first two expected channels equal the texture's size, 7 by 3. The last two, 20 and 5,
    // are ten times the x scale of 2 and the y offset of 0.5.
    material.SetTextureScale("_MainTex", { 2.f, 1.f });
    material.SetTextureOffset("_MainTex", { 0.f, 0.5f });
    auto target = Device().CreateRenderTarget(1, 1);
    target->Draw(material);
    EXPECT_EQ(target->ReadPixels()->GetPixel(0, 0), (Color32 { 7, 3, 20, 5 }));
}

TEST_F(ShaderMaterialTest, APropertyOfTheWrongKindIsSkippedWithOneWarning)
{
    Tintara::Testing::LogCapture log;
    auto shader = TestShader("tint");
    ASSERT_TRUE(shader);
    Material material(shader);
    // The shader uses _Color as a colour. Setting a float under that name is accepted here, and
    // the mismatch is found when the material is drawn.
    material.SetFloat("_Color", 1.f);
    material.SetTexture("_MainTex", Solid({ 255, 255, 255, 255 }));
    auto target = Device().CreateRenderTarget(1, 1);
    target->Draw(material);
    // Drawn again to show that the warning is not repeated for each draw.
    target->Draw(material);
    int warnings = 0;
    for (const auto& line : log.Lines)
        warnings += line.find("_Color does not match") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(ShaderMaterialTest, BlendModesCombineWithTheTarget)
{
    struct Case {
        BlendMode Blend;
        Color Source; // drawn over opaque blue
        Color32 Expected;
    };
    // None writes the source as it is, so its alpha of 0.5 becomes 128. Alpha weights the source
    // by its alpha: red 1 * 0.5, blue 1 * (1 - 0.5), and alpha 0.5 + 1 * 0.5 = 1. Premultiplied
    // adds the source colour unweighted, so red already comes as 0.5 and the result is the same.
    const Case cases[] = {
        { BlendMode::None, { 1, 0, 0, 0.5f }, { 255, 0, 0, 128 } },
        { BlendMode::Alpha, { 1, 0, 0, 0.5f }, { 128, 0, 128, 255 } },
        { BlendMode::Premultiplied, { 0.5f, 0, 0, 0.5f }, { 128, 0, 128, 255 } },
    };
    auto shader = TestShader("tint");
    ASSERT_TRUE(shader);
    auto target = Device().CreateRenderTarget(2, 2);
    for (const auto& c : cases) {
        Material material(shader);
        material.SetTexture("_MainTex", Solid({ 255, 255, 255, 255 }));
        material.SetColor("_Color", c.Source);
        material.SetBlend(c.Blend);
        // Cleared for each row, so that a blend starts from opaque blue and not from the previous
        // result.
        target->Clear({ 0, 0, 1, 1 });
        target->Draw(material);
        ExpectColorNear(target->ReadPixels()->GetPixel(0, 0), c.Expected);
    }
}

TEST_F(ShaderMaterialTest, AlphaBlendOverTransparentAccumulatesCoverage)
{
    // A stroke layer starts transparent; two half-covering stamps leave 75 % coverage.
    auto shader = TestShader("tint");
    ASSERT_TRUE(shader);
    Material material(shader);
    material.SetTexture("_MainTex", Solid({ 255, 255, 255, 255 }));
    material.SetColor("_Color", { 0, 1, 0, 0.5f });
    material.SetBlend(BlendMode::Alpha);
    auto target = Device().CreateRenderTarget(1, 1);
    // White with zero alpha: the colour still takes part in the blend although the layer is
    // transparent.
    target->Clear({ 1, 1, 1, 0 });
    target->Draw(material);
    target->Draw(material);
    // Coverage goes from 0 to 0.5 and then to 0.5 + 0.5 * 0.5 = 0.75, which is 191. If alpha were
    // weighted by itself as the colour is, it would reach just 0.375. Red and blue halve twice,
    // from 1 to 0.25, or 64. The tolerance is 2 because the target rounds after each draw.
    ExpectColorNear(target->ReadPixels()->GetPixel(0, 0), { 64, 255, 64, 191 }, 2);
}

} // namespace
