#pragma once

#include <string>
#include <type_traits>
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

// Value-or-error result; failures that callers handle come back as values, so none may be dropped
// unread: log it, record it, or hand it on with TINTARA_TRY.
template <class T, class E = Error> class [[nodiscard]] Expected {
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

template <class E> class [[nodiscard]] Expected<void, E> {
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

#define TINTARA_TRY_CONCAT_(a, b) a##b
#define TINTARA_TRY_NAME_(line) TINTARA_TRY_CONCAT_(tintaraTryResult_, line)

// Hands the failure of an Expected expression on to the caller (the enclosing function returns an
// Expected with the same error type); goes on when it holds a value.
#define TINTARA_TRY(expression)                                                                                        \
    do {                                                                                                               \
        auto&& tintaraTryResult_ = (expression);                                                                       \
        if (!tintaraTryResult_)                                                                                        \
            return ::Platform::Core::Unexpected<std::decay_t<decltype(tintaraTryResult_.GetError())>> {                \
                tintaraTryResult_.GetError()                                                                           \
            };                                                                                                         \
    } while (0)

// TINTARA_TRY_ASSIGN(auto text, ReadTextFile(path)); declares text as the value, or hands the failure on.
#define TINTARA_TRY_ASSIGN(declaration, expression)                                                                    \
    auto TINTARA_TRY_NAME_(__LINE__) = (expression);                                                                   \
    if (!TINTARA_TRY_NAME_(__LINE__))                                                                                  \
        return ::Platform::Core::Unexpected<std::decay_t<decltype(TINTARA_TRY_NAME_(__LINE__).GetError())>> {          \
            TINTARA_TRY_NAME_(__LINE__).GetError()                                                                     \
        };                                                                                                             \
    declaration = std::move(TINTARA_TRY_NAME_(__LINE__)).Value()
