/*
 * Keeps a reduced copy of the photo, lays it on a square render target and runs processors from
 * there into a second target, whose pixels are read back into a texture. SetPhoto and SetSide
 * rebuild the input page; Render reuses it, so a change of strength needs no new upload.
 */
#include "photo_import/ui/PhotoPreview.h"

#include "photo_import/PhotoToPage.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

namespace {

constexpr int MinSide = 16;

} // namespace

PhotoPreview::PhotoPreview(Platform::Gfx::GraphicsDevice& device, int maxSide)
    : _device(device)
    , _maxSide(std::max(maxSide, MinSide))
    , _side(_maxSide)
{
}

Platform::Core::Expected<void> PhotoPreview::SetPhoto(const Platform::Image::Image& photo)
{
    // The copy is kept so that SetSide can build a page of another size without the caller's
    // photo.
    _photo = FitPhoto(photo, _maxSide);
    return PutOnPage();
}

void PhotoPreview::SetSide(int side)
{
    side = std::clamp(side, MinSide, _maxSide);
    if (side == _side)
        return;
    _side = side;
    // Before the first photo only the side is stored, and SetPhoto then uses it.
    if (!_photo.IsEmpty())
        if (auto put = PutOnPage(); !put)
            Platform::Core::Log::Error("Photo import - the preview cannot be resized: " + put.GetError().Message);
}

Platform::Core::Expected<void> PhotoPreview::PutOnPage()
{
    auto page = PhotoOnPage(_device, _photo, _side);
    if (!page)
        return Platform::Core::Unexpected<Platform::Core::Error> { page.GetError() };
    _input = *page;
    // Target and texture are replaced together, so the read-back in Render has equal sizes. A new
    // photo at the same side reuses both.
    if (!_output || _output->Width() != _side) {
        _output = _device.CreateRenderTarget(_side, _side);
        _texture = Platform::Gfx::Texture::Create(_side, _side, Platform::Gfx::TextureFormat::RGBA8);
        _texture->SetFilter(Platform::Gfx::FilterMode::Bilinear);
    }
    return {};
}

bool PhotoPreview::Render(TextureProcessor& processor)
{
    if (!_input)
        return false;
    if (!processor.Process(_input, _output)) {
        Platform::Core::Log::Error("Photo import - the preview could not be processed");
        return false;
    }
    if (auto read = _output->ReadPixels(*_texture); !read) {
        Platform::Core::Log::Error("Photo import - the preview could not be read back: " + read.GetError().Message);
        return false;
    }
    // Counts only renders that reached the texture.
    ++_renders;
    return true;
}

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
