/*
 * Recomputes a boolean whenever either operand publishes and writes it only when it differs from
 * the current value; Load starts the two subscriptions, Unload drops them, and the result variable
 * is held by reference and must outlive the object.
 */
#include "variables/operations/BoolLogicOperation.h"

namespace Brelk::Variables::Operations {

BoolLogicOperation::BoolLogicOperation(
    BoolReference left, BoolReference right, BoolVariable& result, Operation operation)
    : _left(std::move(left))
    , _right(std::move(right))
    , _result(result)
    , _operation(operation)
{
}

void BoolLogicOperation::Load()
{
    // Clearing first keeps a second Load from doubling the subscriptions.
    _disposables.Clear();
    // A constant side needs no variable; if either side has neither, nothing is subscribed and the
    // result keeps its value.
    auto isSet = [](const BoolReference& reference) { return reference.UseConstant || reference.Variable(); };
    if (!isSet(_left) || !isSet(_right))
        return;
    _disposables += _left.Subscribe([this](const bool&) { Recompute(); });
    _disposables += _right.Subscribe([this](const bool&) { Recompute(); });
}

void BoolLogicOperation::Unload()
{
    _disposables.Clear();
}

void BoolLogicOperation::Recompute()
{
    const bool left = _left.Value();
    const bool right = _right.Value();
    bool result = false;
    switch (_operation) {
    case Operation::And:
        result = left && right;
        break;
    case Operation::Or:
        result = left || right;
        break;
    case Operation::Xor:
        result = left != right;
        break;
    }
    if (result != _result.CurrentValue())
        _result.SetCurrentValue(result);
}

} // namespace Brelk::Variables::Operations
