#pragma once

#include "coloring/coloring/ColoringBook.h"
#include "coloring/model/ColoringBrush.h"
#include "coloring/model/SelectedColoringToolModel.h"
#include "content/textures/ITexturesLoadService.h"
#include "palettes/model/PaletteTexture.h"
#include "platform/rx/Subscription.h"
#include "services/analytics/AnalyticsEvent.h"

#include <map>
#include <memory>
#include <string>

namespace Game::Src::ColoringBook::Services {

// Loads the chosen pattern into the one brush reserved for pattern painting, sets its colour and
// repetition, and drops pattern textures from the texture cache once nothing can paint with them
// again: not the brush's current pattern, and none that an undo or redo entry still replays.
// Until a newly chosen pattern has arrived the brush holds none, so a stroke then paints nothing.
class TextureBrushService {
public:
    struct Dependencies {
        Coloring::ColoringBook& ColoringBook;
        Model::SelectedColoringToolModel& Model;
        // The pattern brush; may be null when the designer brushes have none (logged, patterns off).
        Model::ColoringBrushPtr TextureBrush;
        Game::Src::Services::ITexturesLoadService& TexturesLoadService;
        Analytics::AnalyticsEvent& TextureBrushTextureSelected;
    };

    // The brush spans this many pixels of the pattern's width (BrushSize = 18 / width).
    static constexpr float PatternBrushPixels = 18.f;

    explicit TextureBrushService(Dependencies dependencies);
    // The scene's end: every pattern it loaded leaves the cache and the brush lets go of its texture.
    ~TextureBrushService();
    TextureBrushService(const TextureBrushService&) = delete;
    TextureBrushService& operator=(const TextureBrushService&) = delete;

    // Patterns loaded by this scene and still cached, by texture.
    const std::map<const Platform::Gfx::Texture*, std::string>& LoadedPatterns() const { return _textureToPathMap; }

private:
    void OnSelectionChanged();
    void OnPatternLoaded(const Palettes::PaletteTexture& pattern, const Platform::Gfx::TexturePtr& texture);
    void OnUndoChangeAppliedToBase(const Coloring::ColoringUndoStepPair& pair);
    bool StillNeeded(const Platform::Gfx::TexturePtr& texture) const;
    void Release(const Platform::Gfx::TexturePtr& texture);

    Coloring::ColoringBook& _coloringBook;
    Model::SelectedColoringToolModel& _model;
    Model::ColoringBrushPtr _textureBrush;
    Game::Src::Services::ITexturesLoadService& _texturesLoadService;
    Analytics::AnalyticsEvent& _textureBrushTextureSelected;
    std::map<const Platform::Gfx::Texture*, std::string> _textureToPathMap;
    // The pattern last loaded into the brush, kept while a newer one loads.
    Platform::Gfx::TexturePtr _currentTexture;
    // The brush selected before the pattern tool took the pattern brush.
    Model::ColoringBrushPtr _brushBeforePatterns;
    Platform::Rx::Subscription _disposable; // the pending pattern load
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::ColoringBook::Services
