/*
 * Stores one serializable document per file under a fixed data folder, with the document's key as
 * the file name. Load reads the text and hands it to the target; text that cannot be read or is
 * refused goes through KeepAside, which moves the file away and logs the reason. Save asks the
 * value for its text and writes it in one atomic step. Both answer false on failure.
 */
#include "variables/persistance/PersistentDataSerializer.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <filesystem>
#include <system_error>

namespace Brelk::Variables::Persistance {

namespace Log = Platform::Core::Log;
namespace fs = std::filesystem;

namespace {

constexpr const char* Prefix = "<color=#4169E1>Persistor</color> - ";

} // namespace

PersistentDataSerializer::PersistentDataSerializer(std::string dataFolder)
    : _dataFolder(std::move(dataFolder))
{
}

std::string PersistentDataSerializer::DataPathForFilename(const std::string& filename) const
{
    return (fs::path(_dataFolder) / filename).string();
}

bool PersistentDataSerializer::Load(ISerializable& target)
{
    const std::string path = DataPathForFilename(target.GetKey());
    Log::Info(std::string(Prefix) + "Loading data from \"" + path + "\"");
    auto text = Platform::Storage::ReadTextFile(path);
    if (!text) {
        // A missing file is normal on a first run and only answers false; any other read error
        // moves the file aside.
        if (text.GetError().ErrorKind != Platform::Core::Error::Kind::NotFound)
            KeepAside(path, text.GetError().Message);
        return false;
    }
    auto restored = target.SetStringValue(*text);
    if (restored)
        return true;
    KeepAside(path, restored.GetError().Message);
    return false;
}

// Keeps the unreadable file for inspection; the next save writes a fresh one.
void PersistentDataSerializer::KeepAside(const std::string& path, const std::string& problem)
{
    // The original problem is logged in both outcomes, so a failed move does not hide why the file
    // was refused.
    auto moved = Platform::Storage::MoveAside(path, ".bad");
    if (!moved)
        Log::Error(std::string(Prefix) + "Could not move the unreadable \"" + path + "\" aside (" + problem
            + "): " + moved.GetError().Message);
    else
        Log::Warning(std::string(Prefix) + "\"" + path + "\" could not be read (" + problem + "), kept it as \""
            + moved->string() + "\" and using defaults");
}

bool PersistentDataSerializer::Save(const ISerializable& value)
{
    const std::string path = DataPathForFilename(value.GetKey());
    Log::Info(std::string(Prefix) + "Saving data to \"" + path + "\"");
    // The text is produced before the disk is touched, so a value that cannot be serialized leaves
    // the previous file as it was.
    auto text = value.GetStringValue();
    if (!text) {
        Log::Error(std::string(Prefix) + text.GetError().Message);
        return false;
    }
    auto written = Platform::Storage::WriteFileAtomic(path, *text);
    if (!written) {
        Log::Error(std::string(Prefix) + written.GetError().Message);
        return false;
    }
    return true;
}

} // namespace Brelk::Variables::Persistance
