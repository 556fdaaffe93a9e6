#pragma once

#include "platform/core/Expected.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Tools::Pipeline {

Platform::Core::Expected<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);

// Writes through a temporary file in the same folder and renames it, so no half-written file stays.
Platform::Core::Expected<void> WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace Tools::Pipeline
