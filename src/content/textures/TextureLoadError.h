#pragma once

#include "platform/core/Expected.h"

#include <exception>
#include <string>

namespace Game::Src::Services {

// A failed texture load as it travels a load's error channel. Its kind is what callers branch on:
// Network (no connection, DNS, timeout, TLS) shows the no-internet message; NotFound (no file at the
// path) means "no saved work yet" for the user's own files; every other kind is a failure that must
// not be taken for either (a corrupt or unreadable file, a refused download).
class TextureLoadError : public std::exception {
public:
    explicit TextureLoadError(Platform::Core::Error error);
    const Platform::Core::Error& Failure() const { return _error; }
    const char* what() const noexcept override { return _error.Message.c_str(); }

private:
    Platform::Core::Error _error;
};

std::exception_ptr MakeTextureLoadError(Platform::Core::Error::Kind kind, std::string message);
// The error a failed load carries; anything else that reached the channel reads as Invalid with
// its message.
Platform::Core::Error TextureLoadErrorOf(const std::exception_ptr& error);

} // namespace Game::Src::Services
