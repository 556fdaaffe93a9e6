#pragma once

#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"
#include "platform/services/browser/UrlOpener.h"
#include "platform/services/store/InAppReview.h"
#include "services/review/IReviewPrompt.h"
#include "variables/TypedVariables.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Game::Src::Review {

// The dialogs the review prompt opens; the menu scene provides them.
class IReviewDialogs {
public:
    virtual ~IReviewDialogs() = default;
    // Asks whether the user wants to rate; onAnswered(true) means yes. False when no menu is
    // loaded to ask on (nothing is shown and onAnswered never runs).
    virtual bool AskForReview(std::function<void(bool)> onAnswered) = 0;
    virtual void ThankForReview() = 0;
    // The store page could not be opened.
    virtual void ReportStoreUnavailable() = 0;
};

// The values of the return counter at which to prompt, written as integers joined by "."
// ("3.10.25"). Pieces that are not integers are logged and left out; an empty text is no value.
std::set<int> ParseThresholds(std::string_view text);

// The banner rule: offer a review while the app is not rated and the user has made at least
// `picturesToShowBanner` works.
bool ShouldOfferReview(bool rated, int userImages, int picturesToShowBanner);

// The app's address on the store: <storeUrl>/store/apps/details?id=<applicationId>.
std::string StorePageUrl(std::string_view storeUrl, std::string_view applicationId);

// Decides when to ask for a store review and performs the rating. It prompts when the number of
// returns from a picture to the menu reaches one of the configured values, and only users with at
// least one saved work are asked.
class MyReviewManager final : public IReviewPrompt {
public:
    struct Dependencies {
        Brelk::Variables::BoolVariable& UserHasRatedTheApp; // persisted
        Brelk::Variables::IntVariable& ReturnedToMenuCount; // persisted
        Brelk::Variables::IntVariable& PicturesToShowReviewBanner;
        Brelk::Variables::StringVariable& PicturesToShowReviewModal;
        Brelk::Variables::StringVariable& PicturesToShowNativeReviewModal;
        // The number of the user's works; reports its current value to each new subscriber.
        Platform::Rx::Observable<int> UserImagesCount;
        std::function<int()> UserImagesCountValue;
        Platform::Services::Browser::IUrlOpener& Browser;
        Platform::Services::Store::IInAppReview& InAppReview;
        std::string StorePageUrl;
    };

    explicit MyReviewManager(Dependencies dependencies);

    // Starts following the thresholds and the return counter; the counter's value now is not acted on.
    void Init(IReviewDialogs& dialogs);

    Platform::Rx::Observable<bool> ShouldShowReviewBanner() const override;
    bool UserHasRatedTheApp() const override { return _dependencies.UserHasRatedTheApp.CurrentValue(); }
    Platform::Rx::Observable<bool> UserHasRatedTheAppChanged()
    {
        return _dependencies.UserHasRatedTheApp.AsObservable();
    }
    // Opens the store page, thanks the user and remembers the rating; nothing is remembered when
    // the page did not open, so the user can be asked again.
    void Rate() override;
    void RateNow(std::function<void()> onAnswered) override;

    enum class Sheet { Custom, Native };
    void ShowReviewModal(Sheet sheet);
    void ShowCustomReviewModal(std::function<void()> onAnswered = nullptr);

    const std::set<int>& ModalThresholds() const { return _modalSet; }
    const std::set<int>& NativeThresholds() const { return _nativeSet; }

private:
    void OnReturnedToMenu(int count);
    void RateNative();

    Dependencies _dependencies;
    IReviewDialogs* _dialogs = nullptr;
    std::set<int> _modalSet, _nativeSet;
    mutable std::unique_ptr<Platform::Rx::ReplaySubject<bool>> _banner;
    mutable Platform::Rx::Subscription _bannerSource;
    Platform::Rx::DisposableBag _subscriptions;
    // Guards the asynchronous steps of the native sheet against a manager already gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Game::Src::Review
