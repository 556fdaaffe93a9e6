#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Game::Src::Services::Exceptions {

// The download failed at the network level (no connection, DNS, timeout, TLS): callers show a
// no-internet message instead of the generic failure.
class NoInternetConnectionException : public std::exception {
public:
    const char* what() const noexcept override { return "No internet connection"; }
};

// Any other load failure, with the request's error text.
class TextureLoadFailedException : public std::exception {
public:
    explicit TextureLoadFailedException(std::string message)
        : _message(std::move(message))
    {
    }
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

// A file load found no file at the path: for the user's own files this means "no saved work yet",
// while any other TextureLoadFailedException (a corrupt or unreadable file) must not be taken for that.
class TextureNotFoundException : public TextureLoadFailedException {
public:
    using TextureLoadFailedException::TextureLoadFailedException;
};

} // namespace Game::Src::Services::Exceptions
