/*
 * Drives one texture load as a state machine. Step starts a file read or a download, then polls a
 * shared result until the pool job or the HTTP callback has filled it. A file read ends the
 * stream, except that a cache file that fails to load leads on to the download; a downloaded body
 * is decoded on the pool before the stream ends. Jobs and callbacks capture copies and shared
 * pointers, never the loader itself, so its members need no lock.
 */
#include "content/textures/TextureLoader.h"

#include "platform/core/Log.h"

#include <filesystem>

namespace Game::Src::Services::Detail {

using Platform::Core::Error;
namespace Log = Platform::Core::Log;

namespace {
const std::string Prefix = "<color=#F0E68C>Textures Load Service</color> - ";
}

TextureLoader::TextureLoader(LoaderContext& context, Source source, std::string path, std::string url,
    std::shared_ptr<TextureSubject> subject, ProgressObserver progress, std::optional<Size> required,
    ArrivalCheck check)
    : _context(context)
    , _source(source)
    , _path(std::move(path))
    , _url(std::move(url))
    , _subject(std::move(subject))
    , _progress(std::move(progress))
    , _required(required)
    , _check(std::move(check))
{
}

// Cancels the HTTP request but not pool jobs already posted. Those finish into a JobResult they
// co-own, and they use the DataCache by pointer, so the cache must outlive them.
TextureLoader::~TextureLoader()
{
    _request.Cancel();
}

std::string TextureLoader::Location(const std::string& file) const
{
    const bool packaged = !_context.AssetFolder.empty() && file.find(_context.AssetFolder) != std::string::npos;
    return packaged ? file : "file://" + file;
}

// Handles one phase per call, so a load takes several frames even when its results are ready at
// once. Progress reads 0 during a file read, the reported fraction during a download and 1 while
// decoding. Once Done, further calls just return true.
bool TextureLoader::Step()
{
    switch (_phase) {
    case Phase::Start:
        if (_source == Source::Download)
            StartDownload();
        else
            StartFileRead(_source == Source::CacheFile ? _context.DataCache.GetCachedDataPath(_url) : _path);
        break;
    case Phase::ReadingFile:
        if (_job->Ready())
            OnFileRead();
        else if (_progress)
            _progress(0.0f);
        break;
    case Phase::Downloading:
        if (*_response)
            OnDownloaded();
        else if (_progress)
            _progress(*_downloadProgress);
        break;
    case Phase::Decoding:
        if (_job->Ready())
            OnDecoded();
        else if (_progress)
            _progress(1.0f);
        break;
    case Phase::Done:
        break;
    }
    return _phase == Phase::Done;
}

void TextureLoader::StartFileRead(const std::string& file)
{
    Log::Info(Prefix + "Loading Texture from file \"" + Location(file) + "\"");
    _readingFile = file;
    // A JobResult is written once, so each job gets a fresh one.
    _job = std::make_shared<JobResult>();
    _context.Strands.Post(file, [job = _job, file, required = _required] { job->Set(ReadTexture(file, required)); });
    _phase = Phase::ReadingFile;
}

void TextureLoader::OnFileRead()
{
    auto& result = _job->Value();
    const std::string location = Location(_readingFile);
    if (result) {
        Log::Info(Prefix + "Loaded texture from path \"" + location + "\"");
        Deliver(*result);
        return;
    }
    const Error& error = result.GetError();
    // A work's own files do not exist until its first save: missing is normal, anything else is not.
    if (error.ErrorKind == Error::Kind::NotFound)
        Log::Info(Prefix + "No file yet at \"" + location + "\"");
    else
        Log::Error(Prefix + "Error loading texture from file at path \"" + location + "\", " + error.Message);
    if (_source == Source::CacheFile) {
        // A cache file that does not load is worth nothing: fetch the URL again.
        const std::string url = _url;
        // The delete is queued on the strand of the cache file, where the new download's write
        // will be queued later. It therefore runs first and cannot remove the fresh file.
        _context.Strands.Post(_readingFile, [cache = &_context.DataCache, url] { cache->DeleteCachedData(url); });
        StartDownload();
        return;
    }
    FailWith(MakeTextureLoadError(error.ErrorKind, error.Message));
}

void TextureLoader::StartDownload()
{
    Log::Info(Prefix + "Downloading texture from url " + _url);
    // The callbacks co-own these two values, so a late call still has somewhere to write. Neither
    // value is locked: the callbacks must run on the thread that calls Step.
    _response = std::make_shared<std::optional<Platform::Net::HttpResult>>();
    _downloadProgress = std::make_shared<float>(0.0f);
    _request = _context.Http.Get(
        _url, [progress = _downloadProgress](float p) { *progress = p; },
        [response = _response](const Platform::Net::HttpResult& result) { *response = result; });
    _phase = Phase::Downloading;
}

void TextureLoader::OnDownloaded()
{
    auto& response = **_response;
    using Platform::Net::HttpErrorKind;
    // Subscribers get a fixed text and the Network kind, which callers branch on; the detailed
    // error goes to the log.
    if (response.Error == HttpErrorKind::Network) {
        Log::Error(Prefix + "Error downloading texture from url \"" + _url + "\", " + response.ErrorText);
        FailWith(MakeTextureLoadError(Error::Kind::Network, "No internet connection"));
        return;
    }
    if (response.Error != HttpErrorKind::None) {
        Log::Error(Prefix + "Error downloading texture from url \"" + _url + "\", " + response.ErrorText);
        FailWith(MakeTextureLoadError(Error::Kind::Io, response.ErrorText));
        return;
    }
    // A 404 becomes Io with "HTTP status 404", not NotFound, since NotFound is kept for a file
    // missing on disk.
    if (response.StatusCode < 200 || response.StatusCode >= 300) {
        const std::string code = std::to_string(response.StatusCode);
        Log::Error(Prefix + "Error downloading texture from url \"" + _url + "\", " + code);
        FailWith(MakeTextureLoadError(Error::Kind::Io, "HTTP status " + code));
        return;
    }
    // Decode and check first: only a body that is a usable image reaches the download cache.
    _job = std::make_shared<JobResult>();
    // Held through a shared pointer because a std::function must be copyable, and copying the job
    // should not copy the whole body. The response's own Body is moved from here.
    auto body = std::make_shared<std::vector<std::uint8_t>>(std::move(response.Body));
    const std::string cacheFile = _context.DataCache.GetCachedDataPath(_url);
    // Using the cache file's path as the strand puts this write in order with reads and deletes of
    // the same file.
    _context.Strands.Post(cacheFile,
        [job = _job, body, url = _url, name = std::filesystem::path(_path).filename().string(), required = _required,
            cache = &_context.DataCache] {
            auto texture = DecodeTexture(*body, name, required);
            if (texture) {
                // A failed write costs only the cached copy: it is logged and the texture is still
                // delivered.
                if (auto written = cache->CacheData(*body, url); !written)
                    Log::Error(
                        Prefix + "Could not keep the download of \"" + url + "\": " + written.GetError().Message);
            }
            // Set comes after the write, so by the time the loader sees the result the attempt to
            // cache the body is over.
            job->Set(std::move(texture));
        });
    _phase = Phase::Decoding;
}

void TextureLoader::OnDecoded()
{
    auto& result = _job->Value();
    if (!result) {
        Log::Error(Prefix + "Error downloading texture from url \"" + _url + "\", " + result.GetError().Message);
        // A download that is not a usable image is never "no file": it must not read as NotFound.
        const Error& failure = result.GetError();
        FailWith(MakeTextureLoadError(
            failure.ErrorKind == Error::Kind::NotFound ? Error::Kind::Invalid : failure.ErrorKind, failure.Message));
        return;
    }
    Log::Info(Prefix + "Downloaded texture from url \"" + _url + "\"");
    Deliver(*result);
}

void TextureLoader::Deliver(const TexturePtr& texture)
{
    // Runs on the main thread when the texture arrives, for file loads and downloads alike. A
    // returned reason ends the stream as Invalid, and the texture is not sent.
    if (_check) {
        if (auto problem = _check(texture)) {
            Log::Error(Prefix + "Refused texture \"" + Location(_path) + "\": " + *problem);
            FailWith(MakeTextureLoadError(Error::Kind::Invalid, *problem));
            return;
        }
    }
    // Done is set before subscribers run, so a Step made from inside one does no further work. The
    // local copy keeps the subject alive until both calls have returned.
    _phase = Phase::Done;
    auto subject = _subject;
    subject->OnNext(texture);
    subject->OnCompleted();
}

void TextureLoader::FailWith(std::exception_ptr error)
{
    // Same order as in Deliver: the phase is final before the error reaches subscribers.
    _phase = Phase::Done;
    auto subject = _subject;
    subject->OnError(error);
}

} // namespace Game::Src::Services::Detail
