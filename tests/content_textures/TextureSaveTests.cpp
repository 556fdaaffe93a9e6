/*
 * Saves textures through the service, at once or in the background, and checks the files, the
 * memory cache and the log afterwards. Filled makes small images whose red value tells which save
 * a file came from. Background saves are followed by WaitForPendingWrites, or by a load that has
 * to wait for the write by itself. The last two tests cover dropping a work's or a picture's
 * textures from the cache.
 */
#include "TextureServiceFixture.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <future>

namespace Game::Src::Services::Testing {
namespace {

using Kind = Platform::Core::Error::Kind;
using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;
using SaveMode = ITexturesLoadService::SaveMode;

// One color all over except for the marker pixel, so tests that look for `red` must read some
// other pixel than (0, 0).
TexturePtr Filled(int size, std::uint8_t red, TextureFormat format = TextureFormat::RGBA8)
{
    auto texture = Texture::Create(size, size, format);
    texture->Fill({ red, 20, 30, 255 });
    texture->SetPixel(0, 0, { 1, 2, 3, 4 }); // bottom-left: checks the row order on disk
    return texture;
}

class TextureSaveTest : public TextureServiceTest {
protected:
    TextureSaveTest()
        : work(std::make_shared<Model::UserImage>(picture, 1700000000))
    {
        picture.Id = 17;
    }

