#pragma once

#include "platform/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace Tintara::Fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return { reinterpret_cast<const char*>(data), size };
}

// A data folder of this process's own, emptied before each input so files moved aside as ".bad"
// never pile up across runs.
inline const std::filesystem::path& FreshFolder()
{
    static const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("tintara-fuzz-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace Tintara::Fuzz
