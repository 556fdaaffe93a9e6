/*
 * Follows the menu-return counter and two threshold texts, and leads a review request to a dialog,
 * the store page or the in-app flow. Init subscribes to the thresholds before the counter, so the
 * sets can be filled before a return is judged. The rated flag ties the parts together: Rate sets
 * it, the banner follows it and OnReturnedToMenu stops at it. The in-app flow leaves it unchanged.
 */
#include "services/review/MyReviewManager.h"

#include "platform/core/Log.h"
#include "platform/rx/Operators.h"

#include <charconv>

namespace Game::Src::Review {

namespace {

namespace Log = Platform::Core::Log;
constexpr const char* Prefix = "<color=#FFA500>Review</color> - ";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // A character other than a blank exists by now, so the second search succeeds: in "  5 " both
    // positions are 2 and the length is 1.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::set<int> ParseThresholds(std::string_view text)
{
    std::set<int> values;
    // Checked first so that a blank text is not logged as a bad piece.
    if (Trim(text).empty())
        return values;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further dot, find gives npos and the minimum is the text's size; start then
        // moves past it and ends the loop.
        const auto end = std::min(text.find('.', start), text.size());
        const auto piece = Trim(text.substr(start, end - start));
        int value = 0;
        const auto [last, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // Digits must fill the trimmed piece: "3. 10 .x.3" gives 3 and 10, logs "x", and the set
        // absorbs the second 3.
        if (piece.empty() || error != std::errc() || last != piece.data() + piece.size())
            Log::Error("Unable to parse \"" + std::string(text.substr(start, end - start)) + "\" as integer");
        else
            values.insert(value);
        start = end + 1;
    }
    return values;
}

bool ShouldOfferReview(bool rated, int userImages, int picturesToShowBanner)
{
    return !rated && userImages >= picturesToShowBanner;
}

std::string StorePageUrl(std::string_view storeUrl, std::string_view applicationId)
{
    // Removes trailing slashes, as the path added below brings its own.
    while (!storeUrl.empty() && storeUrl.back() == '/')
        storeUrl.remove_suffix(1);
    return std::string(storeUrl) + "/store/apps/details?id=" + std::string(applicationId);
}

MyReviewManager::MyReviewManager(Dependencies dependencies)
    : _dependencies(std::move(dependencies))
{
}

void MyReviewManager::Init(IReviewDialogs& dialogs)
{
    _dialogs = &dialogs;
    // Each new text replaces the whole set, so thresholds can change while the app runs.
    _subscriptions += _dependencies.PicturesToShowReviewModal.Subscribe(
        [this](const std::string& text) { _modalSet = ParseThresholds(text); });
    _subscriptions += _dependencies.PicturesToShowNativeReviewModal.Subscribe(
        [this](const std::string& text) { _nativeSet = ParseThresholds(text); });
    // Skip drops the first report, the stored count. Without it, starting at a stored 3 with 3 as
    // a threshold would prompt though nobody had returned to the menu.
    _subscriptions
        += Platform::Rx::Skip(_dependencies.ReturnedToMenuCount.AsObservable(), 1).Subscribe([this](const int& count) {
               OnReturnedToMenu(count);
           });
}

void MyReviewManager::OnReturnedToMenu(int count)
{
    // The match is exact: with thresholds 3 and 10, a count of 4 asks nothing.
    if (!_modalSet.contains(count) || UserHasRatedTheApp() || _dependencies.UserImagesCountValue() < 1)
        return;
    Log::Info(std::string(Prefix) + "returned to the menu " + std::to_string(count) + " times: asking for a review");
    // The native set only picks the sheet; a count found in it but not in the modal set has
    // already been turned away.
    ShowReviewModal(_nativeSet.contains(count) ? Sheet::Native : Sheet::Custom);
}

Platform::Rx::Observable<bool> MyReviewManager::ShouldShowReviewBanner() const
{
    // Built on the first call and then shared, so later callers get the same subject and no second
    // source is set up.
    if (!_banner) {
        _banner = std::make_unique<Platform::Rx::ReplaySubject<bool>>();
        // The threshold is read when the flag or the count changes, not followed on its own.
        auto& threshold = _dependencies.PicturesToShowReviewBanner;
        // CombineLatest gives nothing until both the flag and the count have reported once.
        _bannerSource = Platform::Rx::CombineLatest(_dependencies.UserHasRatedTheApp.AsObservable(),
            _dependencies.UserImagesCount, [&threshold](const bool& rated, const int& count) {
                return ShouldOfferReview(rated, count, threshold.CurrentValue());
            }).Subscribe([banner = _banner.get()](const bool& show) { banner->OnNext(show); });
    }
    return _banner->AsObservable();
}

void MyReviewManager::ShowReviewModal(Sheet sheet)
{
    if (sheet == Sheet::Native)
        RateNative();
    else
        ShowCustomReviewModal();
}

void MyReviewManager::ShowCustomReviewModal(std::function<void()> onAnswered)
{
    const bool asked = _dialogs && _dialogs->AskForReview([this, onAnswered](bool rate) {
        // Rating comes before onAnswered, so the caller's code already sees the updated flag.
        if (rate)
            Rate();
        if (onAnswered)
            onAnswered();
    });
    // A refused question never runs its callback, so onAnswered is called here and a waiting
    // caller can go on.
    if (!asked) {
        Log::Info(std::string(Prefix) + "no menu to ask on, the review question is skipped");
        if (onAnswered)
            onAnswered();
    }
}

void MyReviewManager::RateNow(std::function<void()> onAnswered)
{
    ShowCustomReviewModal(std::move(onAnswered));
}

void MyReviewManager::Rate()
{
    if (!_dependencies.Browser.Open(_dependencies.StorePageUrl)) {
        // Not rated: the banner and the settings row stay so the user can try again.
        Log::Warning(std::string(Prefix) + "the store page did not open; the app stays unrated");
        if (_dialogs)
            _dialogs->ReportStoreUnavailable();
        return;
    }
    if (_dialogs)
        _dialogs->ThankForReview();
    // Set after the thanks are requested; from here on ShouldOfferReview gives false and the
    // banner goes.
    _dependencies.UserHasRatedTheApp.SetCurrentValue(true);
}

void MyReviewManager::RateNative()
{
    auto& review = _dependencies.InAppReview;
    // The flow may answer after the manager is gone, when this pointer has expired. The callbacks
    // capture the review service by reference and not the manager, so that service must outlive a
    // pending request.
    std::weak_ptr<bool> alive = _alive;
    review.RequestReviewFlow(
        [&review, alive](Platform::Core::Expected<Platform::Services::Store::IInAppReview::ReviewInfo> info) {
            if (alive.expired())
                return;
            if (!info) {
                Log::Info(std::string(Prefix) + "no in-app review: " + info.GetError().Message);
                return;
            }
            // A successful launch does not mark the app as rated, so a later threshold can ask
            // again.
            review.LaunchReviewFlow(*info, [](Platform::Core::Expected<void> launched) {
                if (!launched)
                    Log::Info(std::string(Prefix) + "the in-app review did not launch: " + launched.GetError().Message);
            });
        });
}

} // namespace Game::Src::Review
