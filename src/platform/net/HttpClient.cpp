/*
 * Runs HTTP requests on libcurl's multi interface without blocking, driven by repeated calls to
 * Poll. Get and Post fill a shared state, which is configured, handed to curl and kept in the
 * client's list; callers hold only a weak handle to it. Poll advances the transfers, turns
 * finished ones into results, releases them together with cancelled ones, and then calls the
 * progress and completion callbacks. Bad URLs and cancellations are only marked at first and take
 * effect in the next Poll.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <mutex>
#include <optional>
#include <utility>

namespace Platform::Net {

// Curl keeps raw pointers into this object (the body, the headers, the error buffer and the object
// itself), so it must stay at one address and alive until Release has run.
struct HttpRequestHandle::State {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::optional<std::string> postBody; // set for a POST; curl reads it in place
    HttpProgress onProgress;
    HttpDone onDone;
    HttpResult result;
    std::size_t maxBody = 0;
    bool bodyTooLarge = false;
    float progress = 0.0f;
    bool completed = false; // the outcome is known, not yet delivered
    bool finished = false; // delivered or cancelled
    bool cancelled = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// Curl's global setup must come before its other calls and happen once per process, however many
// clients are created.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(const std::string& url)
{
    std::string scheme = url.substr(0, url.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return url.find("://") != std::string::npos && (scheme == "http" || scheme == "https")
        && url.size() > scheme.size() + 3;
}

// Network gathers failures to reach or talk to the server, timeouts and TLS included. Codes
// without a case, such as too many redirects, become Transfer.
HttpErrorKind Classify(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpErrorKind::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_INTERFACE_FAILED:
        return HttpErrorKind::Network;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpErrorKind::BodyTooLarge;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpErrorKind::InvalidUrl;
    default:
        return HttpErrorKind::Transfer;
    }
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* state = static_cast<HttpRequestHandle::State*>(user);
    const std::size_t bytes = size * count;
    // Tested before appending, so the body never exceeds the limit: with a limit of 100 and 90
    // bytes stored, 10 more fit and 11 abort. Curl reports the abort as a plain write error, so
    // the flag is what lets Finish name the real cause.
    if (state->result.Body.size() + bytes > state->maxBody) {
        state->bodyTooLarge = true;
        return 0; // aborts the transfer
    }
    state->result.Body.insert(state->result.Body.end(), data, data + bytes);
    return bytes;
}

int OnTransferInfo(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* state = static_cast<HttpRequestHandle::State*>(user);
    // The total is 0 until the server has announced a length, and progress then keeps its last
    // value. With 50 of 200 bytes in, it is 0.25.
    if (total > 0)
        state->progress = std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f);
    // Any other value would make curl abort the transfer.
    return 0;
}

} // namespace

// Only sets a mark; the next Poll frees the transfer and skips onDone. Once a request is finished,
// or its state is gone, this does nothing.
void HttpRequestHandle::Cancel()
{
    if (auto state = _state.lock(); state && !state->finished)
        state->cancelled = true;
}

bool HttpRequestHandle::IsActive() const
{
    auto state = _state.lock();
    return state && !state->finished && !state->cancelled;
}

struct HttpClient::Impl {
    HttpOptions options;
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpRequestHandle::State>> requests;

    void Configure(HttpRequestHandle::State& state) const
    {
        CURL* easy = state.easy;
        curl_easy_setopt(easy, CURLOPT_URL, state.url.c_str());
        // Limits curl to these schemes, and the next line does the same for redirect targets,
        // which IsHttpUrl never sees.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        if (state.postBody) {
            // A POST is not redirected: curl would resend it as a GET, and the 3xx is reported instead.
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Curl doesn't copy the body, so postBody must stay unchanged during the transfer. The
            // explicit size below lets it contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state.postBody->data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.postBody->size()));
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, state.headers);
        } else {
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.MaxRedirects);
        }
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.ConnectTimeoutMs);
        // Together these two end a transfer that stays below 1 byte a second for
        // StallTimeoutSeconds. A slow but moving download has no overall time limit.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options.StallTimeoutSeconds);
        // Refuses a body whose announced length is already too large; OnBody enforces the limit on
        // what actually arrives.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.MaxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
        // Curl has progress reporting off by default and would not call OnTransferInfo without
        // this.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    }

    void Finish(HttpRequestHandle::State& state, CURLcode code) const
    {
        auto& result = state.result;
        curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &result.StatusCode);
        // The flag takes precedence, as the code alone would be classed as Transfer.
        result.Error = state.bodyTooLarge ? HttpErrorKind::BodyTooLarge : Classify(code);
        if (result.Error != HttpErrorKind::None) {
            result.ErrorText = state.bodyTooLarge ? "body exceeds " + std::to_string(options.MaxBodyBytes) + " bytes"
                : state.errorBuffer[0]            ? std::string(state.errorBuffer)
                                                  : std::string(curl_easy_strerror(code));
        } else if (result.StatusCode < 200 || result.StatusCode >= 300) {
            // A 3xx that was not followed is not the answer asked for either.
            result.Error = HttpErrorKind::HttpStatus;
            result.ErrorText = "HTTP/1.1 " + std::to_string(result.StatusCode);
        }
        // Callers see a body only on success, not an error page or a partial download.
        if (result.Error != HttpErrorKind::None)
            result.Body.clear();
        state.completed = true;
    }

    // The easy handle has to leave the multi handle before it is cleaned up, and the headers are
    // freed only after curl has stopped using them. Clearing both pointers makes a second call do
    // nothing, and a request with a refused URL has no easy handle to release.
    void Release(HttpRequestHandle::State& state) const
    {
        if (state.easy) {
            curl_multi_remove_handle(multi, state.easy);
            curl_easy_cleanup(state.easy);
            state.easy = nullptr;
        }
        curl_slist_free_all(std::exchange(state.headers, nullptr));
    }

    HttpRequestHandle Start(std::shared_ptr<HttpRequestHandle::State> state)
    {
        state->maxBody = options.MaxBodyBytes;
        if (!IsHttpUrl(state->url)) {
            // Reported on the next Poll, like every other outcome.
            state->result.Error = HttpErrorKind::InvalidUrl;
            state->result.ErrorText = "only http and https URLs are fetched: \"" + state->url + "\"";
            state->completed = true;
        } else {
            state->easy = curl_easy_init();
            Configure(*state);
            curl_multi_add_handle(multi, state->easy);
        }
        requests.push_back(state);
        return HttpRequestHandle(state);
    }
};

HttpClient::HttpClient(HttpOptions options)
    : _impl(std::make_unique<Impl>())
{
    InitCurlOnce();
    _impl->options = options;
    _impl->multi = curl_multi_init();
}

// Requests still running are dropped without calling onDone. Their states go with the list, so
// handles kept by callers turn inactive.
HttpClient::~HttpClient()
{
    for (auto& state : _impl->requests)
        _impl->Release(*state);
    curl_multi_cleanup(_impl->multi);
}

HttpRequestHandle HttpClient::Get(const std::string& url, HttpProgress onProgress, HttpDone onDone)
{
    auto state = std::make_shared<HttpRequestHandle::State>();
    state->url = url;
    state->onProgress = std::move(onProgress);
    state->onDone = std::move(onDone);
    return _impl->Start(std::move(state));
}

HttpRequestHandle HttpClient::Post(
    const std::string& url, std::string body, const std::string& contentType, HttpDone onDone)
{
    auto state = std::make_shared<HttpRequestHandle::State>();
    state->url = url;
    state->postBody = std::move(body);
    state->headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    state->onDone = std::move(onDone);
    return _impl->Start(std::move(state));
}

void HttpClient::Poll()
{
    int running = 0;
    // Does whatever can be done without waiting and returns, so transfers advance only as often as
    // Poll is called.
    curl_multi_perform(_impl->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_impl->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Finds the request that owns the handle. The handle isn't released here, because curl's
        // message stays valid only until its handle is removed.
        for (auto& state : _impl->requests)
            if (state->easy == message->easy_handle && !state->completed)
                _impl->Finish(*state, message->data.result);
    }
    // Callbacks may start or cancel requests: take this frame's list out first.
    auto current = std::move(_impl->requests);
    _impl->requests.clear();
    std::vector<std::shared_ptr<HttpRequestHandle::State>> done;
    for (auto& state : current) {
        // Cancellation wins over completion: a request that finished in the same Poll still gets
        // no onDone.
        if (state->cancelled || state->completed) {
            _impl->Release(*state);
            if (!state->cancelled)
                done.push_back(state);
            // Set before the callbacks below run, so inside onDone the handle is already inactive,
            // and cancelling another request in the done list comes too late to stop its callback.
            state->finished = true;
        } else {
            _impl->requests.push_back(state);
        }
    }
    for (auto& state : _impl->requests)
        if (state->onProgress)
            state->onProgress(state->progress);
    for (auto& state : done)
        if (state->onDone)
            state->onDone(state->result);
}

// Cancelled requests and refused URLs still count until the next Poll removes them.
std::size_t HttpClient::ActiveCount() const
{
    return _impl->requests.size();
}

} // namespace Platform::Net
