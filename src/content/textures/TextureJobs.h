#pragma once

#include "platform/core/Expected.h"
#include "platform/gfx/Texture.h"
#include "platform/image/Codec.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The pure work the job pool does for the texture load service: nothing here touches shared state.
namespace Game::Src::Services::Detail {

using TextureResult = Platform::Core::Expected<std::shared_ptr<Platform::Gfx::Texture>>;

// A result written once by a job and read on the main thread after Ready().
class JobResult {
public:
    void Set(TextureResult result)
    {
        _value.emplace(std::move(result));
        _ready.store(true, std::memory_order_release);
    }
    bool Ready() const { return _ready.load(std::memory_order_acquire); }
    TextureResult& Value() { return *_value; }

private:
    std::atomic<bool> _ready { false };
    std::optional<TextureResult> _value;
};

struct Size {
    int Width = 0;
    int Height = 0;
};

// Decodes PNG or JPEG bytes into a texture named `name`: at most 4096 x 4096 and, when `required` is
// given, exactly that size.
TextureResult DecodeTexture(
    std::span<const std::uint8_t> bytes, const std::string& name, const std::optional<Size>& required);
// Reads and decodes a file. A missing file is a NotFound error; anything else unreadable is Io or Parse.
TextureResult ReadTexture(const std::string& path, const std::optional<Size>& required);

} // namespace Game::Src::Services::Detail
