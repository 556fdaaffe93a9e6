/*
 * Keeps the sprite's UV window cropped around its centre, so the picture covers the rect in its
 * own proportions.
 */
#include "screens/picture_cell/CoverImage.h"

namespace Game::Src::UI::Windows::Menu {

void CoverImage::Update(double deltaSeconds)
{
    Image::Update(deltaSeconds);
    const auto size = Size();
    if (!Sprite || size.x <= 0 || size.y <= 0 || Sprite->Width() <= 0 || Sprite->Height() <= 0)
        return;
    const float rect = size.x / size.y;
    const float picture = static_cast<float>(Sprite->Width()) / static_cast<float>(Sprite->Height());
    Platform::Gfx::UvRect uv;
    if (picture > rect) {
        // A 200x100 picture in a square rect: keep = 1 / 2, so U runs from 0.25 to 0.75 and only
        // the sides are cut.
        const float keep = rect / picture;
        uv.U0 = (1 - keep) / 2;
        uv.U1 = 1 - uv.U0;
    } else {
        const float keep = picture / rect;
        uv.V0 = (1 - keep) / 2;
        uv.V1 = 1 - uv.V0;
    }
    if (uv.U0 != Uv.U0 || uv.V0 != Uv.V0 || uv.U1 != Uv.U1 || uv.V1 != Uv.V1)
        Uv = uv;
}

} // namespace Game::Src::UI::Windows::Menu
