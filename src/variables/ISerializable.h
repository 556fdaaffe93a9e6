#pragma once

#include "platform/core/Expected.h"

#include <string>

namespace Brelk::Variables {

// Anything a persistor stores: a key and a text form of its value.
class ISerializable {
public:
    virtual ~ISerializable() = default;

    virtual std::string GetKey() const = 0;
    // Types without a text form answer an error instead of a value.
    virtual Platform::Core::Expected<std::string> GetStringValue() const = 0;
    // A text that does not parse answers an error and leaves the value as it was.
    virtual Platform::Core::Expected<void> SetStringValue(const std::string& text) = 0;
};

// Base of everything a persistor can store.
class PersistableAsset : public ISerializable {
public:
    // Set by the persistor once it restored the value, so the load step keeps it.
    bool SkipDefaultValueReset = false;
};

} // namespace Brelk::Variables
