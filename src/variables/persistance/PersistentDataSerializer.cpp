#include "variables/persistance/PersistentDataSerializer.h"

#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Brelk::Variables::Persistance {

namespace Log = Platform::Core::Log;
namespace fs = std::filesystem;

namespace {

constexpr const char* Prefix = "<color=#4169E1>Persistor</color> - ";

Platform::Core::Expected<std::string> ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof())
        return Platform::Core::Fail(Platform::Core::Error::Kind::Io, "could not read \"" + path + "\"");
    return text.str();
}

// Temp file in the same folder, flushed, then renamed over the target.
Platform::Core::Expected<void> WriteAtomic(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return Platform::Core::Fail(Platform::Core::Error::Kind::Io, "could not write \"" + temp + "\"");
        }
    }
    std::error_code error;
    fs::rename(temp, path, error);
    if (error) {
        fs::remove(temp, error);
        return Platform::Core::Fail(Platform::Core::Error::Kind::Io, "could not replace \"" + path + "\"");
    }
    return {};
}

// "<path>.bad", or "<path>.bad.N" when earlier bad copies exist: a kept copy is never overwritten.
std::string FreeBadPath(const std::string& path)
{
    std::string candidate = path + ".bad";
    for (int n = 1; fs::exists(candidate); ++n)
        candidate = path + ".bad." + std::to_string(n);
    return candidate;
}

} // namespace

PersistentDataSerializer::PersistentDataSerializer(std::string dataFolder) : _dataFolder(std::move(dataFolder)) {}

std::string PersistentDataSerializer::DataPathForFilename(const std::string& filename) const
{
    return (fs::path(_dataFolder) / filename).string();
}

bool PersistentDataSerializer::Load(ISerializable& target)
{
    const std::string path = DataPathForFilename(target.GetKey());
    Log::Info(std::string(Prefix) + "Loading data from \"" + path + "\"");
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return false;
    auto text = ReadText(path);
    if (!text) {
        Log::Error(std::string(Prefix) + text.GetError().Message);
        return false;
    }
    auto restored = target.SetStringValue(*text);
    if (restored)
        return true;
    // Keep the unreadable file for inspection; the next save writes a fresh one.
    const std::string badPath = FreeBadPath(path);
    fs::rename(path, badPath, error);
    if (error)
        Log::Error(std::string(Prefix) + "Could not move the unreadable \"" + path + "\" aside: " + error.message());
    else
        Log::Warning(std::string(Prefix) + "\"" + path + "\" could not be read (" + restored.GetError().Message +
                     "), kept it as \"" + badPath + "\" and using defaults");
    return false;
}

bool PersistentDataSerializer::Save(const ISerializable& value)
{
    const std::string path = DataPathForFilename(value.GetKey());
    Log::Info(std::string(Prefix) + "Saving data to \"" + path + "\"");
    auto text = value.GetStringValue();
    if (!text) {
        Log::Error(std::string(Prefix) + text.GetError().Message);
        return false;
    }
    auto written = WriteAtomic(path, *text);
    if (!written) {
        Log::Error(std::string(Prefix) + written.GetError().Message);
        return false;
    }
    return true;
}

} // namespace Brelk::Variables::Persistance
