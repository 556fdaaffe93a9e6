#include "content/textures/DataCache.h"

#include <gtest/gtest.h>
#include <set>

namespace Game::Src::Common {
namespace {

struct NameCase {
    std::string key;
    std::string name;
};

TEST(DataCacheNames, AreUrlSafeBase64OfTheKey)
{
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

} // namespace
} // namespace Game::Src::Common
