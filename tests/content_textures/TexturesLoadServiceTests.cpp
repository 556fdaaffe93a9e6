/*
 * Follows a texture request from the memory cache to the download cache, the packaged file and the
 * server. The download tests serve an image from the loopback server, load it through the service,
 * and use the request count to tell a download from a cache hit. They also check that failed or
 * mismatched downloads leave nothing behind. The cache tests fill the memory cache by hand to see
 * which entry is evicted and who still holds its texture.
 */
#include "TextureServiceFixture.h"

namespace Game::Src::Services::Testing {
namespace {

using Kind = Platform::Core::Error::Kind;
using Tintara::Testing::LoopbackServer;
using Tintara::Testing::RefusingPort;

class TextureDownloadTest : public TextureServiceTest {
protected:
    // Segments and outlines with the same id form a pair, and the service compares their sizes.
    // Tests use different ids to keep their pictures apart.
    std::string SegmentsPath(int id) const
    {
        return assets + "/PictureImages/Segments/image_" + std::to_string(id) + ".png";
    }
    std::string OutlinesPath(int id) const
    {
        return assets + "/PictureImages/Outlines/image_" + std::to_string(id) + "_outlines.png";
    }
};

TEST_F(TextureDownloadTest, DownloadsWithProgressAndKeepsTheBody)
{
    const Bytes png = NoisyPngBytes(64, 48);
    server.Serve("/s/1.png", png);
    server.SetFault("/s/1.png", LoopbackServer::Fault::Slow);
    const std::string url = server.Url("/s/1.png");
    std::vector<float> progress;
    auto seen = Watch(service->GetTexture(SegmentsPath(1), url, [&](float p) { progress.push_back(p); }));
    StepUntilEnded(seen);

    ASSERT_TRUE(seen->Completed) << LastError();
    ASSERT_TRUE(seen->Texture);
    EXPECT_EQ(seen->Texture->Width(), 64);
    EXPECT_EQ(seen->Texture->Height(), 48);
    EXPECT_TRUE(service->IsCached(SegmentsPath(1)));
    // The cache keeps the downloaded body byte for byte, not an image encoded again.
    EXPECT_EQ(ReadBytes(service->DownloadCache().GetCachedDataPath(url)), png);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::all_of(progress.begin(), progress.end(), [](float p) { return p >= 0 && p <= 1; }));
    // A value strictly between 0 and 1 can only come from a download that was reported while still
    // under way, hence the slow server and the image that does not compress.
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }));
}

struct FailureCase {
    const char* name;
    int status;
    LoopbackServer::Fault fault;
    Bytes body;
};

// GoogleTest uses this to print a parameter, so a failure shows the case's name and not a dump of
// its bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

Bytes HugeHeaderPng()
{
    // In a PNG the width is in bytes 16 to 19 and the height in bytes 20 to 23, highest byte
    // first. 00 01 86 A0 is 65536 + 34464 = 100000. At four bytes per pixel such an image would
    // need 40 GB, so it must be refused before memory is set aside for it.
    Bytes png = PngBytes(8, 8);
    // Claims 100000 x 100000 (the CRC no longer matches, which a decoder must reject as well).
    png[16] = 0;
    png[17] = 1;
    png[18] = 0x86;
    png[19] = 0xA0;
    png[20] = 0;
    png[21] = 1;
    png[22] = 0x86;
    png[23] = 0xA0;
    return png;
}

class TextureDownloadFailures : public TextureDownloadTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(TextureDownloadFailures, FailWithNothingCachedAndRetryLater)
{
    const auto& c = GetParam();
    server.Serve("/s/2.png", c.body);
    server.SetStatus("/s/2.png", c.status);
    server.SetFault("/s/2.png", c.fault);
    const std::string url = server.Url("/s/2.png");

    auto seen = Load(SegmentsPath(2), url);
    // A refused or broken download is a failure, never "no connection" nor "no file".
    EXPECT_TRUE(seen->Error);
    EXPECT_FALSE(seen->FailedWith(Kind::Network));
    EXPECT_FALSE(seen->FailedWith(Kind::NotFound));
    EXPECT_FALSE(seen->Texture);
    EXPECT_FALSE(service->IsCached(SegmentsPath(2)));
    EXPECT_FALSE(HasCacheFile(url));
    EXPECT_FALSE(Errors().empty());

    // A second request has to reach the server again. A count of 1 would mean that the failure was
    // remembered and the texture could not recover.
    Load(SegmentsPath(2), url);
    EXPECT_EQ(server.RequestCount("/s/2.png"), 2);
}

