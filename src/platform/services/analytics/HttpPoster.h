#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Platform::Services::Analytics {

// POST requests for the analytics collector over libcurl's multi interface (the shared HTTP
// client only downloads). Nothing blocks: the frame loop calls Poll, and `done` runs inside
// Poll. Only http and https URLs; no redirects.
class HttpPoster {
public:
    struct Result {
        bool Delivered = false; // a 2xx answer
        long StatusCode = 0;
        std::string ErrorText;
    };
    using Done = std::function<void(const Result&)>;

    explicit HttpPoster(long timeoutMs = 15000);
    ~HttpPoster();
    HttpPoster(const HttpPoster&) = delete;
    HttpPoster& operator=(const HttpPoster&) = delete;

    // Returns a request id for Cancel.
    int Post(const std::string& url, std::string body, const std::string& contentType, Done done);
    // Ends the request without calling its callback.
    void Cancel(int id);
    void Poll();
    bool Idle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform::Services::Analytics
