#pragma once

#include "platform/rx/Subscription.h"
#include "variables/Reference.h"

namespace Brelk::Variables::Operations {

// Keeps `_result` equal to `_left` op `_right`.
class BoolLogicOperation {
public:
    enum class Operation { And = 0, Or = 1, Xor = 2 };

    BoolLogicOperation(BoolReference left, BoolReference right, BoolVariable& result, Operation operation);
    BoolLogicOperation(const BoolLogicOperation&) = delete;
    BoolLogicOperation& operator=(const BoolLogicOperation&) = delete;

    // Subscribes to both sides; each value recomputes the result.
    void Load();
    void Unload();

private:
    void Recompute();

    BoolReference _left;
    BoolReference _right;
    BoolVariable& _result;
    Operation _operation;
    Platform::Rx::DisposableBag _disposables;
};

} // namespace Brelk::Variables::Operations
