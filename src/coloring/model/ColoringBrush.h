#pragma once

#include "platform/gfx/Texture.h"
#include "variables/AnimationCurve.h"

#include <memory>

namespace Game::Src::ColoringBook::Model {

// One designer brush. Sizes are factors: a stamp covers
// 2 x stamp width x BrushScale x BrushSize paint-layer pixels at the reference zoom.
class ColoringBrush {
public:
    enum class BrushSamplingType { Distance = 0, Time = 1 };

    int Id = 0;
    float BrushSize = 0.f;
    Platform::Gfx::TexturePtr BrushTexture;
    BrushSamplingType SamplingType = BrushSamplingType::Distance;
    float BrushMinDistance = 0.02f;
    float SamplesPerSecond = 10.f;
    bool AdvancedBrush = false;
    Brelk::Variables::AnimationCurve MinMaxScale;
    Brelk::Variables::AnimationCurve MinMaxAlpha;
    Brelk::Variables::AnimationCurve MinMaxOffset;
    bool ScaleByOffsetEnabled = false;
    Brelk::Variables::AnimationCurve ScaleByOffset;
    bool TextureBrush = false;
    float TextureBrushTiling = 1.f;
    bool TextureBrushScalable = false;
};

using ColoringBrushPtr = std::shared_ptr<ColoringBrush>;

} // namespace Game::Src::ColoringBook::Model
