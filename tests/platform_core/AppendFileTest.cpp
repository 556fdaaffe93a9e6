/*
 * Checks that OpenForAppend opens or creates a regular file for appending and refuses symlinks,
 * FIFOs and directories with -1 and a specific errno. The refusals must also leave a link's target
 * untouched and uncreated.
 */
#include "platform/core/AppendFile.h"

#include "TempFolder.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Core {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(OpenForAppend, AppendsToARegularFileAndRefusesEverythingElse)
{
    TempFolder folder;
    std::ofstream(folder / "target") << "precious";
    fs::create_symlink(folder / "target", folder / "link");
    fs::create_symlink(folder / "missing", folder / "dangling");
    fs::create_symlink("/dev/null", folder / "device");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_directory(folder / "dir");
    // The links fail with ELOOP whatever they point to, so the target is not what decides. ENXIO
    // is what a non-blocking open for writing gives on a FIFO without a reader; a blocking open
    // would hang here.
    const std::pair<const char*, int> refused[] = {
        { "link", ELOOP },
        { "dangling", ELOOP },
        { "device", ELOOP },
        { "fifo", ENXIO } /* no reader */,
        { "dir", EISDIR },
    };
    for (const auto& [name, error] : refused) {
        SCOPED_TRACE(name);
        errno = 0;
        EXPECT_EQ(OpenForAppend(folder / name), -1);
        EXPECT_EQ(errno, error);
    }
    EXPECT_EQ(Read(folder / "target"), "precious");
    EXPECT_FALSE(fs::exists(folder / "missing")) << "a dangling link created its target";

    // The file is opened afresh for each letter: the first open creates it, and the second must
    // neither truncate it nor write from the start.
    for (const char* text : { "a", "b" }) {
        const int fd = OpenForAppend(folder / "log");
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text, 1), 1);
        ::close(fd);
    }
    EXPECT_EQ(Read(folder / "log"), "ab");
}

} // namespace
} // namespace Platform::Core
