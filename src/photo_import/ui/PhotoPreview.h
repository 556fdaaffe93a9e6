#pragma once

#include "photo_import/TextureProcessor.h"
#include "platform/core/Expected.h"
#include "platform/gfx/Texture.h"
#include "platform/image/Image.h"

namespace Game::Src::UI::Windows::Menu::PhotoImport {

// The window's live picture: the photo on a square page as large as the picture on screen (at
// most maxSide pixels), uploaded once per photo and size, run through a processor again whenever
// asked and read back into one texture the window shows.
class PhotoPreview {
public:
    PhotoPreview(Platform::Gfx::GraphicsDevice& device, int maxSide);

    // Keeps the photo scaled down to maxSide and puts it on the page.
    Platform::Core::Expected<void> SetPhoto(const Platform::Image::Image& photo);
    // The page's side in pixels (clamped to 16..maxSide); a new side puts the photo on a new page.
    void SetSide(int side);
    bool HasPhoto() const { return _input != nullptr; }
    // The page through the processor (initialised) at its Amount; false (logged) when it fails.
    bool Render(TextureProcessor& processor);

    int Side() const { return _side; }
    const Platform::Gfx::TexturePtr& Texture() const { return _texture; }
    int RenderCount() const { return _renders; }

private:
    Platform::Core::Expected<void> PutOnPage();

    Platform::Gfx::GraphicsDevice& _device;
    int _maxSide;
    int _side;
    Platform::Image::Image _photo;
    Platform::Gfx::RenderTargetPtr _input, _output;
    Platform::Gfx::TexturePtr _texture;
    int _renders = 0;
};

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
