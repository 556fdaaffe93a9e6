#pragma once

#include "platform/storage/PreferencesStore.h"
#include "variables/persistance/ValueSerializer.h"

namespace Brelk::Variables::Persistance {

// Keeps the document as a string entry of the preferences store under the target's key.
class PreferencesSerializer : public ValueSerializer {
public:
    explicit PreferencesSerializer(Platform::Storage::PreferencesStore& store)
        : _store(store)
    {
    }

    // False when the store has no entry for the key or the entry does not parse.
    bool Load(ISerializable& target) override;
    // Stores the text and writes the store to disk.
    bool Save(const ISerializable& value) override;

private:
    Platform::Storage::PreferencesStore& _store;
};

} // namespace Brelk::Variables::Persistance
