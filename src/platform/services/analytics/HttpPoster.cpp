/*
 * Runs each POST as a curl easy handle attached to one shared multi handle. Post builds the handle
 * and lists it, Poll moves the transfers forward, records results and then runs callbacks, while
 * Cancel and the destructor detach a transfer without calling back. The list in Impl owns a
 * request from Post until it finishes or is cancelled, and meanwhile curl reads its body and
 * headers in place.
 */
#include "platform/services/analytics/HttpPoster.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Services::Analytics {
namespace {

// Curl takes a count smaller than the data as a write error, so reporting the full size discards
// the reply without failing the transfer.
std::size_t IgnoreBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Kept behind unique_ptr so its address stays fixed when the list grows: curl holds raw pointers
// to Body and ErrorBuffer.
struct Request {
    int Id = 0;
    CURL* Easy = nullptr;
    curl_slist* Headers = nullptr;
    std::string Body;
    HttpPoster::Done Callback;
    HttpPoster::Result Outcome;
    bool Completed = false;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
};

} // namespace

struct HttpPoster::Impl {
    long timeoutMs = 0;
    CURLM* multi = nullptr;
    int nextId = 1;
    std::vector<std::unique_ptr<Request>> requests;

    // The easy handle leaves the multi handle before it is destroyed, and the headers go last
    // because the easy handle refers to them. Both pointers end up null, so a second call does
    // nothing.
    void Release(Request& request) const
    {
        if (request.Easy) {
            curl_multi_remove_handle(multi, request.Easy);
            curl_easy_cleanup(request.Easy);
            request.Easy = nullptr;
        }
        curl_slist_free_all(std::exchange(request.Headers, nullptr));
    }

    // Needs the easy handle alive, so it runs before Release. A 204 counts as delivered, a 404
    // gives "HTTP status 404", and a transport failure gives curl's detailed message or, when that
    // is empty, its generic one.
    void Finish(Request& request, CURLcode code) const
    {
        curl_easy_getinfo(request.Easy, CURLINFO_RESPONSE_CODE, &request.Outcome.StatusCode);
        const long status = request.Outcome.StatusCode;
        request.Outcome.Delivered = code == CURLE_OK && status >= 200 && status < 300;
        if (code != CURLE_OK)
            request.Outcome.ErrorText = request.ErrorBuffer[0] ? request.ErrorBuffer : curl_easy_strerror(code);
        else if (!request.Outcome.Delivered)
            request.Outcome.ErrorText = "HTTP status " + std::to_string(status);
        request.Completed = true;
    }
};

HttpPoster::HttpPoster(long timeoutMs) : _impl(std::make_unique<Impl>())
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _impl->timeoutMs = timeoutMs;
    _impl->multi = curl_multi_init();
}

HttpPoster::~HttpPoster()
{
    for (auto& request : _impl->requests)
        _impl->Release(*request);
    curl_multi_cleanup(_impl->multi);
}

int HttpPoster::Post(const std::string& url, std::string body, const std::string& contentType, Done done)
{
    auto request = std::make_unique<Request>();
    request->Id = _impl->nextId++;
    request->Body = std::move(body);
    request->Callback = std::move(done);
    request->Headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    CURL* easy = request->Easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // Curl does not copy this data, so the pointer is taken only after the body has moved into the
    // request. The explicit size below lets the body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->Body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->Body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->Headers);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, _impl->timeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, IgnoreBody);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->ErrorBuffer);
    curl_multi_add_handle(_impl->multi, easy);
    const int id = request->Id;
    _impl->requests.push_back(std::move(request));
    return id;
}

void HttpPoster::Cancel(int id)
{
    // An id that is no longer listed matches nothing and changes nothing.
    std::erase_if(_impl->requests, [&](const std::unique_ptr<Request>& request) {
        if (request->Id != id)
            return false;
        _impl->Release(*request);
        return true;
    });
}

void HttpPoster::Poll()
{
    int running = 0;
    curl_multi_perform(_impl->multi, &running);
    int left = 0;
    // The message is valid only until its handle is removed, so Finish copies the result here and
    // Release waits for the loop below.
    while (CURLMsg* message = curl_multi_info_read(_impl->multi, &left))
        if (message->msg == CURLMSG_DONE)
            for (auto& request : _impl->requests)
                if (request->Easy == message->easy_handle)
                    _impl->Finish(*request, message->data.result);
    // Callbacks may post or cancel: take the finished requests out first.
    std::vector<std::unique_ptr<Request>> finished;
    for (auto& request : _impl->requests)
        if (request->Completed) {
            _impl->Release(*request);
            finished.push_back(std::move(request));
        }
    // Moving a request out left a null pointer in its place; dropping those keeps the running
    // requests in order.
    std::erase(_impl->requests, nullptr);
    for (auto& request : finished)
        if (request->Callback)
            request->Callback(request->Outcome);
}

bool HttpPoster::Idle() const { return _impl->requests.empty(); }

} // namespace Platform::Services::Analytics