// The first two cases send a valid PNG with an error status, so the status alone must make them
// fail. The next three answer 200 and fail because of the body. The names become part of the test
// names, which GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Server, TextureDownloadFailures,
    ::testing::Values(FailureCase { "NotFound", 404, LoopbackServer::Fault::None, PngBytes(8, 8) },
        FailureCase { "ServerError", 500, LoopbackServer::Fault::None, PngBytes(8, 8) },
        FailureCase { "TruncatedBody", 200, LoopbackServer::Fault::Truncated, PngBytes(64, 64) },
        FailureCase { "NotAnImage", 200, LoopbackServer::Fault::None, Bytes { '<', 'h', 't', 'm', 'l', '>' } },
        FailureCase { "HugeHeader", 200, LoopbackServer::Fault::None, HugeHeaderPng() }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureDownloadTest, RefusedConnectionIsNoInternet)
{
    RefusingPort refusing;
    auto seen = Load(SegmentsPath(3), refusing.Url("/s/3.png"));
    // Here no server answered at all, which is the case reported as Network, unlike the error
    // answers above.
    EXPECT_TRUE(seen->FailedWith(Kind::Network));
    EXPECT_FALSE(service->IsCached(SegmentsPath(3)));
}

TEST_F(TextureDownloadTest, TwoRequestsInOneFrameShareOneDownload)
{
    server.Serve("/s/4.png", PngBytes(16, 16));
    const std::string url = server.Url("/s/4.png");
    // Both requests are made before any frame is stepped, so the second finds the first still
    // unfinished and has to join it.
    auto first = Watch(service->GetTexture(SegmentsPath(4), url));
    auto second = Watch(service->GetTexture(SegmentsPath(4), url));
    StepUntil([&] { return first->Ended() && second->Ended(); });
    ASSERT_TRUE(first->Texture);
    // Compares pointers: both subscribers get the same texture object, not two decoded copies.
    EXPECT_EQ(first->Texture, second->Texture);
    EXPECT_EQ(server.RequestCount("/s/4.png"), 1);

    // No frame is stepped after this request, so the texture must arrive during Subscribe itself.
    auto late = Watch(service->GetTexture(SegmentsPath(4), url));
    EXPECT_EQ(late->Texture, first->Texture) << "a finished stream replays its texture at once";
}

TEST_F(TextureDownloadTest, DownloadCacheServesTheUrlAfterARestartWithTheServerGone)
{
    server.Serve("/s/5.png", PngBytes(20, 10));
    const std::string url = server.Url("/s/5.png");
    ASSERT_TRUE(Load(SegmentsPath(5), url)->Texture);
    // The new service has an empty memory cache, and with the server stopped the file kept from
    // the first download is the only source left.
    MakeService();
    server.Stop();

    auto seen = Load(SegmentsPath(5), url);
    ASSERT_TRUE(seen->Texture) << LastError();
    EXPECT_EQ(seen->Texture->Width(), 20);
    EXPECT_EQ(server.RequestCount("/s/5.png"), 1);
}

