#pragma once

#include "platform/rx/Observable.h"

#include <functional>

namespace Game::Src::Review {

// What the menu needs of the store-review prompt: whether to offer a review (the banner of the
// catalogue and the "Rate now" tab) and the two ways to act on it.
class IReviewPrompt {
public:
    virtual ~IReviewPrompt() = default;

    // Whether the review banner should be shown; reports its current value to each new subscriber.
    virtual Platform::Rx::Observable<bool> ShouldShowReviewBanner() const = 0;
    virtual bool UserHasRatedTheApp() const = 0;
    // The banner's action: straight to the store page.
    virtual void Rate() = 0;
    // The "Rate now" tab's action: asks first; onAnswered runs once the question is answered.
    virtual void RateNow(std::function<void()> onAnswered) = 0;
};

} // namespace Game::Src::Review
