#include "content/textures/TextureLoadError.h"

#include <utility>

namespace Game::Src::Services {

using Platform::Core::Error;

TextureLoadError::TextureLoadError(Error error)
    : _error(std::move(error))
{
}

std::exception_ptr MakeTextureLoadError(Error::Kind kind, std::string message)
{
    return std::make_exception_ptr(TextureLoadError(Error { kind, std::move(message) }));
}

Error TextureLoadErrorOf(const std::exception_ptr& error)
{
    // The error channel holds an exception_ptr; reading what it holds takes the one rethrow here.
    if (!error)
        return { Error::Kind::Invalid, "unknown error" };
    try {
        std::rethrow_exception(error);
    } catch (const TextureLoadError& e) {
        return e.Failure();
    } catch (const std::exception& e) {
        return { Error::Kind::Invalid, e.what() };
    } catch (...) {
        return { Error::Kind::Invalid, "unknown error" };
    }
}

} // namespace Game::Src::Services