TEST_F(TextureDownloadTest, CacheFileThatDoesNotLoadIsDownloadedAgain)
{
    const Bytes png = PngBytes(12, 12);
    server.Serve("/s/6.png", png);
    const std::string url = server.Url("/s/6.png");
    // The first half of a real PNG, planted where the service looks for the download before any
    // request was made.
    Bytes torn(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    WriteBytes(service->DownloadCache().GetCachedDataPath(url), torn);

    auto seen = Load(SegmentsPath(6), url);
    ASSERT_TRUE(seen->Texture);
    // One request shows that the torn file was given up for a download, and the check after it
    // that the good body took its place.
    EXPECT_EQ(server.RequestCount("/s/6.png"), 1);
    EXPECT_EQ(ReadBytes(service->DownloadCache().GetCachedDataPath(url)), png);
}

TEST_F(TextureDownloadTest, PackagedCopyIsUsedWhenNothingIsCached)
{
    WriteBytes(SegmentsPath(7), PngBytes(9, 9));
    // The URL is never served, so the texture can only come from the asset path. The count of 0
    // shows that the server was not even asked.
    auto seen = Load(SegmentsPath(7), server.Url("/s/7.png"));
    ASSERT_TRUE(seen->Texture);
    EXPECT_EQ(seen->Texture->Width(), 9);
    EXPECT_EQ(server.RequestCount("/s/7.png"), 0);
}

TEST_F(TextureDownloadTest, OutlinesOfAnotherSizeThanTheirSegmentsAreRefused)
{
    server.Serve("/s/8.png", PngBytes(32, 32));
    server.Serve("/o/8.png", PngBytes(16, 16));
    // The segments finish first and are cached at 32 x 32, so the 16 x 16 outlines have something
    // to be measured against when they arrive.
    ASSERT_TRUE(Load(SegmentsPath(8), server.Url("/s/8.png"))->Texture);
    auto outlines = Load(OutlinesPath(8), server.Url("/o/8.png"));
    EXPECT_TRUE(outlines->FailedWith(Kind::Invalid));
    // The body is a valid PNG, yet it must not stay in the download cache, or the wrong outlines
    // would be found there next time.
    EXPECT_FALSE(HasCacheFile(server.Url("/o/8.png")));
}

// Usually both halves of a picture are asked for in one frame, so neither is cached when the other
// starts: the pair is checked when the second arrives, whichever it is, and neither stays cached.
TEST_F(TextureDownloadTest, PairOfDifferentSizesAskedForTogetherIsRefused)
{
    const int smaller[] = { 16, 64 }; // outlines smaller, then larger, so either may arrive second
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Each round has its own id, so the second cannot meet entries or downloads of the first.
        const int id = 20 + round;
        // Despite the names, these two hold only the path on the server; server.Url makes the full
        // address from it.
        const std::string segmentsUrl = "/s/" + std::to_string(id) + ".png";
        const std::string outlinesUrl = "/o/" + std::to_string(id) + ".png";
        server.Serve(segmentsUrl, NoisyPngBytes(32, 32));
        server.Serve(outlinesUrl, PngBytes(smaller[round], smaller[round]));
        auto segments = Watch(service->GetTexture(SegmentsPath(id), server.Url(segmentsUrl)));
        auto outlines = Watch(service->GetTexture(OutlinesPath(id), server.Url(outlinesUrl)));
        StepUntil([&] { return segments->Ended() && outlines->Ended(); });
        // Which of the two arrives second is not fixed, so either one may carry the error.
        EXPECT_TRUE(segments->Error || outlines->Error) << "a mismatched pair was delivered whole";
        EXPECT_FALSE(service->IsCached(SegmentsPath(id)));
        EXPECT_FALSE(service->IsCached(OutlinesPath(id)));
    }
    // From local files too, where both reads run at once.
    WriteBytes(SegmentsPath(30), PngBytes(32, 32));
    WriteBytes(OutlinesPath(30), PngBytes(16, 16));
    // With an empty URL the local files are the only source, and both requests are made before the
    // first frame.
    auto segments = Watch(service->GetTexture(SegmentsPath(30), {}));
    auto outlines = Watch(service->GetTexture(OutlinesPath(30), {}));
    StepUntil([&] { return segments->Ended() && outlines->Ended(); });
    EXPECT_TRUE(segments->Error || outlines->Error);
    EXPECT_FALSE(service->IsCached(SegmentsPath(30)));
    EXPECT_FALSE(service->IsCached(OutlinesPath(30)));
}

TEST_F(TextureDownloadTest, VeryLongUrlGetsAShortSafeCacheName)
{
    // The path alone has 407 bytes, which would take 544 characters in Base64, far beyond the 255
    // a file name may have.
    const std::string path = "/s/" + std::string(400, 'x') + ".png";
    server.Serve(path, PngBytes(8, 8));
    const std::string url = server.Url(path);
    ASSERT_TRUE(Load(SegmentsPath(9), url)->Texture) << LastError();
    EXPECT_TRUE(HasCacheFile(url));
    MakeService();
    ASSERT_TRUE(Load(SegmentsPath(9), url)->Texture);
    // Still one request after the restart: the shortened name comes out the same each time, so the
    // new service finds the file.
    EXPECT_EQ(server.RequestCount(path), 1);
}

TEST_F(TextureServiceTest, RequestWithoutPathIsRefused)
{
    // A URL alone is not enough, because the path is the key of the cache. The caller gets an
    // empty stream to test for, not one that fails later.
    EXPECT_TRUE(service->GetTexture("", "http://127.0.0.1:1/x.png").IsEmpty());
    EXPECT_NE(LastError().find("Both path and url is null"), std::string::npos);
}

// Cache keys are file paths; AddToCache stands in for loads here.
class TextureCacheTest : public TextureServiceTest {
protected:
    std::string Key(int i) const { return data + "/k" + std::to_string(i) + ".png"; }
    // Adds keys 1 to count and leaves out key 0, which the tests use for the texture under study.
    // Adding a key that is already there replaces its texture and makes it the newest.
    void AddOthers(int count)
    {
        for (int i = 1; i <= count; ++i)
            service->AddToCache(Key(i), Platform::Gfx::Texture::Create(2, 2, Platform::Gfx::TextureFormat::RGBA8));
    }
};

