#include "platform/storage/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Storage {
namespace {

namespace fs = std::filesystem;
using Core::Error;
using Core::Fail;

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
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    int Get() const { return _fd; }
    // Closes now and reports the result: some file systems report write errors only here.
    int Close() { return ::close(std::exchange(_fd, -1)); }

private:
    int _fd;
};

fs::path TempPathFor(const fs::path& path)
{
    static std::atomic<unsigned> counter { 0 };
    auto name
        = path.filename().string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    return path.parent_path() / name;
}

Expected<void> WriteAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path)
{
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
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        return Fail(Error::Kind::Io, Describe("cannot create", temp, errno));
    if (auto written = WriteAll(file.Get(), bytes.data(), bytes.size(), temp); !written)
        return written;
    if (::fsync(file.Get()) != 0)
        return Fail(Error::Kind::Io, Describe("cannot flush", temp, errno));
    if (file.Close() != 0)
        return Fail(Error::Kind::Io, Describe("cannot close", temp, errno));
    return {};
}

// Makes the rename itself durable; a failure here leaves a whole file either way, so it is ignored.
void SyncFolder(const fs::path& folder)
{
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

} // namespace

Expected<std::vector<std::uint8_t>> ReadFile(const fs::path& path)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        const auto kind = errno == ENOENT ? Error::Kind::NotFound : Error::Kind::Io;
        return Fail(kind, Describe("cannot open", path, errno));
    }
    std::vector<std::uint8_t> bytes;
    struct stat info { };
    if (::fstat(file.Get(), &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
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
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

Expected<std::string> ReadTextFile(const fs::path& path)
{
    TINTARA_TRY_ASSIGN(auto bytes, ReadFile(path));
    return std::string(bytes.begin(), bytes.end());
}

Expected<void> WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    const auto temp = TempPathFor(path);
    auto written = WriteTemp(temp, bytes);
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
    constexpr int MaxNumbered = 9;
    fs::path target;
    for (int n = 0; n <= MaxNumbered; ++n) {
        target = path;
        target += std::string(suffix) + (n == 0 ? std::string() : "." + std::to_string(n));
        std::error_code ec;
        if (fs::symlink_status(target, ec).type() == fs::file_type::not_found)
            break;
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        const auto kind = errno == ENOENT ? Error::Kind::NotFound : Error::Kind::Io;
        return Fail(kind, Describe("cannot move aside", path, errno));
    }
    return target;
}

Expected<void> RemoveRegularFileInside(const fs::path& folder, std::string_view name)
{
    const fs::path relative(name);
    if (name.empty() || relative.is_absolute())
        return Fail(Error::Kind::Invalid, "refused to delete \"" + std::string(name) + "\": not a file name");
    const fs::path candidate = folder / relative;
    std::error_code ec;
    const auto status = fs::symlink_status(candidate, ec);
    if (status.type() == fs::file_type::not_found)
        return Fail(Error::Kind::NotFound, "no file \"" + candidate.string() + "\"");
    if (ec)
        return Fail(Error::Kind::Io, "cannot inspect \"" + candidate.string() + "\": " + ec.message());
    if (status.type() != fs::file_type::regular)
        return Fail(Error::Kind::Invalid, "refused to delete \"" + candidate.string() + "\": not a regular file");
    const auto root = fs::canonical(folder, ec);
    const auto resolved = ec ? fs::path() : fs::canonical(candidate, ec);
    if (ec)
        return Fail(Error::Kind::Io, "cannot resolve \"" + candidate.string() + "\": " + ec.message());
    const auto inside = resolved.lexically_relative(root);
    if (inside.empty() || *inside.begin() == ".." || inside == ".")
        return Fail(Error::Kind::Invalid, "refused to delete \"" + candidate.string() + "\": outside its folder");
    if (::unlink(resolved.c_str()) != 0)
        return Fail(Error::Kind::Io, Describe("cannot delete", resolved, errno));
    return {};
}

} // namespace Platform::Storage
