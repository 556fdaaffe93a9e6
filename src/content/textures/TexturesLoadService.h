#pragma once

#include "content/textures/DataCache.h"
#include "content/textures/ITexturesLoadService.h"
#include "content/textures/MainThreadReleases.h"
#include "content/textures/PathStrands.h"
#include "platform/core/JobPool.h"
#include "platform/net/HttpClient.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subject.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Game::Src::Services {

namespace Detail {
class TextureLoader;
struct LoaderContext;
}

// Loads picture, preview, header, brush and user textures through a memory cache of about 40 entries
// keyed by local path, a download cache in the data folder, and the content server; saves the user's
// textures as PNG files. Loads advance once per frame on the frame scheduler; the HTTP client is
// polled by its owner, not here. Reading, decoding, encoding and writing run on the job pool.
class TexturesLoadService : public ITexturesLoadService {
public:
    static constexpr std::size_t MaxCacheCapacity = 40;

    struct Folders {
        std::string AssetFolder; // the packaged, read-only folder
        std::string DataFolder; // the persistent data folder
    };
    // The user's latest work on a picture, or none (the user images service answers it).
    using LatestUserImageLookup = std::function<Model::UserImagePtr(const Model::Picture&)>;

    TexturesLoadService(Folders folders, Platform::Net::HttpClient& http, Platform::Rx::IFrameScheduler& frames,
        Platform::Core::JobPool& jobs, LatestUserImageLookup latestUserImage);
    // Waits for the background writes still pending, so no save is lost at quit.
    ~TexturesLoadService() override;

    TextureStream GetTexture(
        const std::string& path, const std::string& url = {}, ProgressObserver progressObserver = {}) override;
    TextureStream GetPicturePreview(const Model::Picture& picture) override;
    TextureStream GetPreviewTexture(const Model::UserImage& userImage) override;
    TextureStream GetCategoryHeader(const Model::Category& category) override;

    void AddToCache(const std::string& key, const TexturePtr& texture) override;
    void UpdateCacheEntry(const std::string& key) override;
    void UpdatePicturePreviewCacheEntry(const Model::Picture& picture) override;
    void RemoveFromCache(const std::string& key) override;
    void RemovePreviewTextureFromCache(const Model::Picture& picture) override;
    void RemovePaintingTexturesFromCache(const Model::Picture& picture) override;
    void RemoveUserTexturesFromCache(const Model::UserImage& userImage) override;
    void RemoveBrushTextureFromCache(const std::string& path) override;

    Platform::Core::Expected<void> SaveTexture(const TexturePtr& texture, const std::string& path) override;
    void SaveTextureAsync(const TexturePtr& texture, const std::string& path) override;
    void SavePreviewTexture(const TexturePtr& texture, const Model::UserImage& userImage, SaveMode mode) override;
    void SaveAllTextures(const TexturePtr& colors, const TexturePtr& secondaryColors, const TexturePtr& effects,
        const ConstTexturePtr& paintMap, const Model::UserImage& userImage, SaveMode mode) override;

    // Blocks until every background write asked for so far is on disk and has let go of its texture.
    void WaitForPendingWrites();
    bool IsCached(const std::string& key) const { return _texturesCache.count(key) > 0; }
    const Common::DataCache& DownloadCache() const { return _dataCache; }

private:
    using TextureSubject = Platform::Rx::ReplaySubject<TexturePtr>;
    struct CacheEntry {
        std::shared_ptr<TextureSubject> Stream;
        Platform::Rx::Subscription ErrorWatcher;
    };

    TextureStream ReturnFromCacheOrLoad(const std::string& key, const std::string& url, ProgressObserver progress);
    void AddToCache(const std::string& key, std::shared_ptr<TextureSubject> stream);
    std::string PicturePreviewKey(const Model::Picture& picture, std::string* url = nullptr) const;
    std::optional<std::string> PairedPictureKey(const std::string& key) const;
    // The texture a finished load of `key` delivered, if it is cached.
    TexturePtr LoadedTexture(const std::string& key) const;
    // Why `texture` cannot pair with the cached partner (which then leaves the cache), or none.
    std::optional<std::string> CheckAgainstPartner(const TexturePtr& texture, const std::string& partnerKey);
    void Save(const TexturePtr& texture, const std::string& path, SaveMode mode);
    Platform::Core::Expected<void> WriteNow(const Platform::Gfx::Texture& texture, const std::string& path);
    void PostWrite(ConstTexturePtr texture, const std::string& path);
    void Update();

    Folders _folders;
    Platform::Net::HttpClient& _http;
    LatestUserImageLookup _latestUserImage;
    // The preview key each picture's thumbnail last renewed, with the work it was built for.
    struct PreviewKeyMemo {
        const Model::UserImage* Latest = nullptr;
        std::string ColorsFileName;
        std::string Key;
    };
    std::unordered_map<int, PreviewKeyMemo> _previewKeys;
    Common::DataCache _dataCache;
    MainThreadReleases _releases;
    PathStrands _strands;
    std::unique_ptr<Detail::LoaderContext> _loaderContext;
    std::unordered_map<std::string, CacheEntry> _texturesCache;
    std::list<std::string> _texturesCacheOrder;
    std::vector<std::unique_ptr<Detail::TextureLoader>> _loaders;
    Platform::Rx::Subscription _frameUpdate;
};

} // namespace Game::Src::Services
