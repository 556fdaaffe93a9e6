/*
 * Runs an HTTP server for tests on its own thread, and holds a port where nothing listens. The
 * test fills maps of routes and POST statuses; the server's threads look GET and POST requests up
 * in them under one mutex, count them and record accepted bodies. For a GET, a redirect wins over
 * a status other than 200, and a fault is applied only when neither is set. The constructor
 * returns once the server is running, and stopping joins its thread before the shared state is
 * freed.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Tintara::Testing {

namespace {

// A path set up by one setter alone gets these defaults for the rest.
struct Route {
    std::vector<std::uint8_t> body;
    std::string contentType = "application/octet-stream";
    int status = 200;
    LoopbackServer::Fault fault = LoopbackServer::Fault::None;
    std::string redirect;
};

// A body of 100 KiB goes out in at least 200 pieces, so its pauses add up to a second or more.
constexpr std::size_t SlowPieceBytes = 512;
constexpr auto SlowPause = std::chrono::milliseconds(5);
constexpr auto HangTime = std::chrono::seconds(4);

} // namespace

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping { false };
    // Guards the four maps below. The port needs no lock, being set before the server's thread
    // starts.
    mutable std::mutex mutex;
    std::map<std::string, Route> routes;
    std::map<std::string, int> counts;
    std::map<std::string, int> postStatus;
    std::map<std::string, std::vector<std::string>> posted;

    // A POST is counted even when it gets a 404, but its body is kept only for a path with a
    // status set.
    void AnswerPost(const httplib::Request& request, httplib::Response& response)
    {
        std::lock_guard lock(mutex);
        ++counts[request.path];
        auto it = postStatus.find(request.path);
        if (it == postStatus.end()) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        posted[request.path].push_back(request.body);
        response.status = it->second;
        response.set_content("ok", "text/plain");
    }

    void Answer(const httplib::Request& request, httplib::Response& response)
    {
        // A copy, so the lock is free while the body goes out and a later setter does not change
        // an answer under way.
        Route route;
        {
            std::lock_guard lock(mutex);
            ++counts[request.path];
            auto it = routes.find(request.path);
            if (it == routes.end()) {
                response.status = 404;
                response.set_content("not found", "text/plain");
                return;
            }
            route = it->second;
        }
        if (!route.redirect.empty()) {
            response.set_redirect("http://127.0.0.1:" + std::to_string(port) + route.redirect);
            return;
        }
        response.status = route.status;
        if (route.status != 200) {
            response.set_content("error " + std::to_string(route.status), "text/plain");
            return;
        }
        SendBody(route, response);
    }

    void SendBody(const Route& route, httplib::Response& response)
    {
        if (route.fault == Fault::Hang) {
            response.set_content_provider(
                route.body.size(), route.contentType, [this](std::size_t, std::size_t, httplib::DataSink&) {
                    // Looks for a stop every 10 ms, so joining the server's thread need not sit
                    // out the whole hang time.
                    const auto end = std::chrono::steady_clock::now() + HangTime;
                    while (!stopping && std::chrono::steady_clock::now() < end)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    return false;
                });
            return;
        }
        // The provider runs after this function has returned and the caller's route is gone, so it
        // shares ownership of its own copy.
        auto body = std::make_shared<std::vector<std::uint8_t>>(route.body);
        const Fault fault = route.fault;
        // For a truncated body of 1000 bytes, 1000 are declared and 500 sent; the call at offset
        // 500 then returns false.
        const std::size_t sent = fault == Fault::Truncated ? body->size() / 2 : body->size();
        response.set_content_provider(body->size(), route.contentType,
            [body, fault, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset >= sent)
                    return false; // closes the connection short of the declared length
                std::size_t piece = std::min(length, sent - offset);
                if (fault == Fault::Slow) {
                    piece = std::min(piece, SlowPieceBytes);
                    std::this_thread::sleep_for(SlowPause);
                }
                sink.write(reinterpret_cast<const char*>(body->data() + offset), piece);
                return true;
            });
    }
};

LoopbackServer::LoopbackServer()
    : _impl(std::make_unique<Impl>())
{
    // The handlers keep a bare pointer to Impl, which stays valid because the destructor stops the
    // server first.
    _impl->server.Get(".*", [impl = _impl.get()](const httplib::Request& request, httplib::Response& response) {
        impl->Answer(request, response);
    });
    _impl->server.Post(".*", [impl = _impl.get()](const httplib::Request& request, httplib::Response& response) {
        impl->AnswerPost(request, response);
    });
    // One request per connection, so Stop never waits for an idle keep-alive connection.
    _impl->server.set_keep_alive_max_count(1);
    // Binding before the thread starts makes the port known to the redirects it will answer.
    _impl->port = _impl->server.bind_to_any_port("127.0.0.1");
    _impl->thread = std::thread([impl = _impl.get()] { impl->server.listen_after_bind(); });
    while (!_impl->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer()
{
    Stop();
}

void LoopbackServer::Stop()
{
    // Set first, so a hanging answer ends and the join can finish. The joinable check lets the
    // destructor come here again after an explicit stop.
    _impl->stopping = true;
    _impl->server.stop();
    if (_impl->thread.joinable())
        _impl->thread.join();
}

int LoopbackServer::Port() const
{
    return _impl->port;
}

std::string LoopbackServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(_impl->port) + path;
}

void LoopbackServer::Serve(const std::string& path, std::vector<std::uint8_t> body, const std::string& contentType)
{
    std::lock_guard lock(_impl->mutex);
    // Resets the status to 200 but keeps any fault or redirect already set for the path.
    auto& route = _impl->routes[path];
    route.body = std::move(body);
    route.contentType = contentType;
    route.status = 200;
}

void LoopbackServer::SetStatus(const std::string& path, int status)
{
    std::lock_guard lock(_impl->mutex);
    _impl->routes[path].status = status;
}

void LoopbackServer::SetFault(const std::string& path, Fault fault)
{
    std::lock_guard lock(_impl->mutex);
    _impl->routes[path].fault = fault;
}

void LoopbackServer::SetRedirect(const std::string& path, const std::string& target)
{
    std::lock_guard lock(_impl->mutex);
    // An empty target turns the redirect off again.
    _impl->routes[path].redirect = target;
}

void LoopbackServer::AcceptPosts(const std::string& path, int status)
{
    std::lock_guard lock(_impl->mutex);
    _impl->postStatus[path] = status;
}

std::vector<std::string> LoopbackServer::PostedBodies(const std::string& path) const
{
    std::lock_guard lock(_impl->mutex);
    auto it = _impl->posted.find(path);
    return it == _impl->posted.end() ? std::vector<std::string> {} : it->second;
}

int LoopbackServer::RequestCount(const std::string& path) const
{
    std::lock_guard lock(_impl->mutex);
    auto it = _impl->counts.find(path);
    return it == _impl->counts.end() ? 0 : it->second;
}

RefusingPort::RefusingPort()
{
    _socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname then reads back. The socket
    // stays open, so the port is not handed to another program while the object lives.
    address.sin_port = 0;
    if (_socket >= 0 && ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        socklen_t length = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
}

RefusingPort::~RefusingPort()
{
    if (_socket >= 0)
        ::close(_socket);
}

std::string RefusingPort::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

} // namespace Tintara::Testing
