// Saving the picture on the job pool while painting goes on: each save writes the state it was asked for.
#include "ColoringFixture.h"
#include "content/textures/TexturesLoadService.h"
#include "platform/core/JobPool.h"
#include "platform/image/Codec.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/Files.h"

#include <filesystem>
#include <future>

namespace Tintara::Testing {
namespace {

namespace fs = std::filesystem;
using SaveMode = Game::Src::Services::ITexturesLoadService::SaveMode;
using Model::TexturesModel;

// Holds the job pool's only worker until opened (at the latest when the test ends).
class Gate {
public:
    explicit Gate(Platform::Core::JobPool& jobs)
    {
        // The job holds its own copy of the shared future, so it can finish waiting even if the
        // gate is destroyed meanwhile. A promise cannot be copied into the job.
        jobs.Submit([open = _promise.get_future().share()] { open.wait(); });
    }
    // Opening here too means an ASSERT that leaves the test early does not keep the worker
    // blocked.
    ~Gate() { Open(); }
    void Open()
    {
        // Setting a promise twice throws, and Open runs again from the destructor after a test has
        // called it.
        if (!_opened)
            _promise.set_value();
        _opened = true;
    }

private:
    std::promise<void> _promise;
    bool _opened = false;
};

// Drives a textures model of its own, painter, against the real load service writing to a
// temporary folder. Dab changes the paint layer, Save queues a write and keeps a copy of the map
// at that moment, and Differing compares the file with such a copy.
class SaveWhilePaintingTest : public ColoringTest {
protected:
    void SetUp() override
    {
        ColoringTest::SetUp();
        if (IsSkipped())
            return;
        folder = fs::temp_directory_path() / ("tintara_save_painting_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        loadService = std::make_unique<Game::Src::Services::TexturesLoadService>(
            Game::Src::Services::TexturesLoadService::Folders { folder.string(), folder.string() }, http, clock, jobs,
            nullptr);
        painter = std::make_unique<TexturesModel>(TexturesModel::Dependencies { .Device = Device(),
            .TexturesLoadService = *loadService,
            .Parameters = painterParameters,
            .DeviceTierDetector = *tier,
            .HighTierDeviceTextureResolution = highResolution,
            .MediumTierDeviceTextureResolution = mediumResolution,
            .AssetsFolder = TINTARA_TEST_ASSETS,
            .SceneTime = nullptr });
        ASSERT_TRUE(painter->Load());
        using Game::Src::Model::TextureType;
        // Puts the fixture picture and uncoloured lookups in place. The null passed to
        // CreatePaintTextures means there is no saved paint map to start from.
        painter->TextureSegments.ForceSetValue(FixturePicture::SegmentMap());
        painter->TextureOutlines.ForceSetValue(FixturePicture::Outlines());
        painter->TextureColors.ForceSetValue(painter->GetDefaultTexture(TextureType::Colors));
        painter->TextureSecondaryColors.ForceSetValue(painter->GetDefaultTexture(TextureType::ColorsSecondary));
        painter->TextureEffects.ForceSetValue(painter->GetDefaultTexture(TextureType::Effects));
        ASSERT_TRUE(painter->CreatePaintTextures(nullptr));
    }
    void TearDown() override
    {
        // The painter was built on the load service, so it goes first. Files are removed after
        // both are gone, and the error code overload keeps a failed removal from throwing.
        painter.reset();
        loadService.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        ColoringTest::TearDown();
    }

    // One soft-edged dab straight into the paint layer, across segment borders.
    void Dab(Vector2 paintPixel, Color color)
    {
        const auto stamp = MakeBrush()->BrushTexture;
        // The calls depend on this order: brush settings, then the target layer, the dab, the end
        // of the stroke, and last the step that applies the temporary brush texture.
        painter->SetBrushProperties(1.f, Color {}, color, stamp, true, false, 1.f, false, true);
        painter->PrepareForBrushDrawing(painter->PaintTexture.CurrentValue(), TexturesModel::StrokeLayer::Direct);
        painter->DrawBrushTexture(paintPixel.x, paintPixel.y, 1.f, stamp);
        painter->EndBrushDrawing();
        painter->ApplyTempBrushTexture();
    }

