/*
 * Checks the file helpers against a real file system, mostly in temporary folders filled by the
 * tests themselves. Reads must tell a missing file from a failed one and refuse special or
 * oversized files. Writes must leave either the old content or the new, with no temporary file
 * beside it, which is why folder listings are compared as well as contents. The remaining tests
 * cover moving broken files aside, clearing the temp files of ended processes and deleting
 * strictly inside a folder. The suite relies on POSIX calls for FIFOs, process ids and size
 * limits.
 */
#include "platform/storage/Files.h"

#include "TempFolder.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform::Storage {
namespace {

namespace fs = std::filesystem;
using Core::Error;
using Testing::TempFolder;

// Replaces existing content, and the stream closes at the end of the statement, so the text can be
// read right after. Binary mode keeps the bytes as given.
void WritePlain(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Sorted because directory iteration has no defined order. Folders and links are listed too, but
// nothing below them.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReadFile, MissingFileIsNotFoundAndOtherFailuresAreIo)
{
    TempFolder folder;
    WritePlain(folder / "plain", "x");
    struct Case {
        fs::path path;
        Error::Kind kind;
    } cases[] = {
        { folder / "missing", Error::Kind::NotFound },
        { folder / "plain" / "below", Error::Kind::Io }, // a file used as a folder
    };
    // A path below a plain file fails with ENOTDIR rather than ENOENT, and that must not be taken
    // for a file that simply does not exist yet.
    for (const auto& c : cases) {
        auto result = ReadFile(c.path);
        ASSERT_FALSE(result) << c.path;
        EXPECT_EQ(result.GetError().ErrorKind, c.kind) << c.path;
    }
}

// Data-folder files are read whole: anything but a regular file of a sane size is refused before
// it costs memory or blocks (a FIFO with no writer, a link to /dev/zero, a 4 GB sparse file).
TEST(ReadFile, RefusesWhatIsNoRegularFileOrTooLarge)
{
    TempFolder folder;
    fs::create_directory(folder / "dir");
    // Opening a FIFO for reading in blocking mode waits for a writer, so a plain open would hang
    // the test here.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "zero");
    {
        // Seeking alone does not extend a file, so one byte is written at offset 4 GiB; the gap
        // before it needs no data on file systems with sparse files. The block closes the stream
        // before the read.
        std::ofstream sparse(folder / "sparse", std::ios::binary);
        sparse.seekp(std::streamoff { 4 } << 30);
        sparse.put('x');
    }
    WritePlain(folder / "small", "12345");
    for (const auto& name : { "dir", "fifo", "zero", "sparse" }) {
        SCOPED_TRACE(name);
        auto result = ReadFile(folder / name);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.GetError().ErrorKind, Error::Kind::Invalid);
        // The message must hold the full path, so that a log line tells which file was refused.
        EXPECT_NE(result.GetError().Message.find((folder / name).string()), std::string::npos)
            << result.GetError().Message;
    }
    // The limit is inclusive: five bytes pass with a limit of 5 and are refused with 4.
    EXPECT_EQ(*ReadTextFile(folder / "small", 5), "12345");
    auto over = ReadTextFile(folder / "small", 4);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.GetError().ErrorKind, Error::Kind::Invalid);
    EXPECT_NE(over.GetError().Message.find("more than 4"), std::string::npos) << over.GetError().Message;
}

TEST(WriteFileAtomic, ReplacesTheWholeFileAndLeavesNoTemp)
{
    TempFolder folder;
    const auto path = folder / "doc.json";
    // Much longer than what replaces it, so old bytes left behind the new text would show.
    WritePlain(path, std::string(5000, 'a'));
    ASSERT_TRUE(WriteFileAtomic(path, std::string_view("short")));
    EXPECT_EQ(*ReadTextFile(path), "short");
    // Zero bytes in the middle and at the end show that the length comes from the container, not
    // from a terminator.
    const std::vector<std::uint8_t> bytes { 0, 1, 255, 0 };
    ASSERT_TRUE(WriteFileAtomic(path, bytes));
    EXPECT_EQ(*ReadFile(path), bytes);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string> { "doc.json" });
}

