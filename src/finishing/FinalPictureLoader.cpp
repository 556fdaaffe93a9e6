/*
 * Gathers the six textures of a work in a shared Run and reports the whole set or the first
 * failure that has no fallback. Load starts a run and sends one Request per slot; Request leads to
 * Place on success and to a fallback or Fail on error. Place reports once the last slot is filled.
 * Ending a run disposes its subscriptions and makes late results return early, so one run gives at
 * most one report.
 */
#include "finishing/FinalPictureLoader.h"

#include "content/textures/TextureLoadError.h"

#include <array>
#include <exception>

namespace Game::Src::ColoringBook::Filters {

using Src::Model::TextureType;
using Src::Services::TexturePtr;

// State of one Load call. The loader holds it strongly, while the request callbacks hold it
// weakly, so a dropped run can go away even if a callback is still stored somewhere.
struct FinalPictureLoader::Run {
    std::array<TexturePtr, static_cast<std::size_t>(Slot::Count)> Textures;
    std::array<Platform::Rx::Subscription, static_cast<std::size_t>(Slot::Count)> Requests;
    OnLoaded Loaded;
    OnFailed Failed;
    bool Ended = false;

    void End()
    {
        Ended = true;
        for (auto& request : Requests)
            request.Dispose();
    }
};

FinalPictureLoader::FinalPictureLoader(Dependencies dependencies)
    : _dependencies(std::move(dependencies))
{
}

// The request callbacks keep a raw pointer to this loader, so the run has to end with it.
FinalPictureLoader::~FinalPictureLoader()
{
    Cancel();
}

// Ends the run silently: neither the loaded nor the failed callback is called.
void FinalPictureLoader::Cancel()
{
    if (_run)
        _run->End();
    _run.reset();
}

void FinalPictureLoader::Load(const Src::Model::UserImage& userImage, OnLoaded onLoaded, OnFailed onFailed)
{
    Cancel();
    auto run = std::make_shared<Run>();
    run->Loaded = std::move(onLoaded);
    run->Failed = std::move(onFailed);
    // Stored before the first request, because a request may finish or fail while Load is still
    // running.
    _run = run;
    const auto picture = _dependencies.Content.GetPicture(userImage.id);
    // An id of 0 counts as not found, and so does a picture whose id differs from the one asked
    // for. The failure is reported from inside Load, before it returns.
    if (picture.Id == 0 || picture.Id != userImage.id) {
        Fail(run, "the work's picture " + std::to_string(userImage.id) + " is not in the catalogue");
        return;
    }
    const auto& data = _dependencies.DataFolder;
    const auto colors = userImage.ColorsTexturePath(data);
    auto& model = _dependencies.TexturesModel;
    // A strong pointer in the fallbacks would form a cycle: the run owns the subscriptions, whose
    // callbacks own the fallbacks, which would own the run.
    std::weak_ptr<Run> weak = run;
    Request(run, Slot::Segments, picture.SegmentsTextureLocalPath(_dependencies.AssetFolder), picture.Url, nullptr);
    Request(
        run, Slot::Outlines, picture.OutlinesTextureLocalPath(_dependencies.AssetFolder), picture.UrlOutlines, nullptr);
    Request(run, Slot::Colors, colors, {}, nullptr);
    // The second request for this slot has no fallback, so if the colours cannot be loaded either,
    // the run fails.
    Request(run, Slot::ColorsSecondary, userImage.ColorsSecondaryTexturePath(data), {}, [this, weak, colors] {
        if (auto alive = weak.lock())
            Request(alive, Slot::ColorsSecondary, colors, {}, nullptr);
    });
    Request(run, Slot::PaintMap, userImage.PaintMapTexturePath(data), {}, [this, weak, &model] {
        if (auto alive = weak.lock())
            Place(alive, Slot::PaintMap, model.EmptyTextureWhite());
    });
    Request(run, Slot::Effects, userImage.EffectsTexturePath(data), {}, [this, weak, &model] {
        if (auto alive = weak.lock())
            Place(alive, Slot::Effects, model.GetDefaultTexture(TextureType::Effects));
    });
}

void FinalPictureLoader::Request(const std::shared_ptr<Run>& run, Slot slot, const std::string& path,
    const std::string& url, std::function<void()> fallback)
{
    // An earlier request in the same Load may already have ended the run; the remaining ones then
    // stop here.
    if (run->Ended)
        return;
    std::weak_ptr<Run> weak = run;
    auto stream = _dependencies.TexturesLoadService.GetTexture(path, url);
    auto fail = [weak, path, fallback](const std::string& reason) {
        auto alive = weak.lock();
        if (!alive || alive->Ended)
            return;
        if (fallback)
            fallback();
        else
            Fail(alive, path + ": " + reason);
    };
    // An empty stream takes the same path as a load error, so a refused optional texture still
    // gets its fallback.
    if (stream.IsEmpty()) {
        fail("refused");
        return;
    }
    // The slot's subscription is stored before a replayed texture can end the run.
    auto& request = run->Requests[static_cast<std::size_t>(slot)];
    // The slot may still hold the subscription of a failed first attempt, as when the colours
    // stand in for the second colours.
    request.Dispose();
    request = stream.Subscribe(
        [this, weak, slot](const TexturePtr& texture) {
            if (auto alive = weak.lock())
                Place(alive, slot, texture);
        },
        [fail](const Platform::Rx::Error& error) { fail(Services::TextureLoadErrorOf(error).Message); });
}

void FinalPictureLoader::Place(const std::shared_ptr<Run>& run, Slot slot, const TexturePtr& texture)
{
    if (run->Ended)
        return;
    run->Textures[static_cast<std::size_t>(slot)] = texture;
    // A null texture leaves its slot empty, so the run goes on waiting.
    for (const auto& placed : run->Textures)
        if (!placed)
            return;
    auto& t = run->Textures;
    // The indexes follow the order of Slot, which must match the field order of
    // FinalPictureSources; reordering one without the other would swap textures.
    FinalPictureSources sources { t[0], t[1], t[2], t[3], t[4], t[5] };
    // The callback is moved out and the run ended before the call, so a callback that starts a new
    // Load finds this run already finished.
    auto loaded = std::move(run->Loaded);
    run->End();
    if (loaded)
        loaded(sources);
}

void FinalPictureLoader::Fail(const std::shared_ptr<Run>& run, const std::string& reason)
{
    if (run->Ended)
        return;
    auto failed = std::move(run->Failed);
    run->End();
    if (failed)
        failed(reason);
}

} // namespace Game::Src::ColoringBook::Filters
