#pragma once

#include "platform/services/share/IShareService.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform::Services {

// The desktop's share sheet: a copy in the user's pictures folder (subfolder "Tintara", a new name
// per share), opened with the desktop's default viewer when a desktop session exists.
class DesktopShareService final : public IShareService {
public:
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    enum class Viewer { WhenDesktopSession, Never };

    static constexpr const char* Subfolder = "Tintara";

    DesktopShareService(Environment environment, Viewer viewer);
    ~DesktopShareService() override;
    DesktopShareService(const DesktopShareService&) = delete;
    DesktopShareService& operator=(const DesktopShareService&) = delete;

    // The process environment.
    static std::optional<std::string> ProcessEnvironment(const std::string& name);
    // TINTARA_PICTURES_DIR, else XDG_PICTURES_DIR (the environment, then the user's directory
    // settings in user-dirs.dirs), else ~/Pictures.
    static std::filesystem::path PicturesFolder(const Environment& environment);
    // "Tintara_YYYY-MM-DD_HH-MM-SS.ext", with "_N" added when that name is taken in `folder`.
    static std::filesystem::path UniqueName(
        const std::filesystem::path& folder, std::time_t now, const std::string& ext);

    Core::Expected<std::filesystem::path> Share(const std::filesystem::path& file, const std::string& subject) override;

private:
    void OpenWithViewer(const std::filesystem::path& file);
    void ReapViewers();

    Environment _environment;
    Viewer _viewer;
    std::vector<pid_t> _viewers;
};

} // namespace Platform::Services
