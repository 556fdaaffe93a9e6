/*
 * Checks how a cache key becomes a file name and what happens to that file on write, overwrite and
 * delete. The name tests need no disk, while the last test works in a temporary folder of its own.
 */
#include "content/textures/DataCache.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace Game::Src::Common {
namespace {

struct NameCase {
    std::string key;
    std::string name;
};

TEST(DataCacheNames, AreUrlSafeBase64OfTheKey)
{
    // "f", "fo" and "foo" cover both paddings and none. The bytes FB FF split into the six-bit
    // values 62, 63 and 60, so the name needs "-" and "_" where plain Base64 has "+" and "/".
    for (const auto& c : { NameCase { "f", "Zg==" }, NameCase { "fo", "Zm8=" }, NameCase { "foo", "Zm9v" },
             NameCase { "\xfb\xff", "-_8=" },
             NameCase { "https://a.example/p/1.png", "aHR0cHM6Ly9hLmV4YW1wbGUvcC8xLnBuZw==" } })
        EXPECT_EQ(DataCache::FileNameFor(c.key), c.name) << c.key;
}

TEST(DataCacheNames, NeverHoldASlashAndStayWithinTheNameLimit)
{
    std::set<std::string> names;
    for (int length : { 1, 100, 189, 190, 191, 300, 2000 }) {
        for (char tail : { 'a', 'b' }) {
            // A run of "?" yields the six-bit value 63, a "/" in plain Base64. With length 189 the
            // key has 210 bytes, which would take 280 characters, so long keys need a shortened
            // name.
            const std::string key = "https://cdn.example/" + std::string(length, '?') + tail;
            const std::string name = DataCache::FileNameFor(key);
            EXPECT_EQ(name.find('/'), std::string::npos);
            EXPECT_LE(name.size(), 255u);
            names.insert(name);
        }
    }
    EXPECT_EQ(names.size(), 14u) << "keys that differ only at the end still get different names";
}

TEST(DataCacheNames, PathJoinsTheDataFolder)
{
    DataCache cache("/data");
    EXPECT_EQ(cache.GetCachedDataPath("foo"), "/data/Zm9v");
}

TEST(DataCacheFiles, CacheReplaceAndDelete)
{
    namespace fs = std::filesystem;
    const fs::path folder
        = fs::temp_directory_path() / ("tintara_datacache_" + std::to_string(std::random_device {}()));
    fs::create_directories(folder);
    DataCache cache(folder.string());
    const std::string url = "https://cdn.example/a.png";
    const std::uint8_t first[] = { 1, 2, 3 }, second[] = { 4, 5 };
    ASSERT_TRUE(cache.CacheData(first, url));
    ASSERT_TRUE(cache.CacheData(second, url));
    EXPECT_TRUE(cache.CachedDataExists(url));
    // Two bytes, not three or five: the shorter data replaced the old file and left no tail of it.
    EXPECT_EQ(fs::file_size(cache.GetCachedDataPath(url)), 2u);

    cache.DeleteCachedData(url);
    EXPECT_FALSE(cache.CachedDataExists(url));
    cache.DeleteCachedData(url); // already gone: nothing happens
    cache.DeleteCachedData("");
    EXPECT_TRUE(fs::is_directory(folder)) << "an empty key must not name the (now empty) folder";
    fs::remove_all(folder);
}

} // namespace
} // namespace Game::Src::Common
