#pragma once

#include "platform/rx/Observable.h"
#include "services/review/IReviewPrompt.h"

namespace Game::Src::Review {

// A review prompt that never asks: no banner, no "Rate now" tab.
class NoReviewPrompt final : public IReviewPrompt {
public:
    Platform::Rx::Observable<bool> ShouldShowReviewBanner() const override { return Platform::Rx::Return(false); }
    bool UserHasRatedTheApp() const override { return false; }
    void Rate() override { }
    void RateNow(std::function<void()> onAnswered) override
    {
        if (onAnswered)
            onAnswered();
    }
};

} // namespace Game::Src::Review
