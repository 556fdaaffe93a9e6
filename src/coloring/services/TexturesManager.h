#pragma once

#include "coloring/model/ColoringBookParameters.h"
#include "coloring/model/TexturesModel.h"
#include "content/model/TextureType.h"
#include "content/textures/ITexturesLoadService.h"
#include "platform/core/AppLifecycle.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subscription.h"
#include "shell/services/ads/IAdvertisingService.h"
#include "variables/TypedVariables.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace Game::Src::ColoringBook::Services {

// Loads the open picture's textures and its saved work into the textures model, with defaults
// for a new picture, and saves the work when the app is sent away. Lives with the coloring scene:
// its destruction disposes the model's textures.
class TexturesManager {
public:
    struct Dependencies {
        Model::ColoringBookParameters& Parameters;
        Model::TexturesModel& TexturesModel;
        Game::Src::Services::ITexturesLoadService& TexturesLoadService;
        // Set by the quit controller; suppresses the saves below.
        Brelk::Variables::BoolVariable& IsGameQuitting;
        Game::Src::Ads::IAdvertisingService& Advertising;
        Platform::Core::AppLifecycle& Lifecycle;
        // The packaged folder (picture local paths) and the data folder (the user's files).
        std::string AssetFolder;
        std::string DataFolder;
        // Runs before a save when the app is sent away (the coloring controller's pending clearings).
        std::function<void()> BeforeSave;
    };

    explicit TexturesManager(Dependencies dependencies);
    ~TexturesManager();
    TexturesManager(const TexturesManager&) = delete;
    TexturesManager& operator=(const TexturesManager&) = delete;

    // Progress 0..1 (the mean of six loads); completes when every texture is in place, fails when
    // the picture cannot be had or a saved file of the work cannot be read. Disposing stops it.
    Platform::Rx::Observable<float> LoadTextures();
    // True once a load completed: from then on there is a work to save.
    bool TexturesInPlace() const { return _texturesInPlace; }

private:
    struct LoadRun;
    enum class Slot { PaintMap, Colors, SecondaryColors, Effects, Segments, Outlines };

    void StartLoads(const std::shared_ptr<LoadRun>& run);
    void Finish(const std::shared_ptr<LoadRun>& run, Slot slot);
    static void Fail(const std::shared_ptr<LoadRun>& run, const std::exception_ptr& error);
    Platform::Rx::Subscription LoadPaintMap(const std::shared_ptr<LoadRun>& run);
    Platform::Rx::Subscription LoadLookup(
        const std::shared_ptr<LoadRun>& run, Slot slot, Game::Src::Model::TextureType type);
    Platform::Rx::Subscription LoadSecondaryColors(const std::shared_ptr<LoadRun>& run);
    Platform::Rx::Subscription LoadPictureTexture(
        const std::shared_ptr<LoadRun>& run, Slot slot, Game::Src::Model::TextureType type);
    // What a load does with its texture, and with a missing file (the type's default).
    std::function<void(const Platform::Gfx::TexturePtr&)> PlaceTexture(
        std::weak_ptr<LoadRun> weak, Slot slot, Game::Src::Model::TextureType type);
    std::function<void(const std::exception_ptr&)> DefaultWhenMissing(
        std::weak_ptr<LoadRun> weak, Slot slot, Game::Src::Model::TextureType type);
    std::string UserPath(Game::Src::Model::TextureType type) const;
    Model::TexturesModel::TextureProperty& LookupProperty(Game::Src::Model::TextureType type) const;
    void UseDefault(Game::Src::Model::TextureType type);
    void SaveWhenSentAway();

    Model::ColoringBookParameters& _parameters;
    Model::TexturesModel& _texturesModel;
    Game::Src::Services::ITexturesLoadService& _texturesLoadService;
    Brelk::Variables::BoolVariable& _isGameQuitting;
    Game::Src::Ads::IAdvertisingService& _advertising;
    std::string _assetFolder;
    std::string _dataFolder;
    std::function<void()> _beforeSave;
    bool _texturesInPlace = false;
    Platform::Rx::DisposableBag _disposables;
};

} // namespace Game::Src::ColoringBook::Services
