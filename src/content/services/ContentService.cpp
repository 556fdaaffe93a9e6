/*
 * Turns a categories text and a pictures text into the published catalogue: parse, drop refused
 * ids, rewrite URLs, hold back pictures whose unlock hour lies ahead, and put a generated "new"
 * section in front. Start delays the first load by a few frames, and the first load that succeeds
 * starts a repeating check. That check loads again once the published unlock date has passed. The
 * delayed load and the checks both sit in _timers, so Stop drops either. A load that fails returns
 * before SetSections, which leaves the ContentData untouched.
 */
#include "content/services/ContentService.h"

#include "content/model/api/CatalogueDocuments.h"
#include "content/services/ImportedPicturesService.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "shell/common/Constants.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Game::Src::Services {
namespace {

namespace Log = Platform::Core::Log;
using Model::Category;
using Model::Section;
using Model::APIModel::APIPicture;

constexpr const char* Prefix = "<color=#F0E68C>Content Service</color> - ";
// The wait used when no picture is still locked. HasNextNewContent is false then, so the date made
// from it triggers no reload.
constexpr std::int64_t NoUnlockDueSeconds = 2678400; // 31 days
constexpr int FramesBeforeFirstLoad = 5;
constexpr double CheckIntervalSeconds = 1.0;

std::string Line(const std::string& text)
{
    return Prefix + text;
}

// A category id names a header file; one that could leave its folder is dropped.
bool IsSafeCategoryId(const std::string& id)
{
    // Any ".." is refused, even inside a name such as "a..b". A NUL is refused because a C-style
    // path call would end the name there.
    return id.find('/') == std::string::npos && id.find('\\') == std::string::npos && id.find("..") == std::string::npos
        && id.find('\0') == std::string::npos;
}

void RefuseUnsafeCategoryIds(Model::APIModel::APIResponseCategories& categories)
{
    for (auto& section : categories.sections)
        std::erase_if(section.categories, [](const std::string& id) {
            if (IsSafeCategoryId(id))
                return false;
            Log::Error(Line("Refused category id \"" + id + "\": a category id may not hold \"/\", \"\\\" or \"..\""));
            return true;
        });
}

// Ids from ImportedPicturesService::FirstId belong to the user's own pictures: a catalogue picture
// there would open the user's work on the wrong page.
void RefuseImportedRangeIds(std::vector<Model::APIModel::APIPicture>& pictures)
{
    // Only the lower bound is tested, so ids above ImportedPicturesService::LastId go too: 900000
    // passes, 900001 and 1000000 do not.
    std::erase_if(pictures, [](const Model::APIModel::APIPicture& picture) {
        if (picture.id < ImportedPicturesService::FirstId)
            return false;
        Log::Error(Line("Refused picture id " + std::to_string(picture.id) + ": ids from "
            + std::to_string(ImportedPicturesService::FirstId) + " are the user's own pictures"));
        return true;
    });
}

} // namespace

ContentService::ContentService(Model::ContentData& data, Brelk::Variables::Variable<int>& appInstallTimestamp,
    Platform::Rx::IFrameScheduler& frames, std::string contentUrl, UtcClock clock)
    : _data(data)
    , _appInstallTimestamp(appInstallTimestamp)
    , _frames(frames)
    , _contentUrl(std::move(contentUrl))
    , _clock(std::move(clock))
{
    // RebaseUrls appends a rest that begins with '/', so a slash left here would be doubled. An
    // address of slashes alone becomes empty and then counts as not set.
    while (!_contentUrl.empty() && _contentUrl.back() == '/')
        _contentUrl.pop_back();
}

void ContentService::RebaseUrls(std::vector<APIPicture>& pictures) const
{
    if (_contentUrl.empty() || _contentUrl == DocumentContentBase)
        return;
    auto rebase = [this](std::string& url) {
        // The min keeps substr from throwing on a URL shorter than the base; starts_with then
        // rejects that URL.
        const std::string_view rest = std::string_view(url).substr(std::min(url.size(), DocumentContentBase.size()));
        // The base must be followed by '/' or by nothing, or a longer host name that merely begins
        // with it would be rewritten too: base plus "/a.png" changes, base plus ".org/a.png" does
        // not.
        if (url.starts_with(DocumentContentBase) && (rest.empty() || rest.front() == '/'))
            url = _contentUrl + std::string(rest);
    };
    for (auto& picture : pictures) {
        rebase(picture.url);
        rebase(picture.url_outlines);
        rebase(picture.url_outlines_small);
    }
}

void ContentService::Start()
{
    _timers.Clear();
    _timers += Platform::Rx::DelayFrames(Platform::Rx::Return(Platform::Rx::Unit {}), _frames, FramesBeforeFirstLoad)
                   .Subscribe([this](const Platform::Rx::Unit&) { ReloadContentData(); });
}

void ContentService::Stop()
{
    _timers.Clear();
}

void ContentService::StartChecks()
{
    // A second call would add another interval beside the first, which is why ReloadContentData
    // guards it with _initialized.
    _timers += Platform::Rx::Interval(_frames, CheckIntervalSeconds).Subscribe([this](const std::int64_t&) {
        TryReloadContent();
    });
}

