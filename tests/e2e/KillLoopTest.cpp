#include "AppRun.h"
#include "Screens.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>

// Kills the real app with SIGKILL at random moments while a user colours, the autosave runs and
// the user goes back and continues. After every kill the data folder must be whole: every file
// decodes, nothing is moved aside at the next start, a work with colour has a card showing it,
// and at most the last ten seconds of colouring are lost. TINTARA_KILL_LOOP_KILLS sets the count.
namespace Tintara::Testing {
namespace {

namespace fs = std::filesystem;
using namespace Screens;

constexpr int FramesPerSecond = 60;
constexpr double MaxLostSeconds = 10.0;

// Points of the first picture that fall in distinct regions, in tap order.
const std::vector<std::string> Regions = { "180 295", "217 302", "212 316", "187 332", "173 332", "159 327", "148 316",
    "143 288", "159 263", "187 258", "212 274", "254 310", "242 337", "106 310", "106 280", "254 280", "317 322" };

int Kills()
{
    const char* knob = std::getenv("TINTARA_KILL_LOOP_KILLS");
    return knob ? std::max(1, std::atoi(knob)) : 5;
}

// The script as lines with the frames each one runs, and which lines colour a region.
struct Timeline {
    std::vector<std::string> Lines;
    std::vector<int> EndFrame; // frames run when the line is done
    std::vector<int> TapOfLine; // index into Regions, or -1

    void Add(const std::string& line, int frames, int tap = -1)
    {
        Lines.push_back(line);
        EndFrame.push_back((EndFrame.empty() ? 0 : EndFrame.back()) + frames);
        TapOfLine.push_back(tap);
    }
    std::string Script() const
    {
        std::string text;
        for (const auto& line : Lines)
            text += line + "\n";
        return text;
    }
};

Timeline ColouringSession()
{
    Timeline t;
    const auto wait = [&](int frames) { t.Add("wait " + std::to_string(frames), frames); };
    t.Add("screen 360x640", 0);
    wait(MenuFrames);
    t.Add("tap " + FirstThumbnail, 2);
    wait(LoadFrames);
    // A tap a second, never two quiet seconds, for twelve seconds before the first back.
    const std::size_t backAfter = 12;
    for (std::size_t i = 0; i < Regions.size(); ++i) {
        t.Add("tap " + Regions[i], 2, static_cast<int>(i));
        wait(FramesPerSecond - 2);
        if (i + 1 == backAfter) {
            t.Add("back", 1);
            wait(MenuFrames);
            t.Add("tap " + FirstThumbnail, 2);
            wait(30);
            t.Add("tap " + ContinueButton, 2);
            wait(LoadFrames);
        }
    }
    t.Add("back", 1);
    wait(MenuFrames);
    t.Add("quit", 0);
    return t;
}

std::optional<Platform::Image::Image> DecodeFile(const fs::path& path)
{
    auto bytes = Platform::Storage::ReadFile(path, Platform::Image::MaxFileBytes({}));
    if (!bytes)
        return std::nullopt;
    auto image = Platform::Image::DecodePng(*bytes);
    if (!image)
        return std::nullopt;
    return Platform::Image::ToRgba8(*image);
}

int ColouredEntries(const Platform::Image::Image& colors)
{
    int count = 0;
    for (std::size_t i = 0; i + 3 < colors.Pixels.size(); i += 4)
        count += (colors.Pixels[i] != 255 || colors.Pixels[i + 1] != 255 || colors.Pixels[i + 2] != 255) ? 1 : 0;
    return count;
}

bool ShowsColour(const Platform::Image::Image& preview)
{
    for (std::size_t i = 0; i + 3 < preview.Pixels.size(); i += 4) {
        const int r = preview.Pixels[i], g = preview.Pixels[i + 1], b = preview.Pixels[i + 2];
        if (std::max({ r, g, b }) - std::min({ r, g, b }) > 60)
            return true;
    }
    return false;
}

// The last script line the app started, from its log; 0 before the first.
int LastStartedLine(const std::string& log)
{
    static const std::regex line(R"(Script - line (\d+):)");
    int last = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        last = std::stoi((*it)[1]);
    return last;
}

struct KillOutcome {
    double LostSeconds = 0;
    int SavedRegions = 0;
};

// Everything in the data folder after a kill; then one more start, which must move nothing aside.
KillOutcome CheckAfterKill(AppRun& run, const Timeline& timeline)
{
    KillOutcome outcome;
    const auto& data = run.DataFolder();
    fs::path colors;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp.") != std::string::npos || name.starts_with("tintara.log")
            || name.starts_with("analytics_events"))
            continue; // a temp file is swept at the next start; the event log may end in a torn line
        SCOPED_TRACE(name);
        if (name.ends_with(".png")) {
            EXPECT_TRUE(DecodeFile(entry.path())) << "does not decode";
        } else {
            auto text = Platform::Storage::ReadTextFile(entry.path());
            EXPECT_TRUE(text && !nlohmann::json::parse(*text, nullptr, false).is_discarded()) << "not JSON";
        }
        if (std::regex_match(name, std::regex(R"(image_\d+_\d+(_\d+)?_colors\.png)")))
            colors = entry.path();
    }
    if (!colors.empty()) {
        const auto image = DecodeFile(colors);
        outcome.SavedRegions = image ? ColouredEntries(*image) : 0;
        if (outcome.SavedRegions > 0) {
            const auto preview = DecodeFile(data / ("preview_" + colors.filename().string()));
            EXPECT_TRUE(preview && ShowsColour(*preview)) << "a work with colour has a blank card";
        }
    }

