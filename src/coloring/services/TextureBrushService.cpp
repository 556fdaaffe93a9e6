/*
 * Follows the selected tool and pattern, and keeps the pattern brush in step with them. Choosing
 * the pattern tool swaps that brush in, sets colours and tiling at once and requests the texture,
 * which reaches the brush when the load delivers it. Loaded textures are recorded with their
 * paths, and a texture is released when a newer pattern replaces it or an undo step is merged into
 * the base, provided that neither the brush nor the coloring book still uses it.
 */
#include "coloring/services/TextureBrushService.h"

#include "platform/core/Log.h"
#include "variables/utils/ValueText.h"

namespace Game::Src::ColoringBook::Services {

namespace Log = Platform::Core::Log;
using Platform::Gfx::TexturePtr;

namespace {

constexpr const char* Prefix = "Texture Brush Service - ";

} // namespace

TextureBrushService::TextureBrushService(Dependencies d)
    : _coloringBook(d.ColoringBook)
    , _model(d.Model)
    , _textureBrush(std::move(d.TextureBrush))
    , _texturesLoadService(d.TexturesLoadService)
    , _textureBrushTextureSelected(d.TextureBrushTextureSelected)
{
    if (!_textureBrush)
        Log::Error(std::string(Prefix) + "the designer brushes have no pattern brush; patterns paint nothing");
    _subscriptions += _model.Texture.AsObservable().Subscribe([this](const auto&) { OnSelectionChanged(); });
    _subscriptions += _model.Tool.Subscribe([this](const Model::ToolType&) { OnSelectionChanged(); });
    _subscriptions += _coloringBook.OnUndoChangeAppliedToBase().Subscribe(
        [this](const Coloring::ColoringUndoStepPair& pair) { OnUndoChangeAppliedToBase(pair); });
}

TextureBrushService::~TextureBrushService()
{
    // The pending load and the subscriptions end first, so no callback can add or release a
    // pattern while the map is being emptied.
    _disposable.Dispose();
    _subscriptions.Clear();
    for (const auto& [texture, path] : _textureToPathMap) {
        Log::Info(std::string(Prefix) + "the scene ends: released the pattern " + path);
        _texturesLoadService.RemoveBrushTextureFromCache(path);
    }
    _textureToPathMap.clear();
    // The brush outlives the scene: it must not keep this picture's pattern.
    if (_textureBrush)
        _textureBrush->BrushTexture = nullptr;
}

void TextureBrushService::OnSelectionChanged()
{
    // Drops a load still under way, so a slow earlier pattern cannot arrive after a newer choice
    // and replace it.
    _disposable.Dispose();
    if (!_textureBrush)
        return;
    if (_model.Tool.CurrentValue() != Model::ToolType::TextureBrush) {
        // Leaving the pattern tool: the other brushes paint with the brush they had, not the pattern.
        if (_model.SelectedBrush == _textureBrush && _brushBeforePatterns)
            _model.SelectedBrush = _brushBeforePatterns;
        return;
    }
    // Picking another pattern within the tool also comes through here. Without this test the
    // pattern brush would be remembered as the brush to go back to.
    if (_model.SelectedBrush != _textureBrush) {
        _brushBeforePatterns = _model.SelectedBrush;
        _model.SelectedBrush = _textureBrush;
    }
    const auto pattern = _model.Texture.CurrentValue();
    if (!pattern)
        return;
    _model.MainColor.SetCurrentValue(pattern->Color);
    _model.SecondaryColor.SetCurrentValue(pattern->Color);
    _textureBrush->TextureBrushTiling = static_cast<float>(pattern->Tiling);
    _textureBrush->TextureBrushScalable = pattern->Scalable;
    // Until the pattern arrives a stroke paints nothing rather than with the previous pattern.
    const auto current = _currentTexture ? _textureToPathMap.find(_currentTexture.get()) : _textureToPathMap.end();
    // Choosing the pattern that is already loaded keeps its texture, so painting is not
    // interrupted while the same path is requested again.
    if (current == _textureToPathMap.end() || current->second != pattern->FullTextureLocalPath())
        _textureBrush->BrushTexture = nullptr;
    const Palettes::PaletteTexture chosen = *pattern;
    auto stream = _texturesLoadService.GetTexture(chosen.FullTextureLocalPath());
    if (stream.IsEmpty()) {
        Log::Error(std::string(Prefix) + "the pattern \"" + chosen.FullTextureFilename() + "\" cannot be loaded");
        return;
    }
    _disposable = stream.Subscribe([this, chosen](const TexturePtr& texture) { OnPatternLoaded(chosen, texture); },
        [chosen](const Platform::Rx::Error&) {
            Log::Error(std::string(Prefix) + "the pattern \"" + chosen.FullTextureFilename()
                + "\" did not load; the brush paints nothing");
        });
}

void TextureBrushService::OnPatternLoaded(const Palettes::PaletteTexture& pattern, const TexturePtr& texture)
{
    if (!texture || texture->Width() <= 0) {
        // 18 / width would make an infinite brush.
        Log::Error(std::string(Prefix) + "the pattern \"" + pattern.FullTextureFilename() + "\" has no width; refused");
        return;
    }
    // The new texture becomes current before the old one is released, because the current texture
    // always counts as still needed and would never be let go.
    const TexturePtr previous = _currentTexture;
    _currentTexture = texture;
    if (previous && previous != texture)
        Release(previous);
    _textureBrush->BrushTexture = texture;
    // A pattern 36 pixels wide gives 18 / 36 = 0.5 and one 72 wide gives 0.25, so wider patterns
    // get a smaller brush size.
    _textureBrush->BrushSize = PatternBrushPixels / static_cast<float>(texture->Width());
    _textureToPathMap[texture.get()] = pattern.FullTextureLocalPath();
    auto& data = _textureBrushTextureSelected.GetReusableDictionary();
    data["texture"] = pattern.FullTextureFilename();
    data["data"] = pattern.FullTextureFilename() + "_" + std::to_string(pattern.Tiling) + "_"
        + Brelk::Variables::Utils::BoolToText(pattern.Scalable);
    _textureBrushTextureSelected.Publish(&data);
}

void TextureBrushService::OnUndoChangeAppliedToBase(const Coloring::ColoringUndoStepPair& pair)
{
    // A step merged into the base no longer needs its pattern for replay, but other steps may
    // share the texture, so Release checks again.
    if (const auto& texture = pair.Main.Texture)
        Release(texture);
}

bool TextureBrushService::StillNeeded(const TexturePtr& texture) const
{
    return texture == _currentTexture || _coloringBook.UsesTexture(texture);
}

void TextureBrushService::Release(const TexturePtr& texture)
{
    if (StillNeeded(texture))
        return;
    auto it = _textureToPathMap.find(texture.get());
    // Textures that this service did not record, or has already released, are left alone.
    if (it == _textureToPathMap.end())
        return;
    Log::Info(std::string(Prefix) + "released the pattern " + it->second);
    _texturesLoadService.RemoveBrushTextureFromCache(it->second);
    _textureToPathMap.erase(it);
}

} // namespace Game::Src::ColoringBook::Services
