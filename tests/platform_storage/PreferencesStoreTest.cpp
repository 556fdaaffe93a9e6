/*
 * Exercises the key-value store through its file: values are set, saved and read back by a second
 * store on the same folder. That second instance matters, because the first would answer from
 * memory whatever the disk holds. The tests also fix how the store behaves when things go wrong: a
 * typed read of unsuitable text gives the caller's fallback, an unreadable file is kept under
 * another name, and a failed save can be repeated.
 */
#include "platform/storage/PreferencesStore.h"

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace Platform::Storage {
namespace {

using Testing::TempFolder;

TEST(PreferencesStore, ValuesSurviveASaveAndReload)
{
    TempFolder folder;
    {
        PreferencesStore store(folder.Path());
        store.SetString("Key_FirstInstalledVersion", "1.2.0");
        // Quotes, a line break and a backslash have to be escaped in the file and restored on
        // loading.
        store.SetString("quoted", "a \"b\"\n\\c");
        store.SetInt("AppLaunchedTimes", -7);
        store.SetInt("max", std::numeric_limits<int>::max());
        store.SetFloat("volume", 0.1f);
        store.SetBool("rated", true);
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Save());
    }
    PreferencesStore store(folder.Path());
    EXPECT_EQ(store.GetString("Key_FirstInstalledVersion"), "1.2.0");
    EXPECT_EQ(store.GetString("quoted"), "a \"b\"\n\\c");
    EXPECT_EQ(store.GetInt("AppLaunchedTimes"), -7);
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
    // Compared exactly, so the float must be written with enough digits to read back as the same
    // value.
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_TRUE(store.GetBool("rated"));
    EXPECT_FALSE(store.HasKey("gone"));
}

TEST(PreferencesStore, TypedReadsOfOtherTextGiveTheFallback)
{
    TempFolder folder;
    PreferencesStore store(folder.Path());
    // The whole text must be a number: 12abc is refused despite its leading digits, " 5" for its
    // space and 1e for its unfinished exponent.
    struct Case {
        std::string text;
    } cases[] = { { "" }, { "12abc" }, { "abc" }, { " 5" }, { "1e" } };
    for (const auto& c : cases) {
        store.SetString("k", c.text);
        EXPECT_EQ(store.GetInt("k", 42), 42) << c.text;
        EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f) << c.text;
        EXPECT_TRUE(store.GetBool("k", true)) << c.text;
    }
    // Consists of digits only but exceeds 2147483647, so it must give the fallback and not a
    // wrapped or clamped number.
    store.SetString("k", "99999999999");
    EXPECT_EQ(store.GetInt("k", 42), 42); // beyond 32 bits
    EXPECT_EQ(store.GetInt("missing", 3), 3);
}

TEST(PreferencesStore, UnparsableFileIsMovedAsideAndNeverWrittenOver)
{
    // An object cut off before its closing brace, valid JSON that is not an object, and bytes that
    // are no JSON. The first contains key "a", which must not be salvaged.
    for (const std::string broken : { "{\"a\": \"1\"", "[1, 2]", "\x01\x02 not json" }) {
        TempFolder folder;
        const auto path = folder.Path() / std::string(PreferencesStore::FileName);
        std::ofstream(path, std::ios::binary) << broken;
        std::vector<std::string> errors;
        // Registered before the store is built, because loading and its error message happen in
        // the constructor.
        auto sink = Core::Log::AddSink([&](Core::LogLevel level, std::string_view line) {
            if (level == Core::LogLevel::Error)
                errors.emplace_back(line);
        });
        PreferencesStore store(folder.Path());
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_EQ(errors.size(), 1u) << broken;
        EXPECT_NE(errors[0].find("moved aside as \"preferences.json.bad\""), std::string::npos) << errors[0];
        store.SetString("a", "2");
        ASSERT_TRUE(store.Save());
        // Checked after a successful save, which must have written a new file and left the
        // set-aside bytes as they were.
        EXPECT_EQ(*ReadTextFile(folder.Path() / (std::string(PreferencesStore::FileName) + ".bad")), broken);
        EXPECT_EQ(PreferencesStore(folder.Path()).GetString("a"), "2");
    }
}

TEST(PreferencesStore, FailedSaveKeepsTheOldFileAndRetriesLater)
{
    TempFolder outer;
    const auto data = outer.Path() / "data";
    std::filesystem::create_directory(data);
    PreferencesStore store(data);
    store.SetString("k", "old");
    ASSERT_TRUE(store.Save());
    store.SetString("k", "new");
    // The folder vanishes under the store: the write cannot even start.
    std::filesystem::rename(data, outer.Path() / "moved");
    EXPECT_FALSE(store.Save());
    std::filesystem::rename(outer.Path() / "moved", data);
    // A fresh store shows what is on disk; the one under test still holds "new" in memory.
    EXPECT_EQ(PreferencesStore(data).GetString("k"), "old");
    // No value is set again before this call, so the failed save must have left the change marked
    // as unsaved.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(data).GetString("k"), "new");
}

} // namespace
} // namespace Platform::Storage