    // Taps done more than ten seconds before the kill must all be in the saved work. The kill came
    // before the started line ended, so its end bounds the kill's time from above.
    const int started = LastStartedLine(run.LogText());
    if (started > 0) {
        const int killFrame = timeline.EndFrame[started - 1];
        int executed = 0;
        for (int line = 0; line < started; ++line)
            if (timeline.TapOfLine[line] >= 0)
                ++executed;
        EXPECT_LE(outcome.SavedRegions, executed);
        // The oldest tap not in the saved work sets how much was lost.
        int tapIndex = 0;
        for (int line = 0; line < started; ++line) {
            if (timeline.TapOfLine[line] < 0)
                continue;
            if (tapIndex++ == outcome.SavedRegions) {
                outcome.LostSeconds = static_cast<double>(killFrame - timeline.EndFrame[line] + 2) / FramesPerSecond;
                break;
            }
        }
    }
    EXPECT_LE(outcome.LostSeconds, MaxLostSeconds) << "line " << started << ", " << outcome.SavedRegions << " saved";

    const auto next = run.Play(Size + "wait 5\nquit\n");
    EXPECT_EQ(next.ExitCode, 0) << next.Output;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".bad"), std::string::npos) << name << " was moved aside";
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << name << " was left behind";
    }
    return outcome;
}

TEST(KillLoop, AKillAtAnyMomentLosesAtMostTheLastTenSeconds)
{
    const Timeline timeline = ColouringSession();
    // A whole run first: every region is coloured and saved, and it gives the run's length.
    AppRun whole;
    const auto start = std::chrono::steady_clock::now();
    const auto result = whole.Play(timeline.Script());
    const auto length = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    ASSERT_EQ(CheckAfterKill(whole, timeline).SavedRegions, static_cast<int>(Regions.size()))
        << "the regions are not all distinct";

    std::mt19937 random(std::random_device {}());
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(length).count() * 9 / 10);
    double worst = 0;
    int killed = 0;
    for (int kill = 0; kill < Kills(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        AppRun run;
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(moment(random));
        const auto ended = run.PlayUntil(timeline.Script(), [&] { return std::chrono::steady_clock::now() >= killAt; });
        killed += ended.ExitCode == 128 + 9 ? 1 : 0;
        worst = std::max(worst, CheckAfterKill(run, timeline).LostSeconds);
        if (HasFailure())
            break;
    }
    std::cout << "kill loop: " << killed << " of " << Kills() << " runs killed, at most " << worst
              << " s of colouring lost (limit " << MaxLostSeconds << " s)\n";
    RecordProperty("WorstLostSeconds", std::to_string(worst));
}

} // namespace
} // namespace Tintara::Testing
