/*
 * Kills a process in the middle of saving, again and again, and checks that no file is left half
 * written. The parent forks a child that saves one user image without end, kills it after a random
 * delay, waits until it is gone and then decodes the files on disk. The folder is kept between
 * kills, so later rounds can interrupt the replacement of files that already exist.
 */
#include "TextureServiceFixture.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace Game::Src::Services::Testing {
namespace {

using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;
using SaveMode = ITexturesLoadService::SaveMode;

// An unset, non-numeric, zero or negative value gives 20 kills.
int KillCount()
{
    const char* knob = std::getenv("TINTARA_CRASH_KILLS");
    const int kills = knob ? std::atoi(knob) : 0;
    return kills > 0 ? kills : 20;
}

// The next round shifts every byte by 7, so successive saves write different contents. The i /
// 4096 term sets blocks of 4096 bytes apart, as i * 13 alone repeats every 256 bytes.
TexturePtr Pattern(int size, int round)
{
    auto texture = Texture::Create(size, size, TextureFormat::RGBA8);
    auto pixels = texture->Data();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 13 + round * 7 + i / 4096);
    return texture;
}

// Saves the textures of one user image over and over, as autosave and quitting do, until killed.
[[noreturn]] void SaveForever(const std::string& data, const Model::UserImage& work)
{
    Platform::Core::Log::SetStderrEnabled(false);
    Platform::Net::HttpClient http;
    Platform::Rx::ManualFrameScheduler frames;
    // A fork copies only the calling thread, so the worker threads have to be started here, in the
    // child.
    Platform::Core::JobPool jobs { 2 };
    TexturesLoadService service({ data + "/assets", data }, http, frames, jobs, nullptr);
    for (int round = 0;; ++round) {
        const auto mode = round % 2 ? SaveMode::Async : SaveMode::Immediate;
        service.SaveAllTextures(
            Pattern(128, round), Pattern(128, round + 1), Pattern(128, round + 2), Pattern(512, round + 3), work, mode);
        service.SavePreviewTexture(Pattern(64, round), work, mode);
        frames.Step();
    }
}

TEST(TextureSaveCrash, EveryFileDecodesAfterAKillAtAnyMoment)
{
    const fs::path data = FreshFolder("crash");
    struct RemoveAtEnd {
        fs::path folder;
        ~RemoveAtEnd()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup { data };
    Model::Picture picture;
    picture.Id = 17;
    const Model::UserImage work(picture, 1700000000);
    const std::string files[] = { work.ColorsTexturePath(data), work.ColorsSecondaryTexturePath(data),
        work.EffectsTexturePath(data), work.PaintMapTexturePath(data), work.PreviewTexturePath(data) };
    std::mt19937 random(std::random_device {}());
    std::uniform_int_distribution<int> delayMs(5, 60);

    const int kills = KillCount();
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(data.string(), work);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        // Reaping the child also makes sure it is gone before its files are read.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended on its own";

        for (const auto& file : files) {
            // An early kill can come before a file's first save, so a missing file is fine here.
            // After the last kill all five must exist.
            if (!fs::exists(file))
                continue;
            auto image = Platform::Image::DecodePng(ReadBytes(file));
            ASSERT_TRUE(image) << "after kill " << kill << ": " << file << ": " << image.GetError().Message;
        }
    }
    for (const auto& file : files)
        EXPECT_TRUE(fs::exists(file)) << file;
}

} // namespace
} // namespace Game::Src::Services::Testing
