#include "photo_import/ui/PhotoPreview.h"

#include "photo_import/PhotoToPage.h"
#include "platform/core/Log.h"

namespace Game::Src::UI::Windows::Menu::PhotoImport {

PhotoPreview::PhotoPreview(Platform::Gfx::GraphicsDevice& device, int side)
    : _device(device)
    , _side(side)
{
}

Platform::Core::Expected<void> PhotoPreview::SetPhoto(const Platform::Image::Image& photo)
{
    auto page = PhotoOnPage(_device, FitPhoto(photo, _side), _side);
    if (!page)
        return Platform::Core::Unexpected<Platform::Core::Error> { page.GetError() };
    _input = *page;
    if (!_output)
        _output = _device.CreateRenderTarget(_side, _side);
    if (!_texture) {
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
    ++_renders;
    return true;
}

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
