/*
 * Copies a shared file into the user's pictures folder and, in a desktop session, starts the
 * default viewer on the copy. Share drives it: it reads the source, PicturesFolder picks the
 * folder through the injected environment lookup, UniqueName finds a free name, and Storage writes
 * the copy. OpenWithViewer then starts a child process without waiting for it and keeps its pid in
 * _viewers. ReapViewers collects finished children at the start of the next share and in the
 * destructor.
 */
#include "platform/services/share/DesktopShareService.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Platform::Services {

namespace Log = Core::Log;
using Core::Error;
using Core::Fail;

namespace {

constexpr const char* LogPrefix = "<color=#008080>Share</color> - ";

// A variable that is set but empty counts as unset, so the lookups fall through to their next
// choice.
std::optional<std::string> NonEmpty(const std::optional<std::string>& value)
{
    return value && !value->empty() ? value : std::nullopt;
}

// A user-dirs.dirs value: "$HOME/..." or an absolute path, in double quotes.
std::optional<std::filesystem::path> PicturesFromUserDirs(const std::filesystem::path& file, const std::string& home)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (!line.starts_with(key))
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Five characters are "$HOME", so with home "/home/u" the value "$HOME/Bilder" becomes
        // "/home/u/Bilder". A value that is still not absolute is passed over and the search goes
        // on.
        if (value.starts_with("$HOME"))
            value = home + value.substr(5);
        if (!value.empty() && value.front() == '/')
            return std::filesystem::path(value);
    }
    return std::nullopt;
}

} // namespace

DesktopShareService::DesktopShareService(Environment environment, Viewer viewer)
    : _environment(std::move(environment))
    , _viewer(viewer)
{
}

DesktopShareService::~DesktopShareService()
{
    ReapViewers();
}

std::optional<std::string> DesktopShareService::ProcessEnvironment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::filesystem::path DesktopShareService::PicturesFolder(const Environment& environment)
{
    if (auto own = NonEmpty(environment("TINTARA_PICTURES_DIR")))
        return *own;
    if (auto xdg = NonEmpty(environment("XDG_PICTURES_DIR")))
        return *xdg;
    const std::string home = NonEmpty(environment("HOME")).value_or("/");
    const std::filesystem::path config
        = NonEmpty(environment("XDG_CONFIG_HOME")).value_or((std::filesystem::path(home) / ".config").string());
    if (auto fromSettings = PicturesFromUserDirs(config / "user-dirs.dirs", home))
        return *fromSettings;
    return std::filesystem::path(home) / "Pictures";
}

// A second share within the same second gets "_2", the third "_3". When exists cannot tell, it
// returns false with the error set, so the loop ends instead of running on.
std::filesystem::path DesktopShareService::UniqueName(
    const std::filesystem::path& folder, std::time_t now, const std::string& ext)
{
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "Tintara_%Y-%m-%d_%H-%M-%S", &local);
    std::error_code error;
    auto candidate = folder / (std::string(stamp) + ext);
    for (int n = 2; std::filesystem::exists(candidate, error); ++n)
        candidate = folder / (std::string(stamp) + "_" + std::to_string(n) + ext);
    return candidate;
}

Core::Expected<std::filesystem::path> DesktopShareService::Share(
    const std::filesystem::path& file, const std::string& subject)
{
    ReapViewers();
    // Reading comes first, so an unreadable source fails before any folder is made. The default
    // cap applies: 8 << 20 = 8388608 bytes, and a larger file comes back as Invalid.
    auto bytes = Storage::ReadFile(file);
    if (!bytes)
        return Core::Unexpected<Error> { bytes.GetError() };
    const auto folder = PicturesFolder(_environment) / Subfolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return Fail(Error::Kind::Io, "cannot make " + folder.string() + ": " + error.message());
    const auto target = UniqueName(folder, std::time(nullptr), file.extension().string());
    if (auto written = Storage::WriteFileAtomic(target, *bytes); !written)
        return Core::Unexpected<Error> { written.GetError() };
    Log::Info(std::string(LogPrefix) + "\"" + subject + "\" shared as " + target.string());
    // The copy already exists here, so a viewer that does not start is only logged and the share
    // still succeeds.
    if (_viewer == Viewer::WhenDesktopSession)
        OpenWithViewer(target);
    return target;
}

void DesktopShareService::OpenWithViewer(const std::filesystem::path& file)
{
    if (!NonEmpty(_environment("DISPLAY")) && !NonEmpty(_environment("WAYLAND_DISPLAY")))
        return;
    // An argument vector, never a shell: the path is passed as it is, whatever it contains.
    std::string program = "xdg-open";
    std::string path = file.string();
    // argv takes non-const char pointers, hence the two local strings, which must outlive the
    // spawn call.
    char* argv[] = { program.data(), path.data(), nullptr };
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning(std::string(LogPrefix) + "no default viewer could be started for " + path);
        return;
    }
    _viewers.push_back(pid);
}

void DesktopShareService::ReapViewers()
{
    // With WNOHANG, waitpid gives 0 while the child still runs, and that pid stays. A finished
    // child gives its pid and a failed wait gives -1; both leave the list.
    std::erase_if(_viewers, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

} // namespace Platform::Services
