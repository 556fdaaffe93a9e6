#pragma once

#include "content/analytics/IAnalyticsTrackable.h"
#include "content/model/Category.h"
#include "content/model/Picture.h"
#include "content/model/UserImage.h"
#include "content/textures/TextureLoadError.h"
#include "platform/core/Expected.h"
#include "platform/gfx/Texture.h"
#include "platform/rx/Observable.h"

#include <functional>
#include <memory>
#include <string>

namespace Game::Src::Services {

using TexturePtr = std::shared_ptr<Platform::Gfx::Texture>;
using ConstTexturePtr = std::shared_ptr<const Platform::Gfx::Texture>;
// Delivers one texture and completes, or ends with a
// TextureLoadError (see its kinds). The stream replays its texture to late subscribers. An empty
// Observable (IsEmpty()) means the request was refused.
using TextureStream = Platform::Rx::Observable<TexturePtr>;
// Receives the load's progress, 0 to 1, once per frame while it runs.
using ProgressObserver = std::function<void(float)>;

// The one place the app gets picture textures from and saves the user's textures to.
// Users hold it by reference; tests fake it by deriving. Main thread only.
class ITexturesLoadService : public Analytics::IAnalyticsTrackable {
public:
    enum class SaveMode { Immediate, Async };

    virtual ~ITexturesLoadService() = default;

    // `url` empty: load `path` from file. Otherwise the download cache file of `url`, else the file at
    // `path`, else download `url` (and keep it in the download cache). `path` empty: refused.
    virtual TextureStream GetTexture(
        const std::string& path, const std::string& url = {}, ProgressObserver progressObserver = {})
        = 0;
    // The user's latest preview of the picture when there is one, else its small outline image.
    virtual TextureStream GetPicturePreview(const Model::Picture& picture) = 0;
    virtual TextureStream GetPreviewTexture(const Model::UserImage& userImage) = 0;
    virtual TextureStream GetCategoryHeader(const Model::Category& category) = 0;

    // Cache maintenance. Removing drops only the cache's reference; holders keep their texture.
    virtual void AddToCache(const std::string& key, const TexturePtr& texture) = 0;
    virtual void UpdateCacheEntry(const std::string& key) = 0;
    virtual void UpdatePicturePreviewCacheEntry(const Model::Picture& picture) = 0;
    virtual void RemoveFromCache(const std::string& key) = 0;
    virtual void RemovePreviewTextureFromCache(const Model::Picture& picture) = 0;
    virtual void RemovePaintingTexturesFromCache(const Model::Picture& picture) = 0;
    virtual void RemoveUserTexturesFromCache(const Model::UserImage& userImage) = 0;
    virtual void RemoveBrushTextureFromCache(const std::string& path) = 0;

    // Saving as PNG, replacing the file atomically. Writes to one path are serialised, and a load
    // of a path waits for the writes to it that were asked for before.
    virtual Platform::Core::Expected<void> SaveTexture(const TexturePtr& texture, const std::string& path) = 0;
    // Returns at once; the caller gets no result (failures are logged).
    virtual void SaveTextureAsync(const TexturePtr& texture, const std::string& path) = 0;
    // Writes the user image's preview, then drops that path from the memory cache.
    virtual void SavePreviewTexture(const TexturePtr& texture, const Model::UserImage& userImage, SaveMode mode) = 0;
    // Writes colours, secondary colours, effects and paint map to the user image's paths, in that
    // order. Leaves the memory cache untouched. The lookups are copied; the large paint map is not:
    // an asynchronous write holds it until it is on disk, so the caller must leave its pixels
    // unchanged (later changes go into a fresh texture while the save still holds this one).
    virtual void SaveAllTextures(const TexturePtr& colors, const TexturePtr& secondaryColors, const TexturePtr& effects,
        const ConstTexturePtr& paintMap, const Model::UserImage& userImage, SaveMode mode)
        = 0;

    std::string AnalyticsId() const override { return "texture_load_service"; }
};

} // namespace Game::Src::Services
