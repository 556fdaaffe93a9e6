#pragma once

#include <filesystem>

namespace Platform::Core {

// Opens `path` for appending, creating it when missing, and only as a regular file of its own:
// never through a link (a link in the data folder would send writes to any file the user owns),
// never a FIFO or a device. Gives the descriptor, or -1 with errno set (ELOOP for a link, EINVAL
// for anything else that is no regular file).
int OpenForAppend(const std::filesystem::path& path);

} // namespace Platform::Core