// Keeps the process's file size limit low while it lives: writes beyond it fail as on a full disk.
class FileSizeLimit {
public:
    // Exceeding the limit normally kills the process with SIGXFSZ. With the signal ignored, write
    // fails with EFBIG instead and the code under test can report it. Only the soft limit is
    // lowered, so raising it again needs no privilege.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_saved);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit alone; the signal stays ignored for the rest of the process.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &_saved); }

private:
    rlimit _saved {};
};

struct FailingWrite {
    std::string name;
    // Called once per test, when the file "old" already exists in the folder.
    std::function<fs::path(const TempFolder&)> target; // prepares the folder, returns the path to write
    std::size_t sizeLimit; // 0: no limit
};

void PrintTo(const FailingWrite& c, std::ostream* os)
{
    *os << c.name;
}

class WriteFailures : public ::testing::TestWithParam<FailingWrite> { };

TEST_P(WriteFailures, ReportAnErrorKeepTheOldFileAndRemoveTheTemp)
{
    TempFolder folder;
    WritePlain(folder / "old", "previous content");
    const auto target = GetParam().target(folder);
    // Taken after the target function has run, so the folders it creates count as present before
    // the write.
    const auto before = Names(folder.Path());
    Core::Expected<void> result;
    {
        // Optional because a case with 0 must run without a limit. The enclosing block lifts the
        // limit before the checks, so reading files and reporting results are not affected by it.
        std::optional<FileSizeLimit> limit;
        if (GetParam().sizeLimit)
            limit.emplace(GetParam().sizeLimit);
        // At 64 KiB the data far exceeds the 1024-byte limit, so the failure comes in the middle
        // of writing.
        result = WriteFileAtomic(target, std::string(64 * 1024, 'n'));
    }
    ASSERT_FALSE(result);
    EXPECT_EQ(result.GetError().ErrorKind, Error::Kind::Io);
    EXPECT_FALSE(result.GetError().Message.empty());
    EXPECT_EQ(*ReadTextFile(folder / "old"), "previous content");
    EXPECT_EQ(Names(folder.Path()), before);
}

// The cases fail for different reasons: no room for the data, no folder to write in, and a target
// that a file cannot be renamed over because it is a directory.
INSTANTIATE_TEST_SUITE_P(Table, WriteFailures,
    ::testing::Values(FailingWrite { "DiskFullWhileWriting", [](const TempFolder& f) { return f / "old"; }, 1024 },
        FailingWrite { "MissingFolder", [](const TempFolder& f) { return f / "absent" / "old"; }, 0 },
        FailingWrite { "TargetIsAFolder",
            [](const TempFolder& f) {
                fs::create_directory(f / "taken");
                fs::create_directory(f / "taken" / "child");
                return f / "taken";
            },
            0 }),
    [](const auto& info) { return info.param.name; });

// A link in the data folder is replaced, never written through: the temp file is created
// exclusively and the rename swaps the link itself.
TEST(WriteFileAtomic, ReplacesALinkInsteadOfWritingThroughIt)
{
    TempFolder outside;
    TempFolder data;
    WritePlain(outside / "target", "precious");
    fs::create_symlink(outside / "target", data / "user_images");
    ASSERT_TRUE(WriteFileAtomic(data / "user_images", std::string_view("new")));
    // symlink_status looks at the entry itself; status would follow a remaining link and report a
    // regular file as well.
    EXPECT_EQ(fs::symlink_status(data / "user_images").type(), fs::file_type::regular);
    EXPECT_EQ(*ReadTextFile(data / "user_images"), "new");
    EXPECT_EQ(*ReadTextFile(outside / "target"), "precious");
}

TEST(MoveAside, KeepsEveryEarlierCopy)
{
    TempFolder folder;
    const auto path = folder / "user_images";
    // More broken files than the numbered names once allowed: the eleventh must not replace one.
    std::vector<std::string> expectedNames;
    for (int i = 0; i < 12; ++i) {
        // The first copy gets the bare suffix and later ones a number: user_images.bad, then
        // user_images.bad.1, up to user_images.bad.11.
        expectedNames.push_back("user_images.bad" + (i == 0 ? std::string() : "." + std::to_string(i)));
        WritePlain(path, "broken " + std::to_string(i));
        auto moved = MoveAside(path, ".bad");
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->filename(), expectedNames.back());
    }
    // Names sorts as text, which puts .10 before .2, so the expected list needs the same order.
    std::vector<std::string> sorted = expectedNames;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Names(folder.Path()), sorted);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(*ReadTextFile(folder / expectedNames[i]), "broken " + std::to_string(i));
    // The last move took the file away, so there is nothing left to move.
    EXPECT_EQ(MoveAside(path, ".bad").GetError().ErrorKind, Error::Kind::NotFound);
}

