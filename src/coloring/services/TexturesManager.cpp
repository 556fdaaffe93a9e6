/*
 * Loads the six textures a picture needs into the textures model, and saves the work when the app
 * is paused or quits. A subscription to LoadTextures creates a run that starts six loads, each
 * filling one slot; progress is the average over the slots, and the run completes when the last
 * slot is done or fails on the first real error. The user's own files may be missing, in which
 * case defaults or derived textures take their place, while the picture's segments and outlines
 * must load. Saving stays blocked until a run has completed.
 */
#include "coloring/services/TexturesManager.h"

#include "coloring/model/SavedWork.h"
#include "content/textures/TextureLoadError.h"
#include "platform/core/Log.h"
#include "platform/gfx/Texture.h"

#include <array>
#include <optional>

namespace Game::Src::ColoringBook::Services {

namespace Log = Platform::Core::Log;
using Game::Src::Model::TextureType;
using Game::Src::Services::MakeTextureLoadError;
using Platform::Core::Error;
using Platform::Gfx::TexturePtr;
using Platform::Rx::Subscription;
using SaveMode = Game::Src::Services::ITexturesLoadService::SaveMode;

namespace {

constexpr std::size_t SlotCount = 6;
const std::string LoadPrefix = "<color=#F0E68C>Textures Load</color> - ";

// Only a file that is not there means "no saved work yet"; a file that cannot be read stops the
// opening, so the next save cannot write defaults over the user's work.
bool IsNotFound(const std::exception_ptr& error)
{
    return Game::Src::Services::TextureLoadErrorOf(error).ErrorKind == Error::Kind::NotFound;
}

void UsePointClamp(const TexturePtr& texture)
{
    // Point filtering keeps neighbouring texels from being blended, so a sample returns a value
    // that is really in the texture, and clamping stops it wrapping to the opposite edge.
    texture->SetFilter(Platform::Gfx::FilterMode::Point);
    texture->SetWrap(Platform::Gfx::WrapMode::Clamp);
}

// One texture stream watched until its texture or its error; a stream that ends with neither, or
// that the service refused, counts as a failed load.
Subscription Watch(const Game::Src::Services::TextureStream& stream, const std::string& path,
    std::function<void(const TexturePtr&)> onTexture, std::function<void(const std::exception_ptr&)> onError)
{
    // The error is reported before this function returns, so a caller may see its run fail while
    // it is still starting loads.
    if (stream.IsEmpty()) {
        onError(MakeTextureLoadError(Error::Kind::Invalid, "the load of " + path + " was refused"));
        return {};
    }
    // The three callbacks share this flag, so the first outcome wins. Without it, the normal end
    // of a stream that already gave its texture would be reported as a missing texture.
    auto delivered = std::make_shared<bool>(false);
    return stream.Subscribe(
        [delivered, onTexture, onError, path](const TexturePtr& texture) {
            if (*delivered)
                return;
            *delivered = true;
            if (texture)
                onTexture(texture);
            else
                onError(MakeTextureLoadError(Error::Kind::Invalid, "no texture at " + path));
        },
        [delivered, onError](const Platform::Rx::Error& error) {
            if (!std::exchange(*delivered, true))
                onError(error);
        },
        [delivered, onError, path] {
            if (!std::exchange(*delivered, true))
                onError(MakeTextureLoadError(Error::Kind::Invalid, "no texture at " + path));
        });
}

} // namespace

// The state of one LoadTextures subscription; the loads hold it weakly, the subscription strongly.
struct TexturesManager::LoadRun {
    Platform::Rx::Observer<float> Observer;
    // An empty entry means the slot has not reported yet, which is different from a reported zero.
    std::array<std::optional<float>, SlotCount> Progress {};
    std::array<bool, SlotCount> Done {};
    bool Ended = false;
    Platform::Rx::DisposableBag Loads;

