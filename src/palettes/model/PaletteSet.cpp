/*
 * Loads palette documents into one growing list, looks entries up by index and writes edited
 * palettes back to their file. Text goes through ParsePaletteSetData into Palette objects; those
 * loaded from a path are dynamic and have their colours watched, while those given to the
 * constructor as JSON are not. A colour change passes through a frame debounce to a save that
 * rebuilds the file from the list. A document that cannot be read or parsed is logged and leaves
 * the list as it was.
 */
#include "palettes/model/PaletteSet.h"

#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Subject.h"
#include "platform/storage/Files.h"
#include "variables/utils/ValueText.h"

#include <filesystem>

namespace Game::Src::Palettes {

namespace Log = Platform::Core::Log;
namespace Rx = Platform::Rx;

PaletteSet::PaletteSet(Rx::IFrameScheduler& scheduler, std::string assetsFolder)
    : _scheduler(scheduler)
    , _assetsFolder(std::move(assetsFolder))
{
}

PaletteSet::PaletteSet(std::string_view json, Rx::IFrameScheduler& scheduler, std::string assetsFolder)
    : PaletteSet(scheduler, std::move(assetsFolder))
{
    AddPalettes({}, json, Palette::Origin::BuiltIn);
}

void PaletteSet::AddPalettes(const std::string& path)
{
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so it ends in
    // the warning below.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Warning("Palette does not exists " + path);
        return;
    }
    auto text = Platform::Storage::ReadTextFile(path);
    if (!text) {
        Log::Error("Unable to read palette file " + path + ": " + text.GetError().Message);
        return;
    }
    AddPalettes(path, *text, Palette::Origin::Dynamic);
}

void PaletteSet::AddPalettes(const std::string& path, std::string_view json, Palette::Origin origin)
{
    auto data = ParsePaletteSetData(json);
    if (!data) {
        Log::Error("Unable to read palettes" + (path.empty() ? std::string() : " from " + path) + ": "
            + data.GetError().Message);
        return;
    }
    for (const PaletteData& item : data->Items) {
        // The index is the position in the whole set, not in the document: after a first file with
        // 3 palettes, the next one starts at 3.
        auto palette = std::make_shared<Palette>(
            item, data->Version, origin, path, static_cast<std::int32_t>(_palettes.size()), _assetsFolder);
        if (palette->IsDynamic)
            SubscribeAutoSave(palette);
        _palettes.push_back(std::move(palette));
    }
}

// Any change of an entry's colours (secondary ones too, so a gradient's second end is never
// lost) marks the palette; the write waits for a frame without further change, so a colour
// dragged across the wheel is written once when the drag pauses, not every frame.
void PaletteSet::SubscribeAutoSave(const std::shared_ptr<Palette>& palette)
{
    // One subject gathers the changes of all the entries, so a palette has a single debounce and
    // many edits close together lead to one save. A texture palette has no colour entries, so
    // nothing marks it.
    auto changed = std::make_shared<Rx::Subject<Rx::Unit>>();
    for (const PaletteColor& entry : palette->Colors)
        for (const auto& color : { entry.MainColor, entry.SecondaryColor })
            _autoSaves += color->Changes().Subscribe(
                [changed](const Platform::Core::Color&) { changed->OnNext(Rx::Unit {}); });
    // The subscription holds the palette weakly, so it does not keep it alive, and a save that
    // comes due after the palette is gone does nothing.
    std::weak_ptr<Palette> weak = palette;
    _autoSaves += Rx::DebounceFrames(changed->AsObservable(), _scheduler, QuietFramesBeforeSave)
                      .Subscribe([this, weak](const Rx::Unit&) {
                          if (auto alive = weak.lock())
                              OnDynamicPaletteChanged(*alive);
                      });
}

void PaletteSet::OnDynamicPaletteChanged(const Palette& paletteToSave)
{
    Log::Info("Saving dynamic palette " + paletteToSave.Path);
    PaletteSetData data;
    data.Version = 2;
    // One file can hold several palettes and is replaced as a whole, so every dynamic palette with
    // the same path is written, in list order. Saving only the changed one would drop its
    // neighbours.
    for (const auto& palette : _palettes) {
        if (!palette->IsDynamic || palette->Path != paletteToSave.Path)
            continue;
        PaletteData item;
        item.Name = palette->NameLocalizationId;
        item.Color = Brelk::Variables::Utils::ColorToHtmlRgba(palette->Color);
        item.ColorSecondary = Brelk::Variables::Utils::ColorToHtmlRgba(palette->ColorSecondary);
        for (const PaletteColor& entry : palette->Colors) {
            // Main colour first, then secondary: ParseColorPairs relies on this order when the
            // file is loaded again.
            item.Colors.push_back(Brelk::Variables::Utils::ColorToHtmlRgba(entry.MainColor->CurrentValue()));
            item.Colors.push_back(Brelk::Variables::Utils::ColorToHtmlRgba(entry.SecondaryColor->CurrentValue()));
        }
        data.Items.push_back(std::move(item));
    }
    if (auto written = Platform::Storage::WriteFileAtomic(paletteToSave.Path, WritePaletteSetData(data)); !written)
        Log::Error("Unable to save dynamic palette " + paletteToSave.Path + ": " + written.GetError().Message);
}

const Palette* PaletteSet::PaletteAt(int paletteIndex) const
{
    if (_palettes.empty())
        return nullptr;
    const int count = static_cast<int>(_palettes.size());
    // Wraps in both directions. In C++ the remainder of a negative number is not positive, hence
    // the added count: with 5 palettes, -1 gives -1, then 4, and 7 gives 2, then 7, then 2.
    return _palettes[static_cast<std::size_t>(((paletteIndex % count) + count) % count)].get();
}

namespace {

// Unlike palette indices, entry indices do not wrap: with 4 entries, both -1 and 9 give entry 0.
// Only an empty list gives no result.
template <class Entry> std::optional<Entry> EntryAt(const std::vector<Entry>& entries, int index)
{
    if (entries.empty())
        return std::nullopt;
    const bool inRange = index >= 0 && index < static_cast<int>(entries.size());
    return entries[inRange ? static_cast<std::size_t>(index) : 0];
}

} // namespace

// The result is a copy, but it shares its colour objects with the palette, so an edit made through
// it changes the palette and, for a dynamic one, leads to a save.
std::optional<PaletteColor> PaletteSet::ColorAt(int paletteIndex, int entryIndex) const
{
    const Palette* palette = PaletteAt(paletteIndex);
    return palette ? EntryAt(palette->Colors, entryIndex) : std::nullopt;
}

std::optional<PaletteTexture> PaletteSet::TextureAt(int paletteIndex, int entryIndex) const
{
    const Palette* palette = PaletteAt(paletteIndex);
    // A colour palette has no textures, so asking it for one gives an empty result, just as an
    // empty set does.
    return palette ? EntryAt(palette->Textures, entryIndex) : std::nullopt;
}

} // namespace Game::Src::Palettes
