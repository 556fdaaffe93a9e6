/*
 * Kills a process while it saves and checks that the user images file still parses. The test forks
 * a child that keeps rewriting the file, kills it after some milliseconds and reads the file back.
 * One folder serves the whole run, so a later child starts from what the one before it left.
 */
#include "TestSupport.h"
#include "content/common/JsonHelper.h"
#include "content/model/UserImageJson.h"
#include "content/services/UserImagesService.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Game::Src::Model;
using Game::Src::Services::UserImagesService;

namespace {

int KillCount()
{
    const char* text = std::getenv("TINTARA_CRASH_KILLS");
    // atoi gives 0 for text without a number, so "abc", "0" and "-3" end at the default of 20.
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 20;
}

// Creates, reopens and deletes works forever; every step rewrites the user images file.
[[noreturn]] void SaveForever(const std::string& folder)
{
    Platform::Core::Log::SetStderrEnabled(false);
    UserImagesService service(folder);
    service.LoadData();
    for (std::int32_t id = 1;; ++id) {
        Picture picture;
        picture.Id = id % 7 + 1;
        auto image = service.CreateNewUserImage(picture);
        image->filterId = "filter_" + std::to_string(id);
        service.UpdateLastOpenTimestamp(image);
        // Holding the list at twelve keeps the file small and mixes deletions into the saves.
        if (service.UserImages().size() > 12)
            service.DeleteUserImage(service.UserImages().front());
    }
}

} // namespace

TEST(UserImagesCrash, FileParsesAfterTheProcessIsKilledMidSave)
{
    TestSupport::TempFolder folder;
    // The fixed seed repeats the same pauses, but where a kill lands still depends on the system.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(1, 40);
    const int kills = KillCount();
    for (int i = 0; i < kills; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(folder.String());
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Once the child is reaped, nothing can write to the file while it is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);

        if (!std::filesystem::exists(folder.Path() / "user_images"))
            continue; // killed before the first write
        const auto text = TestSupport::ReadFile(folder.Path() / "user_images");
        auto items = Common::JsonHelper::FromJson<UserImage>(text);
        ASSERT_TRUE(items) << "after kill " << i << ": " << text;
        // A ".bad" file would mean that a child found the list broken when it loaded it.
        ASSERT_FALSE(std::filesystem::exists(folder.Path() / "user_images.bad")) << "after kill " << i;
    }
}
