/*
 * Builds curves from keys and samples them. The constructor and AddKey keep the keys in time
 * order, which Evaluate relies on for its clamping and its binary search. The factories only
 * choose keys and slopes; Evaluate does all the interpolation.
 */
#include "variables/AnimationCurve.h"

#include <algorithm>

namespace Brelk::Variables {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
    : _keys(std::move(keys))
{
    // Stable, so keys that share a time keep the order they were given in.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    // Equal times would make the slope divide by zero, so one key holding v0 remains and v1 is
    // dropped.
    if (t0 == t1)
        return AnimationCurve({ Keyframe { t0, v0, 0, 0 } });
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({ Keyframe { t0, v0, slope, slope }, Keyframe { t1, v1, slope, slope } });
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    if (t0 == t1)
        return AnimationCurve({ Keyframe { t0, v0, 0, 0 } });
    return AnimationCurve({ Keyframe { t0, v0, 0, 0 }, Keyframe { t1, v1, 0, 0 } });
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value)
{
    return AnimationCurve({ Keyframe { t0, value, 0, 0 }, Keyframe { t1, value, 0, 0 } });
}

void AnimationCurve::AddKey(const Keyframe& key)
{
    // Lands after existing keys of the same time, the order the constructor's stable sort also
    // gives.
    auto at = std::upper_bound(
        _keys.begin(), _keys.end(), key.Time, [](float time, const Keyframe& k) { return time < k.Time; });
    _keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const
{
    if (_keys.empty())
        return 0;
    if (time <= _keys.front().Time)
        return _keys.front().Value;
    if (time >= _keys.back().Time)
        return _keys.back().Value;
    // First key later than time. With several inner keys at one time, the last of them becomes the
    // left end, so the curve jumps there.
    auto next
        = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.Time - a.Time;
    if (span <= 0)
        return b.Value;
    const float s = (time - a.Time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite basis; tangents are slopes per unit of time, so they scale with the span.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // EaseInOut(0, 0, 2, 10) at 0.5: s is 0.25, h01 is 0.15625, both slopes are zero, so the
    // result is 1.5625.
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

} // namespace Brelk::Variables