std::int32_t ContentService::SecondsSinceInstall() const
{
    // Clamped in 64 bits before the cast, so a gap too large for 32 bits stops at the maximum
    // instead of wrapping.
    const std::int64_t seconds = SecondsSinceEpoch(_clock()) - _appInstallTimestamp.CurrentValue();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<std::int32_t>::max()));
}

void ContentService::ReloadContentData()
{
    Log::Info(Line("Reloading content data..."));
    ReloadContentData(_data.DefaultCategories(), _data.DefaultPictures());
}

bool ContentService::ReloadContentData(const std::string& categoriesString, const std::string& picturesString)
{
    // This one reading serves both the filter below and GenerateNewPictures, so they agree on
    // which pictures are unlocked.
    const std::int32_t seconds = SecondsSinceInstall();
    // Rounded down: 7199 seconds is hour 1, so a picture with unlock_time 2 appears at 7200
    // seconds.
    const std::int32_t hours = seconds / 3600;
    Log::Info(Line("Json categories:\n" + categoriesString + "\npictures:\n" + picturesString));
    Log::Info(Line("Seconds since install \"" + std::to_string(seconds) + "\""));

    auto categories = Model::APIModel::ParseCategoriesDocument(categoriesString);
    if (!categories) {
        Log::Error(Line("Unable to parse the categories document: " + categories.GetError().Message));
        return false;
    }
    RefuseUnsafeCategoryIds(*categories);
    Log::Info(Line("Parsed Categories Data"));
    auto pictures = Model::APIModel::ParsePicturesDocument(picturesString);
    if (!pictures) {
        Log::Error(Line("Unable to parse the pictures document: " + pictures.GetError().Message));
        return false;
    }
    Log::Info(Line("Parsed Pictures Data"));
    RefuseImportedRangeIds(pictures->pictures);
    RebaseUrls(pictures->pictures);

    // Keeps the locked pictures as well, because GenerateNewPictures needs them to find the next
    // unlock.
    std::vector<APIPicture> allPictures = std::move(pictures->pictures);
    // A moved-from vector has no specified content, so it is emptied before it is refilled.
    pictures->pictures.clear();
    std::ranges::copy_if(allPictures, std::back_inserter(pictures->pictures),
        [hours](const APIPicture& p) { return p.unlock_time <= hours; });

    std::vector<Section> sections;
    for (const auto& section : categories->sections)
        sections.emplace_back(section, *pictures);
    Log::Info(Line("Data transformed to models, sections count: " + std::to_string(sections.size())));
    // Also protects sections.front() below, which is undefined on an empty vector.
    if (sections.empty()) {
        Log::Error(Line("The categories document has no section: the new section has no type to take"));
        return false;
    }

    NewPictures fresh = GenerateNewPictures(allPictures, seconds);
    Category newCategory(std::string(Common::Constants::NewCategoryId), fresh.Pictures);
    Section newSection;
    newSection.Type = sections.front().Type;
    newSection.Title = "new";
    newSection.Color = { 0.f, 0.807843f, 0.78125f, 1.f };
    // Copied, because newCategory itself is handed to SetSections afterwards.
    newSection.Categories = { newCategory };
    sections.insert(sections.begin(), std::move(newSection));

    _data.SetSections(std::move(sections), std::move(newCategory), fresh.NextUnlockDate, fresh.HasNextNewContent);
    // exchange returns the old value, so later loads, including those the checks trigger, do not
    // start the checks again.
    if (!std::exchange(_initialized, true))
        StartChecks();
    return true;
}

ContentService::NewPictures ContentService::GenerateNewPictures(
    std::vector<APIPicture>& allPictures, std::int32_t secondsSinceInstall) const
{
    NewPictures result;
    const std::int32_t hours = secondsSinceInstall / 3600;
    std::int64_t secondsToNextUnlock = NoUnlockDueSeconds;
    // Locked pictures now all come before unlocked ones, so the break below cannot skip a pending
    // unlock. Being stable, the sort keeps document order among equal times.
    std::ranges::stable_sort(allPictures, std::greater {}, &APIPicture::unlock_time);
    for (const auto& picture : allPictures) {
        if (static_cast<std::int64_t>(picture.unlock_time) - hours > 0) {
            result.HasNextNewContent = true;
            // Each locked picture overwrites the wait, so the last one, the soonest, wins. At
            // 23400 seconds (hour 6) with times 10, 8, 5 and 2, 10 gives 12600, then 8 gives 5400,
            // which stays; 5 and 2 join the list. The product is 64-bit because 596524 hours or
            // more overflow 32-bit seconds.
            secondsToNextUnlock = static_cast<std::int64_t>(picture.unlock_time) * 3600 - secondsSinceInstall;
            continue;
        }
        if (result.Pictures.size() == static_cast<std::size_t>(Common::Constants::NewCategoryPicturesCount))
            break;
        result.Pictures.push_back(picture);
    }
    Log::Info(Line("Next picture unlock time " + std::to_string(secondsToNextUnlock)));
    result.NextUnlockDate = _clock() + std::chrono::seconds(secondsToNextUnlock);
    return result;
}

void ContentService::TryReloadContent()
{
    if (_data.HasNextNewContent && _data.NextNewContentDate < _clock())
        ReloadContentData();
}

} // namespace Game::Src::Services
