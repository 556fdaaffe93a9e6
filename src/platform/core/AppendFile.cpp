#include "platform/core/AppendFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Core {

int OpenForAppend(const std::filesystem::path& path)
{
    // Non-blocking so that a FIFO in its place cannot hold the caller; it is refused below.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0)
        return -1;
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // Appends of a regular file never block; writes go on as usual.
    ::fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

} // namespace Platform::Core
