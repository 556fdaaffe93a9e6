/*
 * Rebuilds a row of tabs when the tool or the palettes change, then only slides and fades that row
 * until the next rebuild. A tap writes SelectedDataIndex and moves nothing here; the row moves
 * when ScrolledDataIndex reports back through CenterOnDataIndex. Visibility runs on its own path:
 * an interaction records the time and may call Show, and Update calls Hide once that time is old
 * enough. Two gates hold Show back, one for the first second of the view's life and one for a
 * moment after a rebuild. Update has to keep running, since the first gate and the hiding depend
 * on it.
 */
#include "palettes/ui/controls/PalettesHeadersList.h"

#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace Game::Src::Palettes::UI {

namespace {

using ToolType = ColoringBook::Model::ToolType;
constexpr double SubscribeAfterSeconds = 1;
constexpr double ReenableSeconds = 0.1;
constexpr float TabGap = 6;

// Counts lead bytes only, since UTF-8 continuation bytes have the form 10xxxxxx. A lead byte of
// 0xF0 or above starts a four-byte character, which takes a surrogate pair in UTF-16. So the two
// bytes C3 A9 give 1 and a four-byte emoji gives 2.
std::size_t Utf16Length(const std::string& text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace

PalettesHeadersList::PalettesHeadersList(Dependencies dependencies)
    : View("PalettesHeadersList")
    , _d(dependencies)
{
    ClipChildren = true;
    _content = &AddChild<View>("Tabs");
    // Both horizontal anchors are in the middle and the pivot is on the left edge, so at x = 0 the
    // row starts in the middle of the strip. Moving it to minus a tab's centre puts that tab
    // there.
    _content->Transform.AnchorMin = { .5f, 0 };
    _content->Transform.AnchorMax = { .5f, 1 };
    _content->Transform.Pivot = { 0, .5f };
    _content->Transform.SizeDelta = { 0, 0 };
    _startTime = _d.Frames.Time();
    // Return supplies a first Unit, so the tool alone is enough for the first load; without it
    // CombineLatest would wait for a palette change.
    _bag += Platform::Rx::CombineLatest(Platform::Rx::DistinctUntilChanged(_d.ToolModel.Tool.AsObservable()),
        Platform::Rx::Merge(Platform::Rx::Return(Platform::Rx::Unit {}), _d.Palettes.OnPalettesChanged()),
        [](const ToolType& tool, const Platform::Rx::Unit&) {
            return tool;
        }).Subscribe([this](const ToolType& tool) { ReloadData(tool); });
    _bag += _d.ScrolledDataIndex.Subscribe([this](const int& index) { CenterOnDataIndex(index); });
    _bag += _d.InteractedWithPalettes.Subscribe([this](const Platform::Rx::Unit&) {
        if (!_animationsSubscribed)
            return;
        // Each use restarts the countdown in Update, even while the strip is already shown or may
        // not be shown yet.
        _lastInteraction = _d.Frames.Time();
        if (_showEnabled)
            Show();
    });
    // _shown starts as true so that this call gets past the early return in Hide and sets the
    // alpha to 0.
    Hide(false);
}

PalettesHeadersList::~PalettesHeadersList()
{
    // The tweens and the delayed call capture this, so they must not outlive the view.
    _fade.Kill();
    _scroll.Kill();
    _reenable.Kill();
}

void PalettesHeadersList::Update(double)
{
    const double now = _d.Frames.Time();
    if (!_animationsSubscribed && now - _startTime >= SubscribeAfterSeconds)
        _animationsSubscribed = true;
    // A negative time means no hide is due. A last use at 10 s hides the strip at 13 s, and the
    // reset keeps later frames from calling Hide again.
    if (_lastInteraction >= 0 && now - _lastInteraction >= HideAfterSeconds) {
        _lastInteraction = -1;
        Hide(true);
    }
}

void PalettesHeadersList::Show()
{
    if (_shown)
        return;
    _shown = true;
    Interactable = true;
    BlocksRaycasts = true;
    // The old fade has to go first or both would write Alpha. The new one reads the current alpha,
    // so a strip caught halfway out comes back without a jump.
    _fade.Kill();
    _fade = _d.Tweens.To([this] { return Alpha; }, [this](float a) { Alpha = a; }, 1.f, FadeSeconds);
}

void PalettesHeadersList::Hide(bool animated)
{
    if (!_shown)
        return;
    _shown = false;
    Interactable = false;
    BlocksRaycasts = false;
    _fade.Kill();
    if (animated)
        _fade = _d.Tweens.To([this] { return Alpha; }, [this](float a) { Alpha = a; }, 0.f, FadeSeconds);
    else
        Alpha = 0;
}

void PalettesHeadersList::ReloadData(ToolType tool)
{
    // Click subscriptions are dropped before their buttons are destroyed. They have a bag of their
    // own so that a rebuild leaves those in _bag alone.
    _tabClicks.Clear();
    for (auto* tab : _tabs)
        tab->Destroy();
    _tabs.clear();
    if (tool == ToolType::TextureBrush) {
        SetActive(false);
        return;
    }
    SetActive(true);
    // A call left over from an earlier rebuild would open the gate too soon for this one.
    _reenable.Kill();
    _showEnabled = false;
    _loadedPaletteSet = _d.Palettes.GetPalettesForTool(tool);
    const auto count = _loadedPaletteSet ? _loadedPaletteSet->Palettes().size() : 0;
    if (count < 2) {
        SetActive(false);
        return;
    }
    float x = 0;
    const auto& theme = _d.Theme;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& palette = *_loadedPaletteSet->Palettes()[i];
        std::string name = palette.NameLocalizationId;
        if (auto translated = _d.Localization.TryTranslate(name))
            name = *translated;
        else
            Platform::Core::Log::Error("Missing localization key " + palette.NameLocalizationId);
        // Measured after translation, so it fits the text shown, even when that is the bare key. A
        // name of 5 units gives 7 * 5 + 30 = 65, so the next tab starts at 65 + 6 = 71 and the
        // first tab's centre lies at 32.5.
        const float width = TabWidth(Utf16Length(name));
        auto& tab = _content->AddChild<Platform::Ui::Button>("Tab_" + palette.NameLocalizationId);
        tab.Transform.AnchorMin = { 0, 0 };
        tab.Transform.AnchorMax = { 0, 1 };
        tab.Transform.Pivot = { 0, .5f };
        tab.Transform.AnchoredPosition = { x, 0 };
        tab.Transform.SizeDelta = { width, -4 };
        tab.CornerRadius = theme.Radius.Pill;
        tab.TwoColorGradient = Platform::Ui::Image::Gradient { palette.Color, palette.ColorSecondary,
            Platform::Ui::Image::Gradient::Direction::Horizontal };
        auto& label = tab.AddChild<Platform::Ui::Label>("Name");
        label.Transform.Stretch();
        label.Text = name;
        label.Style.Font = "bold";
        label.Style.Size = theme.Type.Caption;
        label.Style.HAlign = Platform::Text::HorizontalAlign::Center;
        label.Style.Wrap = Platform::Text::Overflow::Overflow;
        label.Color = theme.Color.OnPrimary;
        const int index = static_cast<int>(i);
        _tabClicks += tab.OnClick().Subscribe([this, index](const Platform::Rx::Unit&) { OnCellSelected(index); });
        _tabs.push_back(&tab);
        x += width + TabGap;
    }
    _content->Transform.SizeDelta.x = x + SpacerWidth;
    _prevScrollInd = 0;
    _content->Transform.AnchoredPosition.x = -TabCentre(0);
    // The scrolling that follows a reload is the program's, not the user's: it shows no strip.
    _reenable = _d.Tweens.DelayedCall(ReenableSeconds, [this] { _showEnabled = true; });
}

// An index without a tab gives 0, which leaves the row's left edge in the middle. Tabs have their
// pivot on the left, hence the added half width.
float PalettesHeadersList::TabCentre(int index) const
{
    if (index < 0 || index >= static_cast<int>(_tabs.size()))
        return 0;
    const auto& t = _tabs[static_cast<std::size_t>(index)]->Transform;
    return t.AnchoredPosition.x + t.SizeDelta.x / 2;
}

void PalettesHeadersList::OnCellSelected(int dataIndex)
{
    // Raised before the write, because the write can lead to CenterOnDataIndex before it returns.
    _scrollAnimated = true;
    _d.SelectedDataIndex.ForceSetValue(dataIndex);
}

void PalettesHeadersList::CenterOnDataIndex(int dataIndex)
{
    if (!IsActiveSelf() || _tabs.empty())
        return;
    // Neighbours slide and longer moves jump: 0 to 1 is animated, 0 to 4 is placed at once, as
    // when looping pages wrap round. After a tap the distance counts as 0, so even 0 to 4 slides.
    int distance = std::abs(dataIndex - _prevScrollInd);
    if (_scrollAnimated) {
        distance = 0;
        _scrollAnimated = false;
    }
    const float target = -TabCentre(dataIndex);
    _scroll.Kill();
    if (distance <= 1 && dataIndex != _prevScrollInd)
        _scroll = _d.Tweens
                      .To([this] { return _content->Transform.AnchoredPosition.x; },
                          [this](float value) { _content->Transform.AnchoredPosition.x = value; }, target, FadeSeconds)
                      .SetEase(Platform::Tween::Ease::Linear);
    else
        _content->Transform.AnchoredPosition.x = target;
    _prevScrollInd = dataIndex;
}

} // namespace Game::Src::Palettes::UI
