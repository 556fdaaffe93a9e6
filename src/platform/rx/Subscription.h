#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Platform::Rx {

// Move-only handle that ends a subscription when disposed or destroyed.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose)
        : _dispose(std::move(dispose))
    {
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _dispose(std::exchange(other._dispose, nullptr))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Dispose();
            _dispose = std::exchange(other._dispose, nullptr);
        }
        return *this;
    }
    ~Subscription() { Dispose(); }

    void Dispose()
    {
        if (auto dispose = std::exchange(_dispose, nullptr))
            dispose();
    }
    bool IsActive() const { return static_cast<bool>(_dispose); }

private:
    std::function<void()> _dispose;
};

// Holds the subscriptions of one owner; clearing or destroying it ends them all.
class DisposableBag {
public:
    DisposableBag() = default;
    DisposableBag(const DisposableBag&) = delete;
    DisposableBag& operator=(const DisposableBag&) = delete;
    ~DisposableBag() { Clear(); }

    void Add(Subscription subscription) { _items.push_back(std::move(subscription)); }
    DisposableBag& operator+=(Subscription subscription)
    {
        Add(std::move(subscription));
        return *this;
    }
    // Disposes in reverse order of addition, so later subscriptions that depend on earlier ones go first.
    void Clear()
    {
        auto items = std::move(_items);
        _items.clear();
        while (!items.empty()) {
            items.back().Dispose();
            items.pop_back();
        }
    }
    bool Empty() const { return _items.empty(); }

private:
    std::vector<Subscription> _items;
};

} // namespace Platform::Rx
