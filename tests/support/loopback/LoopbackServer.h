#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tintara::Testing {

// A static HTTP server on 127.0.0.1 with a free port, for network tests. Each path can be given a
// body and a fault. Thread-safe: the server answers on its own threads.
class LoopbackServer {
public:
    enum class Fault {
        None,
        Truncated, // declares the full Content-Length, sends half the body, then closes
        Slow, // sends the body in small pieces with pauses between them
        Hang, // sends the headers, then nothing for a few seconds, then closes
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;

    void Serve(const std::string& path, std::vector<std::uint8_t> body,
        const std::string& contentType = "application/octet-stream");
    // Answers the path with this status code (and a short text body).
    void SetStatus(const std::string& path, int status);
    void SetFault(const std::string& path, Fault fault);
    // Answers the path with a 302 to `target` (a path on this server).
    void SetRedirect(const std::string& path, const std::string& target);
    // Answers POSTs to the path with `status` and keeps their bodies.
    void AcceptPosts(const std::string& path, int status = 200);
    // The bodies of the POSTs the path received, in arrival order.
    std::vector<std::string> PostedBodies(const std::string& path) const;
    // Requests (of any method) the path has received so far.
    int RequestCount(const std::string& path) const;
    // Stops answering; later connections are refused.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// A port on 127.0.0.1 that refuses connections: bound for the object's lifetime, never listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path) const;

private:
    int _socket = -1;
    int _port = 0;
};

} // namespace Tintara::Testing
