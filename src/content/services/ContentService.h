#pragma once

#include "content/model/ContentData.h"
#include "content/model/api/APIModel.h"
#include "content/services/UtcClock.h"
#include "platform/rx/Scheduler.h"
#include "variables/Variable.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Src::Services {

// Turns the two catalogue documents into the published catalogue and rebuilds it whenever the
// next picture is due. Pictures join a set number of hours after installation.
class ContentService {
public:
    struct NewPictures {
        std::vector<Model::APIModel::APIPicture> Pictures; // latest unlock time first, at most 12
        std::chrono::system_clock::time_point NextUnlockDate;
        bool HasNextNewContent = false;
    };

    // The content-server address the documents' URLs are written with.
    static constexpr std::string_view DocumentContentBase = "https://content.tintara.example";

    // appInstallTimestamp: first-start time in whole seconds since 1970-01-01 UTC.
    // contentUrl: the content server's address; when set, it replaces DocumentContentBase at the
    // start of every picture URL (the rest of the path stays). Empty keeps the URLs as written.
    ContentService(Model::ContentData& data, Brelk::Variables::Variable<int>& appInstallTimestamp,
        Platform::Rx::IFrameScheduler& frames, std::string contentUrl = {}, UtcClock clock = SystemUtcClock());
    ContentService(const ContentService&) = delete;
    ContentService& operator=(const ContentService&) = delete;

    // Loads five frames later, then checks once a second (frame time) for the next picture.
    void Start();
    void Stop();

    void ReloadContentData();
    // False, with the reason in the log, when a document is broken; the catalogue is then kept.
    bool ReloadContentData(const std::string& categoriesString, const std::string& picturesString);
    void TryReloadContent();
    // Sorts allPictures in place by unlock time, greatest first.
    NewPictures GenerateNewPictures(
        std::vector<Model::APIModel::APIPicture>& allPictures, std::int32_t secondsSinceInstall) const;

    bool Initialized() const { return _initialized; }
    // Never negative: a clock set behind the install time counts as the first start.
    std::int32_t SecondsSinceInstall() const;

private:
    void StartChecks();
    void RebaseUrls(std::vector<Model::APIModel::APIPicture>& pictures) const;

    Model::ContentData& _data;
    Brelk::Variables::Variable<int>& _appInstallTimestamp;
    Platform::Rx::IFrameScheduler& _frames;
    std::string _contentUrl;
    UtcClock _clock;
    bool _initialized = false;
    Platform::Rx::DisposableBag _timers;
};

} // namespace Game::Src::Services
