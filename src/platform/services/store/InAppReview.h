#pragma once

#include "platform/core/Expected.h"

#include <functional>
#include <string>

namespace Platform::Services::Store {

// The store's own review sheet. The store decides whether it shows; the app never learns the
// user's choice.
class IInAppReview {
public:
    struct ReviewInfo {
        std::string Token;
    };
    virtual ~IInAppReview() = default;
    virtual void RequestReviewFlow(std::function<void(Core::Expected<ReviewInfo>)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(Core::Expected<void>)> done) = 0;
};

// Desktops have no store sheet: every request ends with an Unsupported error.
class NoInAppReview final : public IInAppReview {
public:
    void RequestReviewFlow(std::function<void(Core::Expected<ReviewInfo>)> done) override
    {
        done(Core::Fail(Core::Error::Kind::Unsupported, "no in-app review on the desktop"));
    }
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(Core::Expected<void>)> done) override
    {
        done(Core::Fail(Core::Error::Kind::Unsupported, "no in-app review on the desktop"));
    }
};

} // namespace Platform::Services::Store
