/*
 * Checks the graphics device against a live OpenGL ES context, apart from the version table, which
 * needs none. The cases cover the facts the device reports, the refusal of a second device, the
 * reporting of GL errors, and the lifetime of GL objects behind shared owners. The GL calls made
 * directly here confirm what the wrappers claim.
 */
#include "GfxTestSupport.h"
#include "platform/gfx/Gl.h"
#include "platform/gfx/GraphicsDevice.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using Platform::Gfx::GraphicsDevice;

TEST(GraphicsDevice, CapabilityLevelFollowsTheGlEsVersion)
{
    struct Case {
        int Major, Minor, Level;
    };
    // Level 50 is the top: a version after 3.2 does not raise it further.
    const Case cases[] = { { 2, 0, 0 }, { 3, 0, 35 }, { 3, 1, 45 }, { 3, 2, 50 }, { 4, 0, 50 } };
    for (const auto& c : cases)
        EXPECT_EQ(GraphicsDevice::CapabilityLevelFor(c.Major, c.Minor), c.Level) << c.Major << "." << c.Minor;
}

class DeviceTest : public Tintara::Testing::GpuTest { };

TEST_F(DeviceTest, ReportsFactsOfTheLiveContext)
{
    const auto& facts = Device().Facts();
    EXPECT_GE(facts.GlMajor, 3);
    EXPECT_NE(facts.GlVersion.find("OpenGL ES"), std::string::npos);
    EXPECT_FALSE(facts.Renderer.empty());
    EXPECT_EQ(Device().CapabilityLevel(), GraphicsDevice::CapabilityLevelFor(facts.GlMajor, facts.GlMinor));
    // 2048 is the smallest maximum that OpenGL ES 3.0 allows an implementation to have.
    EXPECT_GE(Device().MaxTextureSize(), 2048);
    EXPECT_GT(Device().SystemMemoryMb(), 0);
}

TEST_F(DeviceTest, ASecondDeviceInTheSameProcessIsRefused)
{
    Platform::Gfx::DeviceOptions options;
    options.SurfaceKind = Platform::Gfx::DeviceOptions::Surface::Offscreen;
    // The fixture already holds a device, so Create must return an error here.
    auto second = GraphicsDevice::Create(options);
    ASSERT_FALSE(second.HasValue());
    EXPECT_NE(second.GetError().Message.find("already exists"), std::string::npos);
}

TEST_F(DeviceTest, AFailingGlCallIsLoggedWithItsNameAndFailsTheTest)
{
    Tintara::Testing::LogCapture log;
    // The macro reports a GL error as a test failure. EXPECT_NONFATAL_FAILURE catches that failure
    // and fails this test if it does not come.
    EXPECT_NONFATAL_FAILURE(TINTARA_GL(glEnable(0x1234)), "GL_INVALID_ENUM");
    EXPECT_TRUE(log.Contains("glEnable(0x1234)"));
}

TEST_F(DeviceTest, TheLastOwnerOfATextureOrTargetFreesItsGlObjects)
{
    auto texture = Platform::Gfx::Texture::Create(2, 2, Platform::Gfx::TextureFormat::RGB8);
    auto target = Device().CreateRenderTarget(2, 2);
    // The names are copied out because the owning objects are gone when they are checked at the
    // end.
    const GLuint textureName = texture->GlTexture();
    const GLuint targetName = target->GetGlTexture();
    ASSERT_TRUE(glIsTexture(textureName));
    ASSERT_TRUE(glIsTexture(targetName));
    // With a second owner, the first reset must not free the GL texture.
    auto sharedTexture = texture;
    texture.reset();
    EXPECT_TRUE(glIsTexture(textureName));
    sharedTexture.reset();
    target.reset();
    EXPECT_FALSE(glIsTexture(textureName));
    EXPECT_FALSE(glIsTexture(targetName));
}

TEST_F(DeviceTest, ReturningReleasedMemoryLeavesTheTargetBoundAndCountsNothing)
{
    auto target = Device().CreateRenderTarget(2, 2);
    Device().CreateRenderTarget(4, 4)->Clear({ 1.f, 1.f, 1.f, 1.f }); // made and freed: there is something to return
    target->MakeActive();
    const auto before = Device().TexturesInUse();
    Device().ReturnReleasedMemory();
    EXPECT_EQ(Device().ActiveTarget(), target.get());
    EXPECT_EQ(Device().TexturesInUse().Textures, before.Textures) << "its own pixel is not the app's texture";
    // ActiveTarget() is the device's own record. Clearing and reading back shows that GL is bound
    // to the same target: had another one been left bound, the green would have gone there.
    Device().ClearActive({ 0.f, 1.f, 0.f, 1.f });
    EXPECT_EQ(target->ReadPixel(1, 1), (Platform::Core::Color32 { 0, 255, 0, 255 })) << "the clear reached the target";
}

} // namespace
