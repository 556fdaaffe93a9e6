#pragma once

#include "platform/core/Expected.h"

#include <string>

namespace Game::Src::Palettes {

// Small file helpers for palette documents.
bool FileExists(const std::string& path);
// A missing file is a NotFound error; other failures are Io errors.
Platform::Core::Expected<std::string> ReadTextFile(const std::string& path);
// Replaces the file atomically: a temporary file in the same folder, flushed, then renamed.
Platform::Core::Expected<void> WriteTextFileAtomic(const std::string& path, const std::string& text);
// Copies the file to `path` + ".bad", replacing an older copy.
Platform::Core::Expected<void> KeepBadCopy(const std::string& path);

} // namespace Game::Src::Palettes
