#include "content/textures/TexturesLoadService.h"

#include "content/textures/PngFiles.h"
#include "content/textures/TextureLoader.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Game::Src::Services {

using Detail::TextureLoader;
namespace Log = Platform::Core::Log;

namespace {

const std::string Prefix = "<color=#F0E68C>Textures Load Service</color> - ";

bool IsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string Describe(const TexturePtr& texture)
{
    if (!texture)
        return "null";
    const std::string size = std::to_string(texture->Width()) + "x" + std::to_string(texture->Height());
    return texture->Name.empty() ? size : texture->Name + " " + size;
}

// The picture id in "<prefix><digits><suffix>", or none.
std::optional<std::string> IdBetween(const std::string& key, const std::string& prefix, const std::string& suffix)
{
    if (key.size() <= prefix.size() + suffix.size() || key.compare(0, prefix.size(), prefix) != 0
        || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string id = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    if (!std::all_of(id.begin(), id.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return id;
}

} // namespace

TexturesLoadService::TexturesLoadService(Folders folders, Platform::Net::HttpClient& http,
    Platform::Rx::IFrameScheduler& frames, Platform::Core::JobPool& jobs, LatestUserImageLookup latestUserImage)
    : _folders(std::move(folders))
    , _http(http)
    , _latestUserImage(std::move(latestUserImage))
    , _dataCache(_folders.DataFolder)
    , _strands([&jobs](std::function<void()> job) { jobs.Submit(std::move(job), "textures"); })
    , _loaderContext(std::make_unique<Detail::LoaderContext>(
          Detail::LoaderContext { _http, _strands, _dataCache, _folders.AssetFolder }))
{
    _frameUpdate = frames.EveryUpdate([this] { Update(); });
}

TexturesLoadService::~TexturesLoadService()
{
    _frameUpdate.Dispose();
    _loaders.clear();
    _texturesCache.clear();
    _strands.WaitIdle();
    _releases.Collect();
}

void TexturesLoadService::Update()
{
    _releases.Collect();
    // A subscriber may start new loads from inside a step; those join the list and step next frame.
    const std::size_t count = _loaders.size();
    for (std::size_t i = 0; i < count; ++i)
        if (_loaders[i] && _loaders[i]->Step())
            _loaders[i].reset();
    std::erase(_loaders, nullptr);
}

TextureStream TexturesLoadService::GetTexture(
    const std::string& path, const std::string& url, ProgressObserver progressObserver)
{
    if (path.empty()) {
        Log::Error(Prefix + "Both path and url is null or url is present but path is null.");
        return {};
    }
    return ReturnFromCacheOrLoad(path, url, std::move(progressObserver));
}

TextureStream TexturesLoadService::ReturnFromCacheOrLoad(
    const std::string& key, const std::string& url, ProgressObserver progress)
{
    auto toStream = [](std::shared_ptr<TextureSubject> subject) {
        // The stream holds its subject, so a texture stays reachable for whoever still holds the stream.
        return TextureStream(
            [subject](Platform::Rx::Observer<TexturePtr> observer) { return subject->Subscribe(std::move(observer)); });
    };
    if (auto it = _texturesCache.find(key); it != _texturesCache.end()) {
        Log::Info(Prefix + "Returning cached texture for key \"" + key + "\"");
        UpdateCacheEntry(key);
        return toStream(it->second.Stream);
    }

    TextureLoader::Source source = TextureLoader::Source::File;
    const auto cacheFile = _dataCache.GetCachedDataPath(url);
    if (!url.empty()) {
        if (_dataCache.CachedDataExists(url) || _strands.HasPending(cacheFile))
            source = TextureLoader::Source::CacheFile;
        else if (!IsFile(key) && !_strands.HasPending(key))
            source = TextureLoader::Source::Download;
    }
    // Segments and outlines of one picture must match. A partner already loaded lets the decode
    // refuse early (and keeps a wrong download out of the cache); one that loads meanwhile is
    // checked when this one arrives.
    std::optional<Detail::Size> required;
    Detail::ArrivalCheck check;
    if (auto partner = PairedPictureKey(key)) {
        if (auto texture = LoadedTexture(*partner))
            required = Detail::Size { texture->Width(), texture->Height() };
        check = [this, partner = *partner](const TexturePtr& texture) { return CheckAgainstPartner(texture, partner); };
    }

    auto subject = std::make_shared<TextureSubject>();
    AddToCache(key, subject);
    _loaders.push_back(std::make_unique<TextureLoader>(
        *_loaderContext, source, key, url, subject, std::move(progress), required, std::move(check)));
    return toStream(subject);
}

TexturePtr TexturesLoadService::LoadedTexture(const std::string& key) const
{
    auto it = _texturesCache.find(key);
    if (it == _texturesCache.end() || !it->second.Stream->Latest())
        return nullptr;
    return *it->second.Stream->Latest();
}

std::optional<std::string> TexturesLoadService::CheckAgainstPartner(
    const TexturePtr& texture, const std::string& partnerKey)
{
    const auto partner = LoadedTexture(partnerKey);
    if (!partner || !texture || (partner->Width() == texture->Width() && partner->Height() == texture->Height()))
        return std::nullopt;
    // Neither half of a mismatched pair stays: the next request loads both again.
    RemoveFromCache(partnerKey);
    return "it is " + Describe(texture) + " but its pair is " + Describe(partner);
}

void TexturesLoadService::AddToCache(const std::string& key, const TexturePtr& texture)
{
    auto subject = std::make_shared<TextureSubject>();
    subject->OnNext(texture);
    subject->OnCompleted();
    AddToCache(key, subject);
    Log::Info("Added to cache " + key + " - " + Describe(texture));
}

void TexturesLoadService::AddToCache(const std::string& key, std::shared_ptr<TextureSubject> stream)
{
    if (_texturesCacheOrder.size() > MaxCacheCapacity) {
        const std::string last = _texturesCacheOrder.back();
        _texturesCacheOrder.pop_back();
        RemoveFromCache(last);
    }
    if (_texturesCache.count(key) > 0)
        RemoveFromCache(key);
    _texturesCacheOrder.push_front(key);
    // A failed load leaves the cache, so the next request tries again; only this entry's own stream
    // may remove it, not a stale one that a newer entry replaced.
    std::weak_ptr<TextureSubject> weak = stream;
    auto watcher = stream->Subscribe(nullptr, [this, key, weak](const Platform::Rx::Error&) {
        auto it = _texturesCache.find(key);
        if (it != _texturesCache.end() && it->second.Stream == weak.lock())
            RemoveFromCache(key);
    });
    _texturesCache[key] = CacheEntry { std::move(stream), std::move(watcher) };
}

void TexturesLoadService::UpdateCacheEntry(const std::string& key)
{
    // Moving the node keeps renewals of visible thumbnails free of allocation.
    auto it = std::find(_texturesCacheOrder.begin(), _texturesCacheOrder.end(), key);
    if (it != _texturesCacheOrder.end())
        _texturesCacheOrder.splice(_texturesCacheOrder.begin(), _texturesCacheOrder, it);
    else
        _texturesCacheOrder.push_front(key);
}

void TexturesLoadService::UpdatePicturePreviewCacheEntry(const Model::Picture& picture)
{
    // Visible thumbnails renew their entry every few frames: the key is built again only when the
    // picture's latest work changed.
    const auto latest = _latestUserImage ? _latestUserImage(picture) : nullptr;
    auto& memo = _previewKeys[picture.Id];
    const bool same = memo.Latest == latest.get() && (!latest || memo.ColorsFileName == latest->colorsFileName);
    if (!same || memo.Key.empty()) {
        memo.Latest = latest.get();
        memo.ColorsFileName = latest ? latest->colorsFileName : std::string();
        memo.Key = PicturePreviewKey(picture);
    }
    UpdateCacheEntry(memo.Key);
}

void TexturesLoadService::RemoveFromCache(const std::string& key)
{
    _texturesCacheOrder.remove(key);
    auto it = _texturesCache.find(key);
    if (it == _texturesCache.end()) {
        Log::Warning(Prefix + "Trying to remove texture for key \"" + key + "\" which is no longer in the cache");
        return;
    }
    // Only the cache's reference goes: a view still showing the texture keeps it alive.
    auto entry = std::move(it->second);
    _texturesCache.erase(it);
}

void TexturesLoadService::RemovePreviewTextureFromCache(const Model::Picture& picture)
{
    RemoveFromCache(PicturePreviewKey(picture));
}

void TexturesLoadService::RemovePaintingTexturesFromCache(const Model::Picture& picture)
{
    RemoveFromCache(picture.SegmentsTextureLocalPath(_folders.AssetFolder));
    RemoveFromCache(picture.OutlinesTextureLocalPath(_folders.AssetFolder));
}

void TexturesLoadService::RemoveUserTexturesFromCache(const Model::UserImage& userImage)
{
    RemoveFromCache(userImage.ColorsTexturePath(_folders.DataFolder));
    RemoveFromCache(userImage.ColorsSecondaryTexturePath(_folders.DataFolder));
    RemoveFromCache(userImage.EffectsTexturePath(_folders.DataFolder));
    RemoveFromCache(userImage.PaintMapTexturePath(_folders.DataFolder));
}

void TexturesLoadService::RemoveBrushTextureFromCache(const std::string& path)
{
    RemoveFromCache(path);
}

TextureStream TexturesLoadService::GetPicturePreview(const Model::Picture& picture)
{
    std::string url;
    const std::string key = PicturePreviewKey(picture, &url);
    return GetTexture(key, url);
}

TextureStream TexturesLoadService::GetPreviewTexture(const Model::UserImage& userImage)
{
    return GetTexture(userImage.PreviewTexturePath(_folders.DataFolder));
}

TextureStream TexturesLoadService::GetCategoryHeader(const Model::Category& category)
{
    return GetTexture(category.HeaderPath(_folders.AssetFolder));
}

std::string TexturesLoadService::PicturePreviewKey(const Model::Picture& picture, std::string* url) const
{
    if (auto latest = _latestUserImage ? _latestUserImage(picture) : nullptr)
        return latest->PreviewTexturePath(_folders.DataFolder);
    if (url)
        *url = picture.UrlOutlinesSmall;
    return picture.OutlinesSmallTextureLocalPath(_folders.AssetFolder);
}

std::optional<std::string> TexturesLoadService::PairedPictureKey(const std::string& key) const
{
    const std::string segments = _folders.AssetFolder + "/PictureImages/Segments/image_";
    const std::string outlines = _folders.AssetFolder + "/PictureImages/Outlines/image_";
    if (auto id = IdBetween(key, segments, ".png"))
        return outlines + *id + "_outlines.png";
    if (auto id = IdBetween(key, outlines, "_outlines.png"))
        return segments + *id + ".png";
    return std::nullopt;
}

Platform::Core::Expected<void> TexturesLoadService::SaveTexture(const TexturePtr& texture, const std::string& path)
{
    if (!texture) {
        Log::Error(Prefix + "Cannot save a null texture to \"" + path + "\"");
        return Platform::Core::Fail(Platform::Core::Error::Kind::Invalid, "null texture");
    }
    return WriteNow(*texture, path);
}

Platform::Core::Expected<void> TexturesLoadService::WriteNow(
    const Platform::Gfx::Texture& texture, const std::string& path)
{
    Platform::Core::Expected<void> result;
    // Queued behind pending background writes of the path, so an older write cannot land last. The
    // main thread waits meanwhile, so the job reads the texture itself.
    _strands.PostAndWait(path, [&] { result = WriteTexturePng(texture, path); });
    if (!result)
        Log::Error(Prefix + "Error saving texture to \"" + path + "\", " + result.GetError().Message);
    return result;
}

void TexturesLoadService::SaveTextureAsync(const TexturePtr& texture, const std::string& path)
{
    if (!texture) {
        Log::Error(Prefix + "Cannot save a null texture to \"" + path + "\"");
        return;
    }
    // The pixels are copied now; encoding and writing happen on the job pool, so the frame does not wait.
    PostWrite(texture->Clone(), path);
}

void TexturesLoadService::PostWrite(ConstTexturePtr texture, const std::string& path)
{
    // The job hands its texture back to the main thread, however the job ends.
    struct HandBack {
        MainThreadReleases& releases;
        ConstTexturePtr& texture;
        ~HandBack() { releases.Add(std::move(texture)); }
    };
    _strands.Post(path, [this, texture = std::move(texture), path]() mutable {
        const HandBack handBack { _releases, texture };
        if (auto written = WriteTexturePng(*texture, path); !written)
            Log::Error(Prefix + "Error saving texture to \"" + path + "\", " + written.GetError().Message);
    });
}

void TexturesLoadService::Save(const TexturePtr& texture, const std::string& path, SaveMode mode)
{
    if (mode == SaveMode::Async)
        SaveTextureAsync(texture, path);
    else
        static_cast<void>(SaveTexture(texture, path)); // a failure is logged where it happens
}

void TexturesLoadService::SavePreviewTexture(
    const TexturePtr& texture, const Model::UserImage& userImage, SaveMode mode)
{
    const std::string path = userImage.PreviewTexturePath(_folders.DataFolder);
    Save(texture, path, mode);
    RemoveFromCache(path);
}

void TexturesLoadService::SaveAllTextures(const TexturePtr& colors, const TexturePtr& secondaryColors,
    const TexturePtr& effects, const ConstTexturePtr& paintMap, const Model::UserImage& userImage, SaveMode mode)
{
    Save(colors, userImage.ColorsTexturePath(_folders.DataFolder), mode);
    Save(secondaryColors, userImage.ColorsSecondaryTexturePath(_folders.DataFolder), mode);
    Save(effects, userImage.EffectsTexturePath(_folders.DataFolder), mode);
    const std::string path = userImage.PaintMapTexturePath(_folders.DataFolder);
    if (!paintMap) {
        Log::Error(Prefix + "Cannot save a null texture to \"" + path + "\"");
        return;
    }
    // The paint map is large: the write holds it rather than a copy (its owner leaves it unchanged).
    if (mode == SaveMode::Async)
        PostWrite(paintMap, path);
    else
        static_cast<void>(WriteNow(*paintMap, path)); // a failure is logged where it happens
}

void TexturesLoadService::WaitForPendingWrites()
{
    _strands.WaitIdle();
    _releases.Collect();
}

} // namespace Game::Src::Services
