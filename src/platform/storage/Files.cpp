/*
 * Reads, replaces, renames and deletes files through POSIX calls, handing failures back as
 * Expected values. An atomic write goes from TempPathFor to WriteTemp, then the rename, then
 * SyncFolder, and that order is what keeps a whole file under the final name. RemoveStaleTempFiles
 * cleans up after processes that ended in between: TempFileOwner reads the process id back out of
 * the name TempPathFor built, so the two must change together.
 */
#include "platform/storage/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Storage {
namespace {

namespace fs = std::filesystem;
using Core::Error;
using Core::Fail;

// Callers pass errno as an argument, so its value is taken before the string building here can
// change it.
std::string Describe(const char* action, const fs::path& path, int error)
{
    return std::string(action) + " \"" + path.string() + "\": " + std::strerror(error);
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : _fd(fd)
    {
    }
    FileDescriptor(const FileDescriptor&) = delete;
    // Two owners of one number would close it twice, and the second close could hit a descriptor
    // opened since.
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        // Negative covers both a failed open and a descriptor already given up by Close.
        if (_fd >= 0)
            ::close(_fd);
    }
    int Get() const { return _fd; }
    // Closes now and reports the result: some file systems report write errors only here.
    int Close() { return ::close(std::exchange(_fd, -1)); }

private:
    int _fd;
};

// The first temp file of process 4242 for "/data/a.json" is "/data/a.json.tmp.4242.0". It stays in
// the target's folder because rename cannot cross file systems. The atomic counter keeps names
// apart between threads, the process id between processes.
fs::path TempPathFor(const fs::path& path)
{
    static std::atomic<unsigned> counter { 0 };
    auto name
        = path.filename().string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    return path.parent_path() / name;
}

