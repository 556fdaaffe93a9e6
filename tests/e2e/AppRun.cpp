/*
 * Runs the app binary as a child process and hands its exit code and output to the end-to-end
 * tests. The Play methods all go through Run, which seeds the data folder, writes the script and
 * passes an argument list to Spawn; they differ only in the condition that kills the child early.
 * Both folders belong to the AppRun object, so a second Play on it starts the app on the data the
 * first one left, while the script and output files are overwritten.
 */
#include "AppRun.h"

#include "ReturningUser.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Tintara::Testing {
namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    // A file that can't be opened gives an empty string, so the log can be polled before the app
    // has created it.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Long enough for a slow CI machine; a hung app is killed rather than blocking the suite.
std::chrono::seconds RunLimit()
{
    const char* knob = std::getenv("TINTARA_E2E_TIMEOUT");
    return std::chrono::seconds(knob ? std::atoi(knob) : 240);
}

// Returns the child's own exit code, 128 plus the signal number if a signal ended it, -1 if the
// fork failed and -2 if the time limit passed. 127 means the child could not open its output,
// enter the work folder or start the binary.
int Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& workFolder,
    const std::filesystem::path& outputFile, const std::function<bool()>& killNow)
{
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Opened before chdir, so a relative output path still counts from the parent's folder.
        // execv comes after it, so a relative binary path would be looked up in the work folder.
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || chdir(workFolder.c_str()) != 0)
            _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + RunLimit();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (killNow()) {
            kill(pid, SIGKILL);
            // This wait blocks until the killed child is reaped and fills in `status`, so SIGKILL
            // comes out below as 128 + 9 = 137.
            waitpid(pid, &status, 0);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

} // namespace

AppRun::AppRun(Start start)
    : _start(start)
{
}

void AppRun::SeedReturningUser()
{
    // Once, before the first run, and never over a file the test placed itself.
    if (_start == Start::FirstRun || _seeded)
        return;
    _seeded = true;
    ::Tintara::Testing::SeedReturningUser(_data.Path());
}

AppRun::Result AppRun::Play(const std::string& script)
{
    return Run(script, [] { return false; });
}

AppRun::Result AppRun::PlayUntilKilled(const std::string& script, const std::regex& logLine)
{
    // The whole log is read again at each poll, and unlike CountLogLines this also matches the
    // script's own lines.
    return Run(script, [&] { return std::regex_search(LogText(), logLine); });
}

AppRun::Result AppRun::PlayUntil(const std::string& script, const std::function<bool()>& killNow)
{
    return Run(script, killNow);
}

AppRun::Result AppRun::Run(const std::string& script, const std::function<bool()>& killNow)
{
    SeedReturningUser();
    const auto scriptFile = _work / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the app starts.
    std::ofstream(scriptFile, std::ios::binary) << script;
    std::vector<std::string> arguments { TINTARA_APP_BINARY, "--headless", "--script", scriptFile.string(),
        "--data-dir", _data.String() };
    arguments.insert(arguments.end(), Arguments.begin(), Arguments.end());
    const auto outputFile = _work / "output.txt";
    Result result;
    result.ExitCode = Spawn(arguments, _work.Path(), outputFile, killNow);
    result.Output = ReadAll(outputFile);
    return result;
}

std::string AppRun::LogText() const
{
    return ReadAll(_data / "tintara.log");
}

int AppRun::CountLogLines(const std::regex& pattern) const
{
    std::istringstream lines(LogText());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("] Script - ") == std::string::npos) // the script's own marks quote patterns
            count += std::regex_search(line, pattern) ? 1 : 0;
    return count;
}

LinkedAssets::LinkedAssets()
{
    for (const auto& entry : std::filesystem::directory_iterator(TINTARA_TEST_ASSETS))
        std::filesystem::create_symlink(entry.path(), _folder / entry.path().filename().string());
}

std::filesystem::path LinkedAssets::OwnFolder(const std::string& name)
{
    const auto path = _folder / name;
    // Removes the link, not the assets it points to. Without this the folder would seem to exist
    // already, and files written to it would land in the real assets.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    return path;
}

} // namespace Tintara::Testing