// A process killed during a save leaves its temp file behind; start-up removes those of processes
// that are gone and leaves everything else alone.
TEST(RemoveStaleTempFiles, RemovesOnlyTempFilesOfEndedProcesses)
{
    TempFolder folder;
    // Yields a process id known to have ended. The child leaves by _exit, so it runs no exit
    // handlers and flushes no copied output buffers. The waitpid matters: an unreaped child still
    // holds its id and would look alive.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    // The parent of the test process serves as a running process other than the test itself.
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> stale
        = { "user_images.tmp." + dead + ".0", "paintMap_image_1_2_colors.png.tmp." + dead + ".17" };
    // Apart from the live process, these are near misses of name.tmp.pid.counter: no id or
    // counter, an id that is not a number, no counter, a counter with a trailing letter, and an
    // ordinary name.
    const std::vector<std::string> kept = { "shell_state.tmp." + alive + ".3", "notes.tmp", "a.tmp.x.1",
        "b.tmp." + dead, "c.tmp." + dead + ".1x", "user_images" };
    for (const auto& name : stale)
        WritePlain(folder / name, "torn");
    for (const auto& name : kept)
        WritePlain(folder / name, "keep");
    // Has a matching name and a dead id, but it is a directory and must stay, so the count below
    // is 2 and not 3.
    fs::create_directory(folder / ("dir.tmp." + dead + ".2"));
    EXPECT_EQ(RemoveStaleTempFiles(folder.Path()), 2);
    std::vector<std::string> expected = kept;
    expected.push_back("dir.tmp." + dead + ".2");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder.Path()), expected);
}

TEST(RemoveRegularFileInside, DeletesOnlyRegularFilesInsideTheFolder)
{
    TempFolder outer;
    const auto data = outer / "data";
    fs::create_directories(data / "sub");
    WritePlain(outer / "victim", "keep me");
    WritePlain(data / "sub" / "nested", "n");
    WritePlain(data / "plain", "p");
    fs::create_symlink(outer / "victim", data / "link");
    // Leads out of the data folder without any ".." in the name, so checking the text of the name
    // is not enough to catch dirlink/victim.
    fs::create_directory_symlink(outer.Path(), data / "dirlink");
    // The rows run in order on one folder. Where the file is removed, the kind is a placeholder
    // that is not compared.
    struct Case {
        std::string name;
        bool removed;
        Error::Kind kind;
    } cases[] = {
        { "plain", true, {} },
        { "sub/nested", true, {} },
        { "", false, Error::Kind::Invalid },
        { "sub", false, Error::Kind::Invalid },
        { "link", false, Error::Kind::Invalid },
        { "../victim", false, Error::Kind::Invalid },
        { "dirlink/victim", false, Error::Kind::Invalid },
        { (outer / "victim").string(), false, Error::Kind::Invalid },
        { "absent", false, Error::Kind::NotFound },
    };
    for (const auto& c : cases) {
        auto result = RemoveRegularFileInside(data, c.name);
        EXPECT_EQ(static_cast<bool>(result), c.removed) << c.name;
        if (!c.removed) {
            EXPECT_EQ(result.GetError().ErrorKind, c.kind) << c.name;
        }
    }
    EXPECT_FALSE(fs::exists(data / "plain"));
    EXPECT_FALSE(fs::exists(data / "sub" / "nested"));
    EXPECT_EQ(*ReadTextFile(outer / "victim"), "keep me");
    // The link itself must survive too: it is refused, neither followed nor deleted.
    EXPECT_TRUE(fs::is_symlink(data / "link"));
}

} // namespace
} // namespace Platform::Storage
