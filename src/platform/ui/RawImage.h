#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/View.h"

namespace Platform::Ui {

// A texture stretched over the rect (thumbnails, camera pictures). Not a raycast target by default.
// Pixels changed inside the same texture are not noticed: whoever changes them calls MarkDirty.
class RawImage : public View {
public:
    explicit RawImage(std::string name = "RawImage");

    Gfx::TexturePtr Texture;
    Gfx::UvRect Uv;
    Core::Color Color { 1, 1, 1, 1 };

    void Draw(UiRenderer& renderer) const override;

protected:
    bool PollVisualChange() override;

private:
    Gfx::Texture* _seenTexture = nullptr;
    Gfx::UvRect _seenUv;
    Core::Color _seenColor { 1, 1, 1, 1 };
};

} // namespace Platform::Ui
