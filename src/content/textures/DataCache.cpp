/*
 * Stores downloaded bytes on disk under names computed from their keys, with no index or other
 * state in memory. FileNameFor is the one mapping from key to name: the path lookup, the existence
 * test, the write and the delete go through it, so they agree on the file. Changing the encoding,
 * the length limit or the hash would leave files already on disk under names that are no longer
 * looked up.
 */
#include "content/textures/DataCache.h"

#include "platform/storage/Files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Game::Src::Common {
namespace {

constexpr std::size_t MaxFileName = 255;
// Long names keep this much of the Base64 text, then "." and 32 hex digits of hash.
constexpr std::size_t KeptPrefix = 200;

// Three bytes become four characters of six bits each, and the end is padded with "=" to a
// multiple of four: "a" gives "YQ==" and "ab" gives "YWI=".
std::string UrlSafeBase64(const std::string& text)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((text.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        const auto v = (std::uint32_t(std::uint8_t(text[i])) << 16) | (std::uint32_t(std::uint8_t(text[i + 1])) << 8)
            | std::uint8_t(text[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (const std::size_t rest = text.size() - i; rest > 0) {
        std::uint32_t v = std::uint32_t(std::uint8_t(text[i])) << 16;
        if (rest == 2)
            v |= std::uint32_t(std::uint8_t(text[i + 1])) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// 128 bits from two FNV-1a passes with different seeds; enough to tell URLs apart, not a secret.
std::string HashHex(const std::string& text)
{
    std::uint64_t a = 1469598103934665603ull;
    std::uint64_t b = 0x6c62272e07bb0142ull;
    for (unsigned char c : text) {
        a = (a ^ c) * 1099511628211ull;
        b = (b ^ c) * 0x100000001b3ull;
        // Both passes multiply by the same prime, so this extra mixing step, along with the seed,
        // is what sets the second half apart from the first.
        b ^= b >> 29;
    }
    char buffer[33];
    std::snprintf(buffer, sizeof buffer, "%016llx%016llx", static_cast<unsigned long long>(a),
        static_cast<unsigned long long>(b));
    return buffer;
}

} // namespace

std::string DataCache::FileNameFor(const std::string& key)
{
    std::string name = UrlSafeBase64(key);
    // A key of 189 bytes encodes to 252 characters and keeps its full name; one of 190 encodes to
    // 256 and is shortened to 200 + 1 + 32 = 233.
    if (name.size() <= MaxFileName)
        return name;
    return name.substr(0, KeptPrefix) + "." + HashHex(key);
}

std::string DataCache::GetCachedDataPath(const std::string& key) const
{
    return _dataFolder + "/" + FileNameFor(key);
}

bool DataCache::CachedDataExists(const std::string& key) const
{
    // With an error code the test does not throw: a path that cannot be examined counts as not
    // cached.
    std::error_code error;
    return std::filesystem::is_regular_file(GetCachedDataPath(key), error);
}

Platform::Core::Expected<void> DataCache::CacheData(std::span<const std::uint8_t> data, const std::string& key) const
{
    return Platform::Storage::WriteFileAtomic(GetCachedDataPath(key), data);
}

void DataCache::DeleteCachedData(const std::string& key) const
{
    // Only a regular file directly in the data folder: an empty key must not name the folder itself.
    if (!key.empty())
        (void)Platform::Storage::RemoveRegularFileInside(_dataFolder, FileNameFor(key));
}

} // namespace Game::Src::Common
