/*
 * Gives the texture tests a complete service to drive by hand, along with makers of test images
 * and small file helpers. A test asks the service for a stream, Watch records what the stream
 * delivers, and StepUntil advances the frame clock, which also polls the HTTP client, until the
 * stream ends. Load does all of this in one call. Folders are new for each test, and the
 * destructor takes the service down before it deletes them.
 */
#pragma once

#include "LoopbackServer.h"
#include "content/textures/TexturesLoadService.h"
#include "platform/core/JobPool.h"
#include "platform/core/Log.h"
#include "platform/image/Codec.h"
#include "platform/net/HttpClient.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <thread>

namespace Game::Src::Services::Testing {

namespace fs = std::filesystem;
using Platform::Image::Bytes;

// Not quite one shade: the bytes cycle through shade to shade + 6, so 40 gives 40 to 46. Values
// above 255 wrap around.
inline Platform::Image::Image SolidImage(int width, int height, std::uint8_t shade)
{
    Platform::Image::Image image { width, height, Platform::Image::PixelFormat::Rgba8, {} };
    image.Pixels.resize(image.RowBytes() * height);
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = static_cast<std::uint8_t>(shade + i % 7);
    return image;
}

// A PNG that does not compress, so its download comes in many pieces.
inline Bytes NoisyPngBytes(int width, int height)
{
    auto image = SolidImage(width, height, 0);
    // The fixed seed makes the same size give the same bytes on each call.
    std::mt19937 random(7);
    for (auto& byte : image.Pixels)
        byte = static_cast<std::uint8_t>(random());
    return *Platform::Image::EncodePng(image);
}

inline Bytes PngBytes(int width, int height, std::uint8_t shade = 40)
{
    return *Platform::Image::EncodePng(SolidImage(width, height, shade));
}

inline void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    // Tests write to paths deep below the data and asset folders, so the parents are made first.
    fs::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file when the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const fs::path& path)
{
    // A missing file reads as empty Bytes, not as an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline fs::path FreshFolder(const std::string& tag)
{
    static std::mt19937_64 random(std::random_device {}());
    auto folder = fs::temp_directory_path() / ("tintara_" + tag + "_" + std::to_string(random()));
    fs::create_directories(folder);
    return folder;
}

// What a subscriber saw on one texture stream.
struct Seen {
    TexturePtr Texture;
    std::exception_ptr Error;
    bool Completed = false;
    std::vector<float> Progress;
    Platform::Rx::Subscription Subscription;

    // A texture alone does not end a stream; only completion or an error does.
    bool Ended() const { return Completed || Error; }
    bool FailedWith(Platform::Core::Error::Kind kind) const
    {
        return Error && Game::Src::Services::TextureLoadErrorOf(Error).ErrorKind == kind;
    }
};

inline std::shared_ptr<Seen> Watch(const TextureStream& stream)
{
    auto seen = std::make_shared<Seen>();
    // The callbacks hold the record weakly because the record owns the subscription, and a strong
    // reference would tie the two in a cycle. Once a test drops its Seen, late events are ignored.
    std::weak_ptr<Seen> weak = seen;
    seen->Subscription = stream.Subscribe(
        [weak](const TexturePtr& t) {
            if (auto s = weak.lock())
                s->Texture = t;
        },
        [weak](const Platform::Rx::Error& e) {
            if (auto s = weak.lock())
                s->Error = e;
        },
        [weak] {
            if (auto s = weak.lock())
                s->Completed = true;
        });
    return seen;
}

// A service over a fresh data folder and asset folder, a loopback content server and a hand-stepped
// frame clock.
class TextureServiceTest : public ::testing::Test {
protected:
    TextureServiceTest()
        : root(FreshFolder("textures"))
        , assets((root / "assets").string())
        , data((root / "data").string())
    {
        fs::create_directories(assets);
        fs::create_directories(data);
        logSink = Platform::Core::Log::AddSink([this](Platform::Core::LogLevel level, std::string_view line) {
            if (level == Platform::Core::LogLevel::Error) {
                // Jobs log from worker threads while the test reads the list.
                std::lock_guard lock(errorsMutex);
                errors.emplace_back(line);
            }
        });
        // Like the app, the client's owner polls it once per frame, ahead of the service's update.
        httpPoll = frames.EveryUpdate([this] { http.Poll(); });
        MakeService();
    }
    ~TextureServiceTest() override
    {
        // The service goes first, while the client, clock and pool it was given still exist and
        // before its folders are deleted.
        service.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Calling this again in a test acts as a restart: the memory cache starts empty while the
    // files in both folders stay. The reset comes first so that the old service is gone before the
    // new one is built.
    void MakeService()
    {
        service.reset();
        // The lambda reads latestUserImage at the time of the call, so a test can change it after
        // the service was made.
        service = std::make_unique<TexturesLoadService>(TexturesLoadService::Folders { assets, data }, http, frames,
            jobs, [this](const Model::Picture&) { return latestUserImage; });
    }

    // Steps frames, as the app's loop does, until `done` holds (or a generous safety limit passes).
    template <class Predicate> void StepUntil(Predicate done)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            frames.Step();
            // The short sleep gives the worker and server threads time to get on between frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // A failed ASSERT returns only from this function, so the calling test goes on and must
        // check its own results.
        ASSERT_TRUE(done()) << "gave up waiting";
    }
    void StepUntilEnded(const std::shared_ptr<Seen>& seen)
    {
        StepUntil([&] { return seen->Ended(); });
    }

    std::shared_ptr<Seen> Load(const std::string& path, const std::string& url = {})
    {
        auto stream = service->GetTexture(path, url);
        EXPECT_FALSE(stream.IsEmpty());
        auto seen = Watch(stream);
        StepUntilEnded(seen);
        return seen;
    }

    bool HasCacheFile(const std::string& url) const
    {
        return fs::exists(service->DownloadCache().GetCachedDataPath(url));
    }

    fs::path root;
    std::string assets;
    std::string data;
    // Error lines of the log; jobs log from their own threads.
    std::vector<std::string> Errors() const
    {
        std::lock_guard lock(errorsMutex);
        return errors;
    }
    std::string LastError() const
    {
        auto all = Errors();
        return all.empty() ? std::string() : all.back();
    }

    // Members are destroyed in reverse order: the pool goes before the log sink, and the sink
    // before the list and mutex it writes to.
    mutable std::mutex errorsMutex;
    std::vector<std::string> errors;
    Platform::Rx::Subscription logSink;
    Tintara::Testing::LoopbackServer server;
    Platform::Net::HttpClient http;
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Rx::Subscription httpPoll;
    Platform::Core::JobPool jobs { 2 };
    Model::UserImagePtr latestUserImage;
    std::unique_ptr<TexturesLoadService> service;
};

} // namespace Game::Src::Services::Testing