    // Saves under a new user image; returns its paint map file and the map as it stood.
    std::pair<std::string, TexturePtr> Save(std::int64_t time)
    {
        Game::Src::Model::Picture picture;
        picture.Id = 5;
        // A new time gives each save its own file path, so a later save does not overwrite the
        // file an earlier one is checked by.
        painterParameters.UserImage = std::make_shared<Game::Src::Model::UserImage>(picture, time);
        // A clone is needed because the model may refill the same map object at the next
        // read-back, which would change the expected state too.
        auto state = painter->GetCurrentPaintMap()->Clone();
        painter->SaveAllTextures(true, SaveMode::Async);
        return { painterParameters.UserImage->PaintMapTexturePath(folder.string()), state };
    }

    // Pixels of the saved file that differ from the map (file rows top to bottom, map rows bottom to top).
    static int Differing(const std::string& path, const Texture& map)
    {
        // A missing, undecodable, wrongly sized or non-RGBA8 file gives -1, which fails both the
        // equal to 0 and the greater than 0 checks.
        auto bytes = Platform::Storage::ReadFile(path);
        if (!bytes)
            return -1;
        auto image = Platform::Image::DecodePng(*bytes);
        if (!image || image->Width != map.Width() || image->Height != map.Height()
            || image->Format != Platform::Image::PixelFormat::Rgba8)
            return -1;
        int differing = 0;
        for (int y = 0; y < map.Height(); ++y)
            for (int x = 0; x < map.Width(); ++x) {
                // Flips the row: in a map 512 high, y = 0 reads file row 511. Each pixel takes 4
                // bytes.
                const std::uint8_t* p
                    = &image->Pixels[(static_cast<std::size_t>(map.Height() - 1 - y) * map.Width() + x) * 4];
                differing += map.GetPixel(x, y) != Color32 { p[0], p[1], p[2], p[3] };
            }
        return differing;
    }

    fs::path folder;
    Platform::Net::HttpClient http;
    Platform::Rx::ManualFrameScheduler clock;
    // A single worker lets one waiting job hold back all later ones, which Gate relies on. The
    // pool is declared before the service, so it is destroyed after it.
    Platform::Core::JobPool jobs { 1 };
    Model::ColoringBookParameters painterParameters;
    std::unique_ptr<Game::Src::Services::TexturesLoadService> loadService;
    std::unique_ptr<TexturesModel> painter;
};

TEST_F(SaveWhilePaintingTest, EachPendingSaveWritesTheStateItWasAskedFor)
{
    // The gate has to be in place before the first save, or the worker could write that file
    // before painting goes on.
    Gate gate(jobs);
    Dab({ 100.f, 120.f }, Red);
    const auto first = Save(1700000000);
    // Painting goes on while the first save waits on the job pool, then a second save and more painting.
    Dab({ 110.f, 125.f }, Color { 0.1f, 0.3f, 0.9f, 0.6f });
    Dab({ 400.f, 300.f }, Color { 0.2f, 0.8f, 0.2f, 1.f });
    const auto second = Save(1700000100);
    Dab({ 120.f, 118.f }, Color { 0.9f, 0.9f, 0.1f, 0.8f });
    // Forces a read-back while both saves are still waiting. If it refilled a map that a pending
    // save shares, the files below would hold the wrong painting.
    painter->GetCurrentPaintMap();
    gate.Open();
    // The files are complete only after this, so it must come between opening the gate and reading
    // them.
    loadService->WaitForPendingWrites();

    // Guards the checks below: if the later dabs had changed nothing, each file would match either
    // state and a mixed-up save would go unnoticed.
    ASSERT_GT(Differing(second.first, *first.second), 0) << "the two saves hold different paintings";
    EXPECT_EQ(Differing(first.first, *first.second), 0);
    EXPECT_EQ(Differing(second.first, *second.second), 0);
    EXPECT_GT(painter->GetCurrentPaintMap()->GetPixel(120, 118).a, 0) << "the latest dab is in the live map";
}

TEST_F(SaveWhilePaintingTest, ReadBackReusesThePaintMapOnceNoSaveHoldsIt)
{
    Dab({ 100.f, 120.f }, Red);
    const auto saved = Save(1700000000);
    loadService->WaitForPendingWrites();
    // A raw pointer, because a shared one held by the test would itself count as a holder and
    // prevent the reuse being tested.
    const auto* map = painter->GetCurrentPaintMap().get();
    Dab({ 300.f, 120.f }, Red);
    EXPECT_EQ(painter->GetCurrentPaintMap().get(), map) << "no fresh map when nobody else holds the old one";
    // Reusing the map must not reach back into the file that was already written.
    EXPECT_EQ(Differing(saved.first, *saved.second), 0);
}

} // namespace
} // namespace Tintara::Testing
