#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace Platform::Core::Testing {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        _path = std::filesystem::temp_directory_path() / ("tintara-core-" + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

} // namespace Platform::Core::Testing
