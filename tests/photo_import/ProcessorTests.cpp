// The photo processors against plain C++ versions of the same steps, on small odd-sized pictures.
#include "EdgeReference.h"
#include "GpuTest.h"
#include "photo_import/TextureProcessorEdge.h"
#include "photo_import/TextureProcessorShaders.h"
#include "platform/gfx/ComputeShader.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace Tintara::Testing {
namespace {

using namespace Game::Src::UI::Windows::Menu::PhotoImport;
using Platform::Gfx::RenderTargetPtr;
using Platform::Gfx::Texture;
using Platform::Gfx::TexturePtr;

// A photo-like test card: a soft gradient, two hard-edged shapes and some grain.
TexturePtr TestCard(int width, int height, unsigned seed)
{
    auto card = Texture::Create(width, height, Platform::Gfx::TextureFormat::RGBA8);
    // A fixed seed makes the grain repeatable, so a failing case fails the same way again.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grain(-6, 6);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer arithmetic: v starts at 60 on the left and ends just under 180 on the right.
            int v = 60 + 120 * x / width;
            if (std::hypot(x - width * 0.3, y - height * 0.5) < height * 0.3)
                v = 230;
            if (x > width * 0.6 && x < width * 0.85 && y > height * 0.2 && y < height * 0.7)
                v = 20;
            v = std::clamp(v + grain(random), 0, 255);
            // The channels differ on purpose, so that swapped channels or wrong luminance weights
            // change the result: v = 230 becomes (230, 207, 140).
            card->SetPixel(x, y,
                { static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v * 9 / 10),
                    static_cast<std::uint8_t>(255 - v / 2), 255 });
        }
    return card;
}

// The steps of the edge processor in plain single-threaded C++.
std::vector<float> ReferenceEdges(const Texture& input, float threshold)
{
    Tintara::Testing::EdgeReferenceBuffers buffers(input.Width(), input.Height());
    for (int y = 0; y < input.Height(); ++y)
        for (int x = 0; x < input.Width(); ++x) {
            const auto c = input.GetPixel(x, y);
            // Stored row by row, y * width + x, the same order in which Mismatch walks the
            // expected values.
            buffers.Luminance[y * input.Width() + x]
                = Tintara::Testing::Luminance(c.r / 255.f, c.g / 255.f, c.b / 255.f);
        }
    // The full qualification picks the version that works on buffers; this wrapper of the same
    // name would otherwise hide it.
    Tintara::Testing::ReferenceEdges(buffers, threshold);
    return buffers.Edges;
}

// Adds to the GPU fixture what the processor tests share: getting a card into a render target,
// finding the shader programs and scoring a result against expected greys.
class ProcessorTest : public GpuTest {
protected:
    RenderTargetPtr Upload(const TexturePtr& card)
    {
        auto target = Device().CreateRenderTarget(card->Width(), card->Height());
        target->Blit(card);
        return target;
    }
    ProcessorPrograms Programs()
    {
        return { Device(), std::filesystem::path(TINTARA_TEST_ASSETS) / "shaders" / "photo" };
    }

    // Share of pixels whose grey differs from the expected value (0..1) by more than `tolerance` steps.
    static double Mismatch(const Texture& result, const std::vector<float>& expected, int tolerance)
    {
        int wrong = 0;
        for (int y = 0; y < result.Height(); ++y)
            for (int x = 0; x < result.Width(); ++x) {
                // Rounded to the nearest 8-bit step: .5 * 255 = 127.5 becomes 128, so a tolerance
                // of 1 accepts 127 to 129. Only red is read, since the results are grey.
                const int want = static_cast<int>(std::lround(expected[y * result.Width() + x] * 255));
                wrong += std::abs(result.GetPixel(x, y).r - want) > tolerance;
            }
        // The cast comes before the division, which would otherwise be done in integers and give 0
        // for anything short of a complete mismatch.
        return static_cast<double>(wrong) / (result.Width() * result.Height());
    }
};

