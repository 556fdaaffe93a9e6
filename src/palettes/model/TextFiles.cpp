/*
 * Reads, writes and sets aside whole files, reporting failures as error values. Writing goes
 * through a temporary file beside the target, so a reader meets either the old content or the new.
 */
#include "palettes/model/TextFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Game::Src::Palettes {

namespace fs = std::filesystem;
using Platform::Core::Error;
using Platform::Core::Fail;

bool FileExists(const std::string& path)
{
    // The error code overload does not throw; a directory or a failed query counts as no file.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

Platform::Core::Expected<std::string> ReadTextFile(const std::string& path)
{
    if (!FileExists(path))
        return Fail(Error::Kind::NotFound, "no file at " + path);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // For an empty file this sets the fail bit on `text`, not on `in`, so the result is an empty
    // string and not an error.
    text << in.rdbuf();
    if (!in.good() && !in.eof())
        return Fail(Error::Kind::Io, "could not read " + path);
    return text.str();
}

Platform::Core::Expected<void> WriteTextFileAtomic(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file)
        return Fail(Error::Kind::Io, "could not create " + temp + ": " + std::strerror(errno));
    // The data is synced before the rename, so the final name never points to content still
    // waiting in buffers.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                         ::fsync(fileno(file)) == 0;
    // Closed on its own line so that the handle is released even after a failed write.
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!written || !closed) {
        fs::remove(temp, ec);
        return Fail(Error::Kind::Io, "could not write " + temp);
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Fail(Error::Kind::Io, "could not replace " + path + ": " + ec.message());
    }
    return {};
}

Platform::Core::Expected<void> KeepBadCopy(const std::string& path)
{
    std::error_code ec;
    fs::copy_file(path, path + ".bad", fs::copy_options::overwrite_existing, ec);
    if (ec)
        return Fail(Error::Kind::Io, "could not copy " + path + " aside: " + ec.message());
    return {};
}

} // namespace Game::Src::Palettes
