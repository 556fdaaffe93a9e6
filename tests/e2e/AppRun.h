#pragma once

#include "TempFolder.h"

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace Tintara::Testing {

// One run of the real app binary, headless, with a script, a fresh data folder and a fresh
// working folder (relative screenshot paths land there).
class AppRun {
public:
    struct Result {
        int ExitCode = -1;
        std::string Output; // stdout and stderr together
    };

    // Returning: at the first run the data folder holds (unless the test wrote them) the files of a
    // user who accepted the terms, was asked about reminders and rated the app, so no first-run or
    // engagement dialog covers the screens.
    // FirstRun: an empty data folder.
    enum class Start { Returning, FirstRun };
    explicit AppRun(Start start = Start::Returning);

    // Arguments added after the defaults (e.g. "--setting", "ContentUrl=...", "--assets", dir).
    std::vector<std::string> Arguments;

    // Writes the script into the working folder and runs the app on it until it exits.
    Result Play(const std::string& script);
    // As Play, but kills the app (SIGKILL, as the system ends a backgrounded app) as soon as a line
    // of its log file matches; the exit code is then 128 + 9.
    Result PlayUntilKilled(const std::string& script, const std::regex& logLine);
    // As Play, but kills the app (SIGKILL) as soon as `killNow` holds; it is asked every few ms.
    Result PlayUntil(const std::string& script, const std::function<bool()>& killNow);

    const std::filesystem::path& DataFolder() const { return _data.Path(); }
    const std::filesystem::path& WorkFolder() const { return _work.Path(); }
    // The app's own log file in the data folder.
    std::string LogText() const;
    // Lines of the app that match; the script's own lines are left out.
    int CountLogLines(const std::regex& pattern) const;

private:
    Result Run(const std::string& script, const std::function<bool()>& killNow);

    void SeedReturningUser();

    TempFolder _data;
    TempFolder _work;
    Start _start;
    bool _seeded = false;
};

// An asset folder of links to the real assets, so a test can replace single entries (e.g. its
// own catalogue/) without copying the rest.
class LinkedAssets {
public:
    LinkedAssets();
    const std::filesystem::path& Path() const { return _folder.Path(); }
    // Replaces the link `name` with a real, empty folder.
    std::filesystem::path OwnFolder(const std::string& name);

private:
    TempFolder _folder;
};

} // namespace Tintara::Testing
