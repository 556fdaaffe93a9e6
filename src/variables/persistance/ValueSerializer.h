#pragma once

#include "variables/ISerializable.h"

namespace Brelk::Variables::Persistance {

// Where a persistor's document is kept. Both operations answer whether they succeeded.
class ValueSerializer {
public:
    virtual ~ValueSerializer() = default;
    virtual bool Load(ISerializable& target) = 0;
    virtual bool Save(const ISerializable& value) = 0;
};

} // namespace Brelk::Variables::Persistance