TEST_F(ProcessorTest, EdgeKernelsAndTheirFragmentPassesMatchThePlainSteps)
{
    // Both ways through the processor are held to the same reference. On a device without compute,
    // both choices end in the fragment passes. The widths go past 64, match it and stay below it.
    for (auto choice :
        { TextureProcessorEdge::PathChoice::ByCapability, TextureProcessorEdge::PathChoice::FragmentOnly })
        for (auto [w, h] : { std::pair { 131, 37 }, std::pair { 64, 9 }, std::pair { 7, 5 } }) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            TextureProcessorEdge edge(Programs(), choice);
            ASSERT_TRUE(edge.Init());
            const bool compute = choice == TextureProcessorEdge::PathChoice::ByCapability && Device().SupportsCompute();
            EXPECT_EQ(edge.ChosenPath(),
                compute ? TextureProcessorEdge::Path::Compute : TextureProcessorEdge::Path::Fragment);
            const auto card = TestCard(w, h, 7);
            auto input = Upload(card);
            auto output = Device().CreateRenderTarget(w, h);
            edge.Amount = 0.85f;
            ASSERT_TRUE(edge.Process(input, output));
            const auto result = output->ReadPixels();
            // The reference works from the pixels read back from the input target, so both sides
            // start from the same data whatever the upload did to the card.
            const auto expected = ReferenceEdges(*input->ReadPixels(), edge.Amount);
            // Only pixels whose gradient lies within rounding of the threshold may differ.
            EXPECT_LE(Mismatch(*result, expected, 0), 0.002);
            // A line is 0 and paper is anything else. These two checks keep a blank or a solid
            // reference from making the comparison above meaningless.
            const auto lines = std::count(expected.begin(), expected.end(), 0.f);
            EXPECT_GT(lines, 0) << "the card has edges to find";
            EXPECT_LT(lines, static_cast<long>(expected.size())) << "and paper between them";
        }
}

TEST_F(ProcessorTest, EdgeBuffersAreMadeOncePerPixelCountAndAgainAfterDispose)
{
    if (!Device().SupportsCompute())
        GTEST_SKIP() << "no compute on this device";
    TextureProcessorEdge edge(Programs());
    ASSERT_TRUE(edge.Init());
    // Makes new textures on each call, so any reuse of buffers can only depend on the size and not
    // on the textures.
    auto run = [&](int w, int h) {
        auto input = Upload(TestCard(w, h, 3));
        auto output = Device().CreateRenderTarget(w, h);
        EXPECT_TRUE(edge.Process(input, output));
    };
    run(65, 13);
    run(65, 13);
    // Counts rounds of allocation rather than single buffers: one round makes the three buffers
    // checked next.
    EXPECT_EQ(edge.BufferAllocations(), 1);
    ASSERT_EQ(edge.Buffers().size(), 3u);
    EXPECT_EQ(edge.Buffers()[0]->Count(), 65 * 13);
    // 400 pixels would fit into the 845 already allocated, yet the buffers are made anew: their
    // count has to match the picture exactly.
    run(40, 10);
    EXPECT_EQ(edge.BufferAllocations(), 2);
    EXPECT_EQ(edge.Buffers()[0]->Count(), 400);
    edge.Dispose();
    // The size is the same as in the run before, so only Dispose can be the reason for a third
    // round. The processor is used again without another Init.
    run(40, 10);
    EXPECT_EQ(edge.BufferAllocations(), 3) << "a disposed processor must not use freed buffers";
}

TEST_F(ProcessorTest, AWideImageIsClearedAndProcessedInTwoDimensions)
{
    if (!Device().SupportsCompute())
        GTEST_SKIP() << "no compute on this device";
    // 2100 x 2100 words as one row of groups would be 68,907 groups, past the 65,535 a dispatch allows.
    TextureProcessorEdge edge(Programs());
    ASSERT_TRUE(edge.Init());
    auto input = Upload(TestCard(2100, 2100, 5));
    auto output = Device().CreateRenderTarget(2100, 2100);
    EXPECT_TRUE(edge.Process(input, output));
}

