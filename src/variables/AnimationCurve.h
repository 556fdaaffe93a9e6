#pragma once

#include <vector>

namespace Brelk::Variables {

// One key of a curve: a value at a time with the slopes arriving (in) and leaving (out).
struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A keyframed float curve: cubic Hermite between neighbouring keys, clamped to the first and
// last key outside their range. Keys are kept sorted by time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-shaped ease from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return _keys; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> _keys;
};

} // namespace Brelk::Variables
