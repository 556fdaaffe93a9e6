#pragma once

#include <string>
#include <utility>
#include <variant>

namespace Platform::Core {

// A failure a caller is expected to handle: a kind to branch on and a message to log.
struct Error {
    enum class Kind { NotFound, Io, Parse, Invalid, Network, Unsupported };
    Kind ErrorKind = Kind::Invalid;
    std::string Message;
};

template <class E> struct Unexpected {
    E Value;
};
inline Unexpected<Error> Fail(Error::Kind kind, std::string message)
{
    return { Error { kind, std::move(message) } };
}

// Value-or-error result; failures that callers handle come back as values.
template <class T, class E = Error> class Expected {
public:
    Expected(T value)
        : _data(std::in_place_index<0>, std::move(value))
    {
    }
    Expected(Unexpected<E> error)
        : _data(std::in_place_index<1>, std::move(error.Value))
    {
    }

    bool HasValue() const { return _data.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    T& Value() & { return std::get<0>(_data); }
    const T& Value() const& { return std::get<0>(_data); }
    T&& Value() && { return std::get<0>(std::move(_data)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    const E& GetError() const { return std::get<1>(_data); }

private:
    std::variant<T, E> _data;
};

template <class E> class Expected<void, E> {
public:
    Expected() = default;
    Expected(Unexpected<E> error)
        : _error(std::move(error.Value))
        , _failed(true)
    {
    }

    bool HasValue() const { return !_failed; }
    explicit operator bool() const { return HasValue(); }
    const E& GetError() const { return _error; }

private:
    E _error {};
    bool _failed = false;
};

} // namespace Platform::Core
