#pragma once

#include "palettes/model/Palette.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Src::Palettes {

// The palettes one tool offers, in display order. Dynamic palettes save their file once a frame
// passes without a further change of their colours; those subscriptions live as long as the set.
class PaletteSet {
public:
    // The frame of the last change ends, then one whole frame passes without change: then the write.
    static constexpr int QuietFramesBeforeSave = 2;

    // `scheduler` runs the save throttle; `assetsFolder` is where texture palettes find their images.
    explicit PaletteSet(Platform::Rx::IFrameScheduler& scheduler, std::string assetsFolder = {});
    PaletteSet(std::string_view json, Platform::Rx::IFrameScheduler& scheduler, std::string assetsFolder = {});
    PaletteSet(const PaletteSet&) = delete;
    PaletteSet& operator=(const PaletteSet&) = delete;

    const std::vector<std::shared_ptr<Palette>>& Palettes() const { return _palettes; }

    // Appends the dynamic palettes of the file at `path`; a missing file logs a warning and adds nothing.
    void AddPalettes(const std::string& path);
    void AddDynamicPalette(const std::string& path) { AddPalettes(path); }
    // Appends the palettes of one palette set document. A document that does not parse logs an
    // error and adds nothing.
    void AddPalettes(const std::string& path, std::string_view json, Palette::Origin origin);

    // Rewrites the file of `paletteToSave` with the current state of every dynamic palette read from it.
    void OnDynamicPaletteChanged(const Palette& paletteToSave);

    // The entry a remembered position names: the palette at `paletteIndex` modulo the palette
    // count, and its entry at `entryIndex`, or its first entry when that is out of range.
    // None when the set or that palette has no entries.
    std::optional<PaletteColor> ColorAt(int paletteIndex, int entryIndex) const;
    std::optional<PaletteTexture> TextureAt(int paletteIndex, int entryIndex) const;

private:
    void SubscribeAutoSave(const std::shared_ptr<Palette>& palette);
    const Palette* PaletteAt(int paletteIndex) const;

    Platform::Rx::IFrameScheduler& _scheduler;
    std::string _assetsFolder;
    std::vector<std::shared_ptr<Palette>> _palettes;
    Platform::Rx::DisposableBag _autoSaves; // declared last: ends before the palettes go
};

} // namespace Game::Src::Palettes
