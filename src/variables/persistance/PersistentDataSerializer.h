#pragma once

#include "variables/persistance/ValueSerializer.h"

#include <string>

namespace Brelk::Variables::Persistance {

// Keeps the document as a file named by the target's key in the persistent data folder.
// Writes replace the file atomically. A file that does not parse is kept aside as "<name>.bad"
// (never overwritten) and the load reports failure, so defaults stay and the next save writes
// a fresh file.
class PersistentDataSerializer : public ValueSerializer {
public:
    explicit PersistentDataSerializer(std::string dataFolder);

    bool Load(ISerializable& target) override;
    bool Save(const ISerializable& value) override;

    std::string DataPathForFilename(const std::string& filename) const;

private:
    void KeepAside(const std::string& path, const std::string& problem);
    std::string _dataFolder;
};

} // namespace Brelk::Variables::Persistance
