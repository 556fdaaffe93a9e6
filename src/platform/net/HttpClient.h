#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Net {

// What ended a request. Network covers every failure to talk to the server at all (refused,
// DNS, timeout, no route, TLS handshake); Transfer a reply that broke off or could not be read.
enum class HttpErrorKind { None, Network, HttpStatus, BodyTooLarge, Transfer, InvalidUrl, Cancelled };

struct HttpResult {
    HttpErrorKind Error = HttpErrorKind::None;
    long StatusCode = 0;
    std::vector<std::uint8_t> Body;
    std::string ErrorText;

    bool Succeeded() const { return Error == HttpErrorKind::None; }
};

struct HttpOptions {
    std::size_t MaxBodyBytes = 64u << 20;
    long MaxRedirects = 5;
    long ConnectTimeoutMs = 15000;
    // A transfer that moves no byte for this long ends as a Network timeout.
    long StallTimeoutSeconds = 30;
};

using HttpProgress = std::function<void(float)>;
using HttpDone = std::function<void(const HttpResult&)>;

class HttpClient;

// Names one request. Cancelling ends it without calling its callbacks; it does nothing once the
// request has finished. The handle does not keep the request alive.
class HttpRequestHandle {
public:
    struct State; // the client's record of the request

    HttpRequestHandle() = default;
    void Cancel();
    bool IsActive() const;

private:
    friend class HttpClient;
    explicit HttpRequestHandle(std::weak_ptr<State> state)
        : _state(std::move(state))
    {
    }
    std::weak_ptr<State> _state;
};

// GET and POST requests over libcurl's multi interface. Nothing blocks: the main loop calls Poll
// once per frame, and the callbacks run inside Poll on the calling thread. Only http and https URLs
// are accepted, for the request and for redirects. Any answer other than 2xx is an HttpStatus error.
class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // onProgress gets 0..1 once per Poll while the request runs; onDone once at the end.
    HttpRequestHandle Get(const std::string& url, HttpProgress onProgress, HttpDone onDone);
    // Sends `body` with the given Content-Type. Redirects are not followed; the answer's body is
    // capped like a download's.
    HttpRequestHandle Post(const std::string& url, std::string body, const std::string& contentType, HttpDone onDone);
    // Advances every transfer without waiting and delivers finished ones.
    void Poll();
    std::size_t ActiveCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform::Net
