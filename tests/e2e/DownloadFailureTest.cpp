#include "AppRun.h"
#include "LoopbackServer.h"
#include "Screens.h"
#include "platform/storage/Files.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Tintara::Testing {
namespace {

using namespace Screens;

constexpr const char* DocumentBase = "https://content.tintara.example";
const std::string SegmentsPath = "/PictureImages/Segments/image_9001.png";
const std::string OutlinesPath = "/PictureImages/Outlines/image_9001_outlines.png";
const std::string PreviewPath = "/PictureImages/Previews/image_9001_outlines_small.jpg";

// A catalogue of one picture that the app package does not hold: it must come from the server.
void WriteServerOnlyCatalogue(LinkedAssets& assets)
{
    const auto folder = assets.OwnFolder("catalogue");
    std::ofstream(folder / "categories.json") << R"({"sections": [
        {"type": 1, "title": "featured", "color_hex": "#FF8A65", "categories": ["featured"]}],
        "trending_id": ""})";
    std::ofstream(folder / "pictures.json") << std::string(R"({"pictures": [{"id": 9001, "categories": ["featured"],
        "url": ")")
            + DocumentBase + SegmentsPath + R"(", "url_outlines": ")" + DocumentBase + OutlinesPath
            + R"(", "url_outlines_small": ")" + DocumentBase + PreviewPath + R"(", "unlock_time": 0}]})";
}

constexpr int NetworkFrames = 3000;

class DownloadFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteServerOnlyCatalogue(Assets);
        auto preview = Platform::Storage::ReadFile(
            std::filesystem::path(TINTARA_TEST_ASSETS) / "PictureImages/Previews/image_1_outlines_small.jpg");
        ASSERT_TRUE(preview);
        Server.Serve(PreviewPath, *preview, "image/jpeg");
        Server.SetStatus(SegmentsPath, 500);
        Server.SetStatus(OutlinesPath, 500);
    }

    // Opens the picture, expects the toast and the way back to the menu.
    void Expect(const std::string& contentUrl, const std::string& toast)
    {
        AppRun run;
        run.Arguments = { "--assets", Assets.Path().string(), "--setting", "ContentUrl=" + contentUrl };
        // Answers from the server arrive in real time while frames step by a fixed amount: a long
        // wait leaves a loaded machine time to deliver them.
        const auto result = run.Play(Size + Wait(MenuFrames) + "tap " + FirstThumbnail + "\n" + Wait(NetworkFrames)
            + "log Failed to setup game, reason: \n"
              "log Toast Message - "
            + toast + "\n" + Wait(LoadFrames) + "log Game Quit - Cleanup and return to menu\nquit\n");
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
    }
    static std::string Wait(int frames) { return "wait " + std::to_string(frames) + "\n"; }

    LinkedAssets Assets;
    LoopbackServer Server;
};

TEST_F(DownloadFailure, ServerErrorShowsTheDownloadToastAndReturnsToTheMenu)
{
    Expect(Server.Url(""), "Failed to download the picture");
    EXPECT_GE(Server.RequestCount(SegmentsPath) + Server.RequestCount(OutlinesPath), 1);
}

TEST_F(DownloadFailure, RefusedConnectionShowsTheNoInternetToast)
{
    RefusingPort refusing;
    Expect(refusing.Url(""), "No internet connection");
}

} // namespace
} // namespace Tintara::Testing