TEST_F(ProcessorTest, ClearBufferZeroesEveryWordOfOddSizedBuffers)
{
    // The kernels are driven directly here, without a processor to choose a fallback, so the test
    // has to check for itself what the device offers.
    if (!Device().SupportsCompute() || Device().MaxTexelBufferSize() == 0)
        GTEST_SKIP() << "no compute kernels on this device";
    auto auxiliary = Platform::Gfx::ComputeShader::Load(
        Device(), Programs().ShaderFolder / "auxiliary.comp", { "ClearBuffer", "TextureToBuffer" });
    ASSERT_TRUE(auxiliary);
    // The first star opens the load result, the second the pointer inside it.
    auto& kernels = **auxiliary;
    // Word counts that are not whole quads: the last quad's store runs into the buffer's padding.
    for (auto [w, h] : { std::pair { 131, 37 }, std::pair { 7, 5 }, std::pair { 64, 3 } }) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto input = Upload(TestCard(w, h, 9));
        auto buffer = Platform::Gfx::ComputeBuffer::Create(w * h, 4);
        kernels.SetInt("width", w);
        kernels.SetInt("height", h);
        kernels.SetTexture(kernels.FindKernel("TextureToBuffer"), "Texture", input);
        kernels.SetBuffer(kernels.FindKernel("TextureToBuffer"), "buffer", buffer);
        // The group count is rounded up so that the last partial group still runs: width 131 needs
        // 3 groups, 7 needs 1 and 64 needs exactly 1. Each image row gets its own row of groups.
        ASSERT_TRUE(kernels.Dispatch(kernels.FindKernel("TextureToBuffer"), (w + 63) / 64, h, 1));
        std::vector<float> words(static_cast<std::size_t>(w) * h);
        // A byte view of the words above, so each GetData overwrites them in place and the counts
        // below read fresh data.
        const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(words.data()), words.size() * 4);
        ASSERT_TRUE(buffer->GetData(bytes));
        // Proves that the buffer holds something before it is cleared; otherwise one that started
        // out as zeros would pass without any clearing.
        ASSERT_GT(std::count_if(words.begin(), words.end(), [](float v) { return v > 0.f; }), 0);
        kernels.SetBuffer(kernels.FindKernel("ClearBuffer"), "buffer", buffer);
        ASSERT_TRUE(kernels.Dispatch(kernels.FindKernel("ClearBuffer"), (w + 63) / 64, h, 1));
        ASSERT_TRUE(buffer->GetData(bytes));
        EXPECT_EQ(std::count(words.begin(), words.end(), 0.f), static_cast<long>(words.size()));
    }
}

TEST_F(ProcessorTest, GreyAndBlackAndWhiteFollowLuminance)
{
    const auto card = TestCard(97, 31, 11);
    auto input = Upload(card);
    auto output = Device().CreateRenderTarget(97, 31);
    const auto source = input->ReadPixels();
    auto luminance = [&](int x, int y) {
        const auto c = source->GetPixel(x, y);
        return 0.299f * (c.r / 255.f) + 0.587f * (c.g / 255.f) + 0.114f * (c.b / 255.f);
    };
    std::vector<float> expected(97 * 31);

    TextureProcessorGrayscale grey(Programs());
    ASSERT_TRUE(grey.Init());
    // A second Init on a processor that is already set up has to succeed as well.
    ASSERT_TRUE(grey.Init());
    // For grey the amount is added to the luminance and the sum is clamped, so .9 ends at 1. One
    // step of rounding is tolerated, but on no pixel more than that.
    grey.Amount = 0.2f;
    ASSERT_TRUE(grey.Process(input, output));
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 97; ++x)
            expected[y * 97 + x] = std::clamp(luminance(x, y) + 0.2f, 0.f, 1.f);
    EXPECT_EQ(Mismatch(*output->ReadPixels(), expected, 1), 0.0);

    TextureProcessorBlackAndWhite blackAndWhite(Programs());
    ASSERT_TRUE(blackAndWhite.Init());
    // The default amount is left in place and serves as the threshold. Only a luminance strictly
    // above it turns white.
    EXPECT_FLOAT_EQ(blackAndWhite.Amount, 0.3f);
    ASSERT_TRUE(blackAndWhite.Process(input, output));
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 97; ++x)
            expected[y * 97 + x] = luminance(x, y) > 0.3f ? 1.f : 0.f;
    // A luminance within rounding of the threshold can fall either way; the share allows 6 of the
    // 3007 pixels.
    EXPECT_LE(Mismatch(*output->ReadPixels(), expected, 0), 0.002);
}

} // namespace
} // namespace Tintara::Testing