    void Report(Slot slot, float value)
    {
        Progress[static_cast<std::size_t>(slot)] = value;
        float sum = 0;
        for (const auto& progress : Progress) {
            // Nothing is sent until the six slots have all reported, so the average never rests on
            // part of them. With four slots at 1 and two downloads at 0.5 and 0.25, the sum is
            // 4.75 and the progress about 0.79.
            if (!progress)
                return;
            sum += *progress;
        }
        Observer.Next(sum / static_cast<float>(SlotCount));
    }
    bool AllDone() const
    {
        for (bool done : Done)
            if (!done)
                return false;
        return true;
    }
};

TexturesManager::TexturesManager(Dependencies dependencies)
    : _parameters(dependencies.Parameters)
    , _texturesModel(dependencies.TexturesModel)
    , _texturesLoadService(dependencies.TexturesLoadService)
    , _isGameQuitting(dependencies.IsGameQuitting)
    , _advertising(dependencies.Advertising)
    , _assetFolder(std::move(dependencies.AssetFolder))
    , _dataFolder(std::move(dependencies.DataFolder))
    , _beforeSave(std::move(dependencies.BeforeSave))
{
    _disposables += dependencies.Lifecycle.Paused().Subscribe([this](const Platform::Rx::Unit&) {
        // A pause while an advert is playing does not save; quitting does not make this exception.
        if (!_advertising.IsPlaying())
            SaveWhenSentAway();
    });
    _disposables
        += dependencies.Lifecycle.Quitting().Subscribe([this](const Platform::Rx::Unit&) { SaveWhenSentAway(); });
}

TexturesManager::~TexturesManager()
{
    // The lifecycle subscriptions go first, so a late pause or quit cannot save from a model that
    // has been disposed.
    _disposables.Clear();
    _texturesModel.Dispose();
}

void TexturesManager::SaveWhenSentAway()
{
    // Before the work is in place there is nothing of the user's to save, only defaults.
    if (_isGameQuitting.CurrentValue() || !_texturesInPlace)
        return;
    // Runs after the guards and before both saves, so whatever the hook changes in the work is
    // included in them.
    if (_beforeSave)
        _beforeSave();
    // The preview first: a kill between the two never leaves colour behind a blank card.
    _texturesModel.UpdateImagePreview(true, SaveMode::Immediate);
    _texturesModel.SaveAllTextures(false, SaveMode::Immediate);
}

Platform::Rx::Observable<float> TexturesManager::LoadTextures()
{
    // The work starts on subscription, not when LoadTextures is called, and a new subscription
    // gets a run of its own.
    return Platform::Rx::Observable<float>([this](Platform::Rx::Observer<float> observer) {
        auto run = std::make_shared<LoadRun>();
        run->Observer = std::move(observer);
        // Blocks saving until this run completes, so a pause in the middle of loading cannot write
        // half-placed textures over the user's files.
        _texturesInPlace = false;
        _texturesModel.ChangesCount = 0;
        _texturesModel.InitPaintTextureResolutions();
        // This must come before the loads start, because UserPath dereferences the user image
        // without a check.
        if (!_parameters.UserImage) {
            run->Ended = true;
            run->Observer.Fail(MakeTextureLoadError(Error::Kind::Invalid, "no user image to open"));
            return Subscription {};
        }
        StartLoads(run);
        // This subscription is what keeps the run alive after the function returns. Ended is set
        // before the loads are cleared, so a callback that still fires during the clearing does
        // nothing.
        return Subscription([run] {
            run->Ended = true;
            run->Loads.Clear();
        });
    });
}

void TexturesManager::StartLoads(const std::shared_ptr<LoadRun>& run)
{
    // The order is not a dependency: each load fills its own slot, and the run ends with whichever
    // finishes last.
    run->Loads += LoadPaintMap(run);
    run->Loads += LoadLookup(run, Slot::Colors, TextureType::Colors);
    run->Loads += LoadSecondaryColors(run);
    run->Loads += LoadLookup(run, Slot::Effects, TextureType::Effects);
    run->Loads += LoadPictureTexture(run, Slot::Segments, TextureType::Segments);
    run->Loads += LoadPictureTexture(run, Slot::Outlines, TextureType::Outlines);
}

void TexturesManager::Finish(const std::shared_ptr<LoadRun>& run, Slot slot)
{
    run->Done[static_cast<std::size_t>(slot)] = true;
    // Loads without progress of their own report just this final 1, so they also count towards the
    // six reports the average waits for.
    run->Report(slot, 1.f);
    if (!run->AllDone())
        return;
    // Both flags are set before the observer hears of completion, so its handler already finds the
    // run closed and saving allowed.
    run->Ended = true;
    _texturesInPlace = true;
    run->Observer.Complete();
}

void TexturesManager::Fail(const std::shared_ptr<LoadRun>& run, const std::exception_ptr& error)
{
    // Several loads may fail, but the observer gets one ending. The others are not cancelled here;
    // their callbacks stop at the Ended test.
    if (run->Ended)
        return;
    run->Ended = true;
    run->Observer.Fail(error);
}

std::string TexturesManager::UserPath(TextureType type) const
{
    return _parameters.UserImage->TexturePath(type, _dataFolder).value_or(std::string {});
}

Model::TexturesModel::TextureProperty& TexturesManager::LookupProperty(TextureType type) const
{
    switch (type) {
    case TextureType::ColorsSecondary:
        return _texturesModel.TextureSecondaryColors;
    case TextureType::Effects:
        return _texturesModel.TextureEffects;
    case TextureType::Segments:
        return _texturesModel.TextureSegments;
    case TextureType::Outlines:
        return _texturesModel.TextureOutlines;
    default:
        // Covers the main colours. The paint map has no property here and is turned into paint
        // layers by its own load.
        return _texturesModel.TextureColors;
    }
}

void TexturesManager::UseDefault(TextureType type)
{
    auto texture = _texturesModel.GetDefaultTexture(type);
    // Filed under the user's own path, as a loaded file would be. A null default skips the cache
    // but is still set on the property.
    if (texture)
        _texturesLoadService.AddToCache(UserPath(type), texture);
    LookupProperty(type).ForceSetValue(texture);
}

std::function<void(const TexturePtr&)> TexturesManager::PlaceTexture(
    std::weak_ptr<LoadRun> weak, Slot slot, TextureType type)
{
    // The callback may outlive the run, so it locks the weak pointer first and leaves the model
    // untouched if the run is gone or has ended.
    return [this, weak, slot, type](const TexturePtr& texture) {
        auto run = weak.lock();
        if (!run || run->Ended)
            return;
        // Segments and outlines belong to the picture and are used as loaded. The other types are
        // the user's saved lookups, which must first pass through SavedWork; if it rejects one,
        // the opening fails with that error's kind and message.
        if (type == TextureType::Segments || type == TextureType::Outlines) {
            UsePointClamp(texture);
            LookupProperty(type).ForceSetValue(texture);
        } else {
            auto lookup = Model::SavedWork::Lookup(texture, UserPath(type));
            if (!lookup) {
                Fail(run, MakeTextureLoadError(lookup.GetError().ErrorKind, lookup.GetError().Message));
                return;
            }
            LookupProperty(type).ForceSetValue(*lookup);
        }
        Finish(run, slot);
    };
}

std::function<void(const std::exception_ptr&)> TexturesManager::DefaultWhenMissing(
    std::weak_ptr<LoadRun> weak, Slot slot, TextureType type)
{
    // Only "not found" is a new work's missing file; anything else stops the opening.
    return [this, weak, slot, type](const std::exception_ptr& error) {
        auto run = weak.lock();
        if (!run || run->Ended)
            return;
        if (!IsNotFound(error)) {
            Fail(run, error);
            return;
        }
        UseDefault(type);
        Finish(run, slot);
    };
}

Subscription TexturesManager::LoadPaintMap(const std::shared_ptr<LoadRun>& run)
{
    // The run owns its load subscriptions, so a callback holding the run strongly could form a
    // cycle that keeps both alive. The weak pointer avoids that.
    std::weak_ptr<LoadRun> weak = run;
    const std::string path = UserPath(TextureType::PaintMap);
    // Shared by both outcomes: a loaded file passes its paint map, and a missing file passes null
    // to get empty layers.
    auto paintTextures = [this, weak, path](const TexturePtr& paintMap) {
        auto run = weak.lock();
        if (!run || run->Ended)
            return;
        // A refused paint map ends the run instead of falling back to empty layers, so the saved
        // work is not replaced by a blank one.
        if (!_texturesModel.CreatePaintTextures(paintMap)) {
            Fail(run,
                MakeTextureLoadError(
                    Error::Kind::Invalid, "the paint map " + path + " is not a square multiple of 512"));
            return;
        }
        Finish(run, Slot::PaintMap);
    };
    return Watch(
        _texturesLoadService.GetTexture(path), path,
        [this, paintTextures, path](const TexturePtr& texture) {
            // The file lives on in the paint layers: neither the cache nor anyone else keeps it, and
            // the next reader of the path (the finishing screens) reads what the saves wrote since.
            _texturesLoadService.RemoveFromCache(path);
            paintTextures(Model::SavedWork::PaintMap(texture));
        },
        [weak, paintTextures](const std::exception_ptr& error) {
            auto run = weak.lock();
            if (!run || run->Ended)
                return;
            // A new work: empty layers of the device tier's side; its CPU map is made on first need.
            if (IsNotFound(error))
                paintTextures(nullptr);
            else
                Fail(run, error);
        });
}

Subscription TexturesManager::LoadLookup(const std::shared_ptr<LoadRun>& run, Slot slot, TextureType type)
{
    const std::string path = UserPath(type);
    // A saved file and a default both finish the same slot, so the run cannot tell a new work from
    // an old one.
    return Watch(_texturesLoadService.GetTexture(path), path, PlaceTexture(run, slot, type),
        DefaultWhenMissing(run, slot, type));
}

Subscription TexturesManager::LoadSecondaryColors(const std::shared_ptr<LoadRun>& run)
{
    std::weak_ptr<LoadRun> weak = run;
    const std::string path = UserPath(TextureType::ColorsSecondary);
    // A work saved before second colours existed: its colours stand in, so gradients start from
    // equal colours.
    auto fromColors = [this, weak, path] {
        // The lock needs no test, because the error handler that calls this holds the run for the
        // length of the call.
        auto run = weak.lock();
        const std::string colorsPath = UserPath(TextureType::Colors);
        // Added to the same run, so a cancel also stops this second read. If the main colours are
        // missing too, the default secondary texture is used.
        run->Loads += Watch(
            _texturesLoadService.GetTexture(colorsPath), colorsPath,
            [this, weak, path](const TexturePtr& colors) {
                auto run = weak.lock();
                if (!run || run->Ended)
                    return;
                // A separate texture is made, so later changes to the second colours do not touch
                // the main ones.
                auto copy = Model::SavedWork::SecondColorsFrom(*colors);
                _texturesLoadService.AddToCache(path, copy);
                _texturesModel.TextureSecondaryColors.ForceSetValue(copy);
                Finish(run, Slot::SecondaryColors);
            },
            DefaultWhenMissing(weak, Slot::SecondaryColors, TextureType::ColorsSecondary));
    };
    return Watch(_texturesLoadService.GetTexture(path), path,
        PlaceTexture(weak, Slot::SecondaryColors, TextureType::ColorsSecondary),
        [weak, fromColors](const std::exception_ptr& error) {
            auto run = weak.lock();
            if (!run || run->Ended)
                return;
            // Just a missing file leads to the fallback. Another error fails the run, which keeps
            // an unreadable file from being replaced by derived colours.
            if (IsNotFound(error))
                fromColors();
            else
                Fail(run, error);
        });
}

Subscription TexturesManager::LoadPictureTexture(const std::shared_ptr<LoadRun>& run, Slot slot, TextureType type)
{
    std::weak_ptr<LoadRun> weak = run;
    const auto& picture = _parameters.Picture;
    const std::string path = picture.TextureLocalPath(type, _assetFolder);
    const std::string url = picture.TextureUrl(type);
    auto progress = [weak, slot](float value) {
        // Progress can still arrive after a cancel or failure, and must not reach an observer
        // whose run has ended.
        if (auto run = weak.lock(); run && !run->Ended)
            run->Report(slot, value);
    };
    return Watch(_texturesLoadService.GetTexture(path, url, progress), path, PlaceTexture(weak, slot, type),
        [weak, path, url](const std::exception_ptr& error) {
            auto run = weak.lock();
            if (!run || run->Ended)
                return;
            // Unlike the user's files, a picture texture has no default, so even "not found" stops
            // the opening.
            Log::Error(LoadPrefix + "failed to load base texture, path: " + path + ", url: " + url);
            Fail(run, error);
        });
}

} // namespace Game::Src::ColoringBook::Services
