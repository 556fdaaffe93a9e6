/*
 * Reads and writes whole files as byte vectors, handing failures back as error values that name
 * the path. A write fills a sibling file first and takes the target's name only once its bytes are
 * flushed.
 */
#include "pipeline/Files.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace Tools::Pipeline {

using Platform::Core::Error;
using Platform::Core::Fail;

Platform::Core::Expected<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(Error::Kind::NotFound, "cannot open " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail(Error::Kind::Io, "cannot read " + path.string());
    return bytes;
}

Platform::Core::Expected<void> WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::path temp = path;
    // Appended to the full name, not swapped for the extension: map.png goes through map.png.tmp,
    // so map.json beside it gets a different one.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes reach the system here, so a full disk shows in the stream's state before
        // the rename.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return Fail(Error::Kind::Io, "cannot write " + path.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
        return Fail(Error::Kind::Io, "cannot replace " + path.string() + ": " + ec.message());
    return {};
}

} // namespace Tools::Pipeline