Expected<void> WriteAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path)
{
    // One write may take only part of the data: if 4096 of 10000 bytes go out, the next round
    // starts 4096 further on with 5904 left. A call interrupted by a signal before writing
    // anything is simply repeated.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Fail(Error::Kind::Io, Describe("cannot write", path, errno));
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

Expected<void> WriteTemp(const fs::path& temp, std::span<const std::uint8_t> bytes)
{
    // O_EXCL makes an existing temp name an error instead of writing into that file.
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        return Fail(Error::Kind::Io, Describe("cannot create", temp, errno));
    if (auto written = WriteAll(file.Get(), bytes.data(), bytes.size(), temp); !written)
        return written;
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    if (::fsync(file.Get()) != 0)
        return Fail(Error::Kind::Io, Describe("cannot flush", temp, errno));
    if (file.Close() != 0)
        return Fail(Error::Kind::Io, Describe("cannot close", temp, errno));
    return {};
}

// Makes the rename itself durable; a failure here leaves a whole file either way, so it is ignored.
void SyncFolder(const fs::path& folder)
{
    // The parent path is empty when the caller gave a bare file name, which means the current
    // folder.
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

} // namespace

Expected<std::vector<std::uint8_t>> ReadFile(const fs::path& path, std::uint64_t maxBytes)
{
    // Non-blocking so that opening a FIFO with no writer returns at once; it is refused below.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        // A missing file has its own kind because callers treat it differently:
        // PreferencesStore::Load takes it as a normal start without preferences.
        const auto kind = errno == ENOENT ? Error::Kind::NotFound : Error::Kind::Io;
        return Fail(kind, Describe("cannot open", path, errno));
    }
    struct stat info { };
    // Inspecting the open descriptor, not the path, means that the file checked is the file read,
    // even if the name is replaced meanwhile.
    if (::fstat(file.Get(), &info) != 0)
        return Fail(Error::Kind::Io, Describe("cannot inspect", path, errno));
    if (!S_ISREG(info.st_mode))
        return Fail(Error::Kind::Invalid, "refused to read \"" + path.string() + "\": not a regular file");
    auto tooLarge = [&](std::uint64_t size) {
        return Fail(Error::Kind::Invalid,
            "refused to read \"" + path.string() + "\": " + std::to_string(size) + " bytes, more than "
                + std::to_string(maxBytes) + " such a file may have");
    };
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    if (size > maxBytes)
        return tooLarge(size);
    std::vector<std::uint8_t> bytes;
    // The cap was checked just above, so this reservation is bounded by maxBytes. The size is only
    // a hint; the loop reads until read returns 0.
    bytes.reserve(static_cast<std::size_t>(size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Fail(Error::Kind::Io, Describe("cannot read", path, errno));
        }
        // A file that grows while it is read is held to the same cap.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes)
            return tooLarge(bytes.size() + static_cast<std::size_t>(got));
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

// The bytes are taken over as they are; whether they form valid text is left to the caller.
Expected<std::string> ReadTextFile(const fs::path& path, std::uint64_t maxBytes)
{
    TINTARA_TRY_ASSIGN(auto bytes, ReadFile(path, maxBytes));
    return std::string(bytes.begin(), bytes.end());
}

Expected<void> WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    const auto temp = TempPathFor(path);
    auto written = WriteTemp(temp, bytes);
    // The rename is tried only after a complete temp file. Either failure ends in the shared
    // branch below, which removes the temp file before returning the error.
    if (written && ::rename(temp.c_str(), path.c_str()) != 0)
        written = Fail(Error::Kind::Io, Describe("cannot replace", path, errno));
    if (!written) {
        ::unlink(temp.c_str());
        return written;
    }
    SyncFolder(path.parent_path());
    return {};
}

Expected<void> WriteFileAtomic(const fs::path& path, std::string_view text)
{
    return WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Expected<fs::path> MoveAside(const fs::path& path, std::string_view suffix)
{
    for (int n = 0;; ++n) {
        fs::path target = path;
        // Appending with += extends the file name itself, where / would add a path component:
        // "a.json" with ".bad" gives "a.json.bad", then "a.json.bad.1".
        target += std::string(suffix) + (n == 0 ? std::string() : "." + std::to_string(n));
        // Never over an existing name, even one that appears between a check and the rename.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        const auto kind = errno == ENOENT ? Error::Kind::NotFound : Error::Kind::Io;
        return Fail(kind, Describe("cannot move aside", path, errno));
    }
}

namespace {

// The process id of a temp file name "NAME.tmp.PID.N", or none.
std::optional<pid_t> TempFileOwner(const std::string& name)
{
    // The last marker counts, so "a.tmp.b.tmp.12.3" still yields 12. A marker at position 0 has no
    // file name before it and is not accepted.
    const auto marker = name.rfind(".tmp.");
    if (marker == std::string::npos || marker == 0)
        return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(marker + 5);
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    auto allDigits = [](std::string_view text) {
        return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto pidText = rest.substr(0, dot);
    // Nine digits are at most 999999999, which fits a 32-bit pid and keeps stol from throwing.
    if (!allDigits(pidText) || !allDigits(rest.substr(dot + 1)) || pidText.size() > 9)
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(pidText)));
}

bool ProcessRuns(pid_t pid)
{
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it
    // exists but belongs to someone else, so it counts as running.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

int RemoveStaleTempFiles(const fs::path& folder)
{
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty iteration, so the result is 0.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const auto owner = TempFileOwner(entry.path().filename().string());
        std::error_code statusError;
        // Ids of 0 are skipped because kill would address the caller's process group. Files of
        // this very process stay too, since its own id counts as running.
        if (!owner || *owner <= 0 || entry.symlink_status(statusError).type() != fs::file_type::regular
            || ProcessRuns(*owner))
            continue;
        if (::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

Expected<void> RemoveRegularFileInside(const fs::path& folder, std::string_view name)
{
    const fs::path relative(name);
    if (name.empty() || relative.is_absolute())
        return Fail(Error::Kind::Invalid, "refused to delete \"" + std::string(name) + "\": not a file name");
    const fs::path candidate = folder / relative;
    std::error_code ec;
    // symlink_status does not follow a link in the last component, so a link is judged as a link.
    // The missing case is tested before ec because ec can be set for it as well.
    const auto status = fs::symlink_status(candidate, ec);
    if (status.type() == fs::file_type::not_found)
        return Fail(Error::Kind::NotFound, "no file \"" + candidate.string() + "\"");
    if (ec)
        return Fail(Error::Kind::Io, "cannot inspect \"" + candidate.string() + "\": " + ec.message());
    if (status.type() != fs::file_type::regular)
        return Fail(Error::Kind::Invalid, "refused to delete \"" + candidate.string() + "\": not a regular file");
    const auto root = fs::canonical(folder, ec);
    // Links in the folders along the way are resolved here, so the comparison works on real
    // locations.
    const auto resolved = ec ? fs::path() : fs::canonical(candidate, ec);
    if (ec)
        return Fail(Error::Kind::Io, "cannot resolve \"" + candidate.string() + "\": " + ec.message());
    // With root "/data", "/data/x/a.png" gives "x/a.png" and passes, while "/data2/a.png" gives
    // "../data2/a.png" and is refused. A plain text prefix test would let the second one through.
    const auto inside = resolved.lexically_relative(root);
    if (inside.empty() || *inside.begin() == ".." || inside == ".")
        return Fail(Error::Kind::Invalid, "refused to delete \"" + candidate.string() + "\": outside its folder");
    if (::unlink(resolved.c_str()) != 0)
        return Fail(Error::Kind::Io, Describe("cannot delete", resolved, errno));
    return {};
}

} // namespace Platform::Storage
