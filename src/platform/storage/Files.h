#pragma once

#include "platform/core/Expected.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// File helpers of the data folder. Safe to call from any thread; writes of one path from two
// threads at once must be serialised by the caller.
namespace Platform::Storage {

using Core::Expected;

// Cap of a document (JSON, text) read whole: far above any real one, so a broken or hostile file
// costs no more than this.
inline constexpr std::uint64_t MaxDocumentBytes = std::uint64_t { 8 } << 20;

// The whole file, the one way the app reads a file. Only a regular file of at most `maxBytes` is
// read (a FIFO is not waited on, a link to a device is not followed into it). Error kind NotFound
// only when the file does not exist; Invalid for anything not a regular file or larger than
// `maxBytes`; every other failure is Io.
Expected<std::vector<std::uint8_t>> ReadFile(
    const std::filesystem::path& path, std::uint64_t maxBytes = MaxDocumentBytes);
Expected<std::string> ReadTextFile(const std::filesystem::path& path, std::uint64_t maxBytes = MaxDocumentBytes);

// Replaces the file as a whole: writes a temp file in the same folder, flushes it to the disk and
// renames it over `path`. On any failure (a full disk, a missing folder) the previous file stays
// as it was, the temp file is removed and the failure comes back as an Io error.
Expected<void> WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Expected<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// Renames `path` to `path` + `suffix` (for example ".bad") and gives the new path. An older copy
// of that name is kept: the file then gets the first free name of `suffix` + ".1", ".2", ...; no
// earlier copy is ever replaced, so an earlier broken file is not lost to a later one.
Expected<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix);

// Removes the temp files that atomic writes of processes no longer running left in `folder`
// ("NAME.tmp.PID.N", regular files only). Gives how many went. For start-up, before any write.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// Deletes `folder`/`name` only when it is a regular file (not a link, not a folder) whose resolved
// path lies inside `folder`. Anything else is refused with Invalid; a missing file is NotFound.
Expected<void> RemoveRegularFileInside(const std::filesystem::path& folder, std::string_view name);

} // namespace Platform::Storage