TEST_F(TextureCacheTest, FortyOneOtherKeysEvictTheFirstAndFreeItsTexture)
{
    std::weak_ptr<Platform::Gfx::Texture> first;
    {
        // The block ends the test's own reference, so from then on the cache alone keeps the
        // texture alive and `first` can show when it is freed.
        auto texture = Platform::Gfx::Texture::Create(4, 4, Platform::Gfx::TextureFormat::RGBA8);
        first = texture;
        service->AddToCache(Key(0), texture);
    }
    AddOthers(40);
    EXPECT_TRUE(service->IsCached(Key(0)));
    EXPECT_FALSE(first.expired());
    // Keys 1 to 40 are only replaced, but key 41 is the 42nd entry. The cache holds 41, so the
    // oldest, key 0, has to go.
    AddOthers(41);
    EXPECT_FALSE(service->IsCached(Key(0)));
    EXPECT_TRUE(first.expired());
}

TEST_F(TextureCacheTest, EvictionKeepsATextureAViewStillHolds)
{
    auto shown = Platform::Gfx::Texture::Create(4, 4, Platform::Gfx::TextureFormat::RGBA8);
    shown->SetPixel(1, 1, { 9, 8, 7, 6 });
    service->AddToCache(Key(0), shown);
    AddOthers(41);
    EXPECT_FALSE(service->IsCached(Key(0)));
    // Eviction drops just the cache's reference. The one left is the test's, and the pixels stay
    // as they were.
    EXPECT_EQ(shown.use_count(), 1);
    EXPECT_EQ(shown->GetPixel(1, 1).r, 9);
}

TEST_F(TextureCacheTest, UsingAKeyKeepsItFromEviction)
{
    AddOthers(1);
    AddOthers(40); // replaces keys 1..40: key 1 is now the oldest
    // Makes key 1 the newest and key 2 the oldest. Key 100 then fills the cache to 41 entries, and
    // key 101 pushes one out: key 2 instead of key 1.
    service->UpdateCacheEntry(Key(1));
    service->AddToCache(Key(100), Platform::Gfx::Texture::Create(1, 1, Platform::Gfx::TextureFormat::RGB8));
    service->AddToCache(Key(101), Platform::Gfx::Texture::Create(1, 1, Platform::Gfx::TextureFormat::RGB8));
    EXPECT_TRUE(service->IsCached(Key(1)));
    EXPECT_FALSE(service->IsCached(Key(2)));
}

TEST_F(TextureCacheTest, EvictedKeyLoadsAgainFromItsFile)
{
    WriteBytes(Key(0), PngBytes(5, 5));
    auto before = Load(Key(0));
    ASSERT_TRUE(before->Texture);
    std::weak_ptr<Platform::Gfx::Texture> old = before->Texture;
    // The record holds the texture too, so it must go before the eviction can free it.
    before.reset();
    AddOthers(41);
    EXPECT_TRUE(old.expired());
    auto after = Load(Key(0));
    ASSERT_TRUE(after->Texture);
    EXPECT_EQ(after->Texture->Width(), 5);
}

TEST_F(TextureCacheTest, RemovingAnUncachedKeyOnlyWarns)
{
    std::vector<std::string> warnings;
    auto sink = Platform::Core::Log::AddSink([&](Platform::Core::LogLevel level, std::string_view line) {
        if (level == Platform::Core::LogLevel::Warning)
            warnings.emplace_back(line);
    });
    service->RemoveFromCache(Key(5));
    // Exactly one line: removing an unknown key is reported, but it is not an error and changes
    // nothing else.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("which is no longer in the cache"), std::string::npos);
}

TEST_F(TextureServiceTest, PicturePreviewIsTheUsersWhenThereIsWork)
{
    Model::Picture picture;
    picture.Id = 17;
    // The outline is 6 pixels wide and the user's preview 3, so the width tells which of the two
    // the service chose.
    WriteBytes(picture.OutlinesSmallTextureLocalPath(assets), *Platform::Image::EncodeJpeg(SolidImage(6, 6, 100), 90));
    auto outline = Load(picture.OutlinesSmallTextureLocalPath(assets));
    ASSERT_TRUE(outline->Texture) << "the small outline image is a JPEG";

    auto work = std::make_shared<Model::UserImage>(picture, 1700000000);
    WriteBytes(work->PreviewTexturePath(data), PngBytes(3, 3));
    // Set after the service was built, as the fixture's lookup reads it at each request.
    latestUserImage = work;
    auto seen = Watch(service->GetPicturePreview(picture));
    StepUntilEnded(seen);
    ASSERT_TRUE(seen->Texture);
    EXPECT_EQ(seen->Texture->Width(), 3);

    latestUserImage = nullptr;
    auto without = Watch(service->GetPicturePreview(picture));
    StepUntilEnded(without);
    // Without user work the service falls back to the outline and hands out the very texture that
    // was loaded and cached above.
    EXPECT_EQ(without->Texture, outline->Texture);
}

} // namespace
} // namespace Game::Src::Services::Testing
