#pragma once

#include "coloring/model/TexturesModel.h"
#include "content/model/ContentData.h"
#include "content/model/UserImage.h"
#include "content/textures/ITexturesLoadService.h"
#include "finishing/FinalPicture.h"
#include "platform/rx/Subscription.h"

#include <functional>
#include <memory>
#include <string>

namespace Game::Src::ColoringBook::Filters {

// Requests the six textures of a saved work at once: the catalogue picture's region map and line
// art, and the work's colours, second colours (the colours stand in when missing), paint map (the
// empty white texture) and effects (the default effects). Reports once: all six, or the error.
class FinalPictureLoader {
public:
    struct Dependencies {
        Src::Services::ITexturesLoadService& TexturesLoadService;
        Model::TexturesModel& TexturesModel;
        const Src::Model::ContentData& Content;
        std::string AssetFolder;
        std::string DataFolder;
    };
    using OnLoaded = std::function<void(const FinalPictureSources&)>;
    using OnFailed = std::function<void(const std::string& reason)>;

    explicit FinalPictureLoader(Dependencies dependencies);
    ~FinalPictureLoader();
    FinalPictureLoader(const FinalPictureLoader&) = delete;
    FinalPictureLoader& operator=(const FinalPictureLoader&) = delete;

    // A new request drops the one still running.
    void Load(const Src::Model::UserImage& userImage, OnLoaded onLoaded, OnFailed onFailed);
    void Cancel();

private:
    struct Run;
    enum class Slot { Segments, Outlines, Colors, ColorsSecondary, PaintMap, Effects, Count };
    void Request(const std::shared_ptr<Run>& run, Slot slot, const std::string& path, const std::string& url,
        std::function<void()> fallback);
    void Place(const std::shared_ptr<Run>& run, Slot slot, const Src::Services::TexturePtr& texture);
    static void Fail(const std::shared_ptr<Run>& run, const std::string& reason);

    Dependencies _dependencies;
    std::shared_ptr<Run> _run;
};

} // namespace Game::Src::ColoringBook::Filters