    // Declared before `work`, whose initializer in the constructor reads it.
    Model::Picture picture;
    Model::UserImagePtr work;
};

TEST_F(TextureSaveTest, SavedTextureLoadsBackPixelForPixel)
{
    for (const auto format : { TextureFormat::RGBA8, TextureFormat::RGB8 }) {
        SCOPED_TRACE(format == TextureFormat::RGB8 ? "RGB8" : "RGBA8");
        const std::string path = data + "/t.png";
        auto texture = Filled(8, 200, format);
        ASSERT_TRUE(service->SaveTexture(texture, path));
        auto seen = Load(path);
        ASSERT_TRUE(seen->Texture);
        EXPECT_EQ(seen->Texture->GetPixel(0, 0).r, 1);
        // RGB8 has no alpha to store, so the marker's 4 comes back as 255, fully opaque.
        EXPECT_EQ(seen->Texture->GetPixel(0, 0).a, format == TextureFormat::RGB8 ? 255 : 4);
        EXPECT_EQ(seen->Texture->GetPixel(5, 5).r, 200);
        // Written from the texture's rows: the very file its image would give.
        auto encoded = Platform::Image::EncodePng(texture->ToImage());
        ASSERT_TRUE(encoded);
        std::ifstream in(path, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(std::equal(file.begin(), file.end(), encoded->begin(), encoded->end(),
            [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
        // Both rounds use the same path, so the entry is dropped before the next format is loaded
        // from it.
        service->RemoveFromCache(path);
    }
}

TEST_F(TextureSaveTest, SaveAllTexturesWritesTheFourFilesInBothModes)
{
    for (auto mode : { SaveMode::Immediate, SaveMode::Async }) {
        // The two modes write to the same paths. Different base values keep a file left by the
        // first mode from passing as the work of the second: the paint map holds 13, then 103.
        const std::uint8_t base = mode == SaveMode::Async ? 100 : 10;
        service->SaveAllTextures(Filled(4, base), Filled(4, base + 1), Filled(4, base + 2, TextureFormat::RGB8),
            Filled(8, base + 3), *work, mode);
        service->WaitForPendingWrites();
        const std::pair<std::string, std::uint8_t> files[]
            = { { work->ColorsTexturePath(data), base }, { work->ColorsSecondaryTexturePath(data), base + 1 },
                  { work->EffectsTexturePath(data), base + 2 }, { work->PaintMapTexturePath(data), base + 3 } };
        for (const auto& [path, red] : files) {
            auto image = Platform::Image::DecodePng(ReadBytes(path));
            ASSERT_TRUE(image) << path;
            // Image rows start at the top while texture rows start at the bottom, so the marker
            // pixel is in the last image row and this one has the fill color.
            EXPECT_EQ(image->Pixels[0], red) << path; // the top-left pixel
        }
    }
}

TEST_F(TextureSaveTest, LoadRightAfterAnAsyncSaveReadsTheNewFile)
{
    const std::string path = work->ColorsTexturePath(data);
    // The large size gives the write enough to do that it is likely still pending when Load asks
    // for the path.
    service->SaveTextureAsync(Filled(512, 77), path);
    auto seen = Load(path);
    ASSERT_TRUE(seen->Texture) << "the load waits for the pending write instead of finding no file";
    EXPECT_EQ(seen->Texture->GetPixel(10, 10).r, 77);
}

TEST_F(TextureSaveTest, WritesToOnePathLandInTheOrderAsked)
{
    const std::string path = work->PaintMapTexturePath(data);
    // Twelve slow writes are queued, then a direct save of 16 x 16 and a last small one. If a
    // later save could overtake an earlier one, a 256 or 16 pixel image would end up on disk
    // instead of the 64 pixel one.
    for (std::uint8_t red = 1; red <= 12; ++red)
        service->SaveTextureAsync(Filled(256, red), path);
    ASSERT_TRUE(service->SaveTexture(Filled(16, 99), path));
    service->SaveTextureAsync(Filled(64, 55), path);
    service->WaitForPendingWrites();
    auto image = Platform::Image::DecodePng(ReadBytes(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 64);
    EXPECT_EQ(image->Pixels[0], 55);
}

TEST_F(TextureSaveTest, AsyncSaveHoldsThePaintMapUntilWrittenAndCopiesTheLookups)
{
    // Both workers wait at a gate, so the save is still pending while the caller looks.
    std::promise<void> gate;
    const std::shared_future<void> open = gate.get_future().share();
    // One blocking job per worker keeps the whole pool busy, so no write can start until the gate
    // opens. Each job has its own copy of the shared future.
    for (unsigned i = 0; i < jobs.WorkerCount(); ++i)
        jobs.Submit([open] { open.wait(); });
    auto colors = Filled(4, 10);
    auto paintMap = Filled(64, 13);
    // Taken before the save as the baseline: the count must rise while the write is pending and
    // return to this value afterwards.
    const long before = paintMap.use_count();
    service->SaveAllTextures(colors, Filled(4, 11), Filled(4, 12), paintMap, *work, SaveMode::Async);
    EXPECT_EQ(colors.use_count(), 1) << "a lookup is copied, so the caller may change it at once";
    EXPECT_GT(paintMap.use_count(), before) << "the pending write holds the paint map instead of a copy";
    // Overwrites the caller's texture while its save is still blocked. The file must hold 10 all
    // the same, which proves that the pixels were copied at the call and not when the job ran.
    colors->Fill({ 99, 0, 0, 255 });
    // The gate has to open before the wait below, or the blocked workers would never get to the
    // writes.
    gate.set_value();
    service->WaitForPendingWrites();
    EXPECT_EQ(paintMap.use_count(), before) << "the write lets go once the file is on disk";
    for (const auto& [path, red] :
        { std::pair { work->ColorsTexturePath(data), 10 }, std::pair { work->PaintMapTexturePath(data), 13 } }) {
        auto image = Platform::Image::DecodePng(ReadBytes(path));
        ASSERT_TRUE(image) << path;
        // At four bytes per pixel, index 4 is the red of the second pixel in the top row.
        EXPECT_EQ(image->Pixels[4], red) << path;
    }
}

TEST_F(TextureSaveTest, PreviewSaveDropsTheCachedPreview)
{
    for (auto mode : { SaveMode::Immediate, SaveMode::Async }) {
        service->SavePreviewTexture(Filled(4, 10), *work, mode);
        // Loading here puts the value 10 into the cache. If the next save left that entry alone,
        // the second request would get the old texture and not 20.
        auto first = Watch(service->GetPreviewTexture(*work));
        StepUntilEnded(first);
        ASSERT_TRUE(first->Texture);
        service->SavePreviewTexture(Filled(4, 20), *work, mode);
        auto second = Watch(service->GetPreviewTexture(*work));
        StepUntilEnded(second);
        ASSERT_TRUE(second->Texture);
        EXPECT_EQ(second->Texture->GetPixel(2, 2).r, 20);
        service->RemoveFromCache(work->PreviewTexturePath(data));
    }
}

TEST_F(TextureSaveTest, MissingUserFileIsNotFoundButACorruptOneIsAFailure)
{
    // Collects only the levels of the service's own lines, so that messages from other parts of
    // the program cannot change the counts.
    std::vector<Platform::Core::LogLevel> levels;
    auto sink = Platform::Core::Log::AddSink([&](Platform::Core::LogLevel level, std::string_view line) {
        if (line.find("Textures Load Service") != std::string_view::npos)
            levels.push_back(level);
    });
    auto missing = Load(work->ColorsTexturePath(data));
    EXPECT_TRUE(missing->FailedWith(Kind::NotFound));
    // A new work has no files yet: that is no error.
    EXPECT_EQ(std::count(levels.begin(), levels.end(), Platform::Core::LogLevel::Error), 0);

    const Bytes png = PngBytes(8, 8);
    // A PNG has 8 signature bytes and a 25 byte header chunk, so 40 bytes keep a valid header and
    // break off inside the chunk after it.
    WriteBytes(work->PaintMapTexturePath(data), Bytes(png.begin(), png.begin() + 40));
    auto corrupt = Load(work->PaintMapTexturePath(data));
    EXPECT_TRUE(corrupt->Error);
    EXPECT_FALSE(corrupt->FailedWith(Kind::NotFound));
    EXPECT_FALSE(service->IsCached(work->PaintMapTexturePath(data)));
    // The count runs over the whole test, so this one error belongs to the corrupt file and the
    // missing file added none.
    EXPECT_EQ(std::count(levels.begin(), levels.end(), Platform::Core::LogLevel::Error), 1);
}

TEST_F(TextureSaveTest, FailedBackgroundWriteIsLoggedAndKeepsTheOldFile)
{
    const std::string path = data + "/t.png";
    ASSERT_TRUE(service->SaveTexture(Filled(4, 5), path));
    const Bytes before = ReadBytes(path);
    // Two ways to fail in the background: a folder that does not exist, and a null texture aimed
    // at the good file. A background save returns no result to check here, so the log has to tell
    // of both.
    service->SaveTextureAsync(Filled(4, 6), data + "/no/such/folder/t.png");
    service->SaveTextureAsync(nullptr, path);
    service->WaitForPendingWrites();
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_GE(Errors().size(), 2u);
    EXPECT_FALSE(service->SaveTexture(Filled(4, 6), data + "/no/such/folder/t.png"));
}

TEST_F(TextureSaveTest, RemoveUserTexturesDropsTheFourUserKeys)
{
    const std::string keys[] = { work->ColorsTexturePath(data), work->ColorsSecondaryTexturePath(data),
        work->EffectsTexturePath(data), work->PaintMapTexturePath(data) };
    for (const auto& key : keys)
        service->AddToCache(key, Filled(2, 1));
    // The preview has a key of its own, outside the four, and must survive the removal below.
    service->AddToCache(work->PreviewTexturePath(data), Filled(2, 1));
    service->RemoveUserTexturesFromCache(*work);
    for (const auto& key : keys)
        EXPECT_FALSE(service->IsCached(key)) << key;
    EXPECT_TRUE(service->IsCached(work->PreviewTexturePath(data)));
}

TEST_F(TextureSaveTest, RemovePaintingTexturesDropsSegmentsAndOutlines)
{
    // AddToCache needs no file behind the key, so the test only has to use the same paths the
    // service derives from the picture.
    service->AddToCache(picture.SegmentsTextureLocalPath(assets), Filled(2, 1));
    service->AddToCache(picture.OutlinesTextureLocalPath(assets), Filled(2, 1));
    service->RemovePaintingTexturesFromCache(picture);
    EXPECT_FALSE(service->IsCached(picture.SegmentsTextureLocalPath(assets)));
    EXPECT_FALSE(service->IsCached(picture.OutlinesTextureLocalPath(assets)));
}

} // namespace
} // namespace Game::Src::Services::Testing
