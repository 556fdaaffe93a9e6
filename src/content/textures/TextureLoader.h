#pragma once

#include "content/textures/DataCache.h"
#include "content/textures/ITexturesLoadService.h"
#include "content/textures/PathStrands.h"
#include "content/textures/TextureJobs.h"
#include "platform/net/HttpClient.h"
#include "platform/rx/Subject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Game::Src::Services::Detail {

using TextureSubject = Platform::Rx::ReplaySubject<TexturePtr>;

// What the loaders share with the service that runs them.
struct LoaderContext {
    Platform::Net::HttpClient& Http;
    PathStrands& Strands;
    const Common::DataCache& DataCache;
    std::string AssetFolder;
};

// Checks a loaded texture against whatever else it must match when it arrives; gives the reason
// when it does not.
using ArrivalCheck = std::function<std::optional<std::string>(const TexturePtr&)>;

// One load, advanced one step per frame on the main thread. It ends its stream with the texture or
// an error. Reading and decoding run on the job pool, queued behind pending writes to the same file.
class TextureLoader {
public:
    enum class Source {
        File, // the file at the path
        CacheFile, // the download cache file of the URL; downloads again if it does not load
        Download, // the URL, kept in the download cache once it decodes
    };

    TextureLoader(LoaderContext& context, Source source, std::string path, std::string url,
        std::shared_ptr<TextureSubject> subject, ProgressObserver progress, std::optional<Size> required,
        ArrivalCheck check = {});
    ~TextureLoader();

    // Returns true once the stream has ended.
    bool Step();

private:
    enum class Phase { Start, ReadingFile, Downloading, Decoding, Done };

    void StartFileRead(const std::string& file);
    void StartDownload();
    void OnFileRead();
    void OnDownloaded();
    void OnDecoded();
    void Deliver(const TexturePtr& texture);
    void FailWith(std::exception_ptr error);
    std::string Location(const std::string& file) const;

    LoaderContext& _context;
    Source _source;
    std::string _path;
    std::string _url;
    std::shared_ptr<TextureSubject> _subject;
    ProgressObserver _progress;
    std::optional<Size> _required;
    ArrivalCheck _check;

    Phase _phase = Phase::Start;
    std::string _readingFile;
    std::shared_ptr<JobResult> _job;
    Platform::Net::HttpRequestHandle _request;
    std::shared_ptr<std::optional<Platform::Net::HttpResult>> _response;
    std::shared_ptr<float> _downloadProgress;
};

} // namespace Game::Src::Services::Detail
