#pragma once

#include "variables/ISerializable.h"
#include "variables/persistance/ValueSerializer.h"

#include <string>
#include <vector>

namespace Brelk::Variables::Persistance {

// Gathers its items into one document {"Items":[{"Key":…,"Value":…}]} and stores it through
// its serializer. Main thread only.
class VariablePersistor : public ISerializable {
public:
    VariablePersistor(
        std::string filename, std::vector<PersistableAsset*> serializedItems, ValueSerializer* serializer);

    std::string GetKey() const override { return _filename; }
    Platform::Core::Expected<std::string> GetStringValue() const override;
    // Restores the items found in the document; a document that does not parse restores
    // nothing and answers a parse error.
    Platform::Core::Expected<void> SetStringValue(const std::string& text) override;

    void Save();
    void Load();

    const std::vector<PersistableAsset*>& Items() const { return _serializedItems; }

private:
    std::string _filename;
    std::vector<PersistableAsset*> _serializedItems;
    ValueSerializer* _serializer;
};

} // namespace Brelk::Variables::Persistance
