/*
 * Checks the pure calculations behind the palette controls: page numbers, swatch contrast,
 * gradient detection, tool icons, the mode button's state and tab widths. The functions are called
 * without building a control, and each gets its whole input as arguments, so the tests share no
 * state. Tables hold the boundary cases together with the expected results.
 */
#include "palettes/ui/controls/BatchColoringModeButton.h"
#include "palettes/ui/controls/PalettePaging.h"
#include "palettes/ui/controls/PalettesHeadersList.h"
#include "palettes/ui/controls/SwatchLook.h"
#include "palettes/ui/controls/ToolsSelectorStartButton.h"

#include <gtest/gtest.h>

namespace {

using namespace Game::Src::Palettes::UI;
using Platform::Core::Color;
using ToolType = Game::Src::ColoringBook::Model::ToolType;

TEST(PalettePaging, SmallSetsAreShownTwiceSoTheLoopCanWrap)
{
    // The rows from 2 to 7 palettes are doubled, so 7 make 14 pages, while 8 already fill the loop
    // and stay 8. A single palette keeps one page and an empty set has none.
    const struct {
        int Palettes, Pages;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 4 }, { 3, 6 }, { 7, 14 }, { 8, 8 }, { 12, 12 } };
    for (const auto& c : cases)
        EXPECT_EQ(PalettePaging::PageCount(c.Palettes), c.Pages) << c.Palettes << " palettes";
}

TEST(PalettePaging, EveryPageMapsBackToItsPaletteAndArrowsWrap)
{
    // A page belongs to the palette at its number modulo the palette count, so page 4 of 3
    // palettes shows palette 1. The arrows wrap by the page count instead, which is why both
    // counts are passed.
    const struct {
        int Page, Pages, Palettes, Palette, Next, Previous;
    } cases[] = {
        { 0, 6, 3, 0, 1, 5 }, // the first page's previous is the loop's last
        { 5, 6, 3, 2, 0, 4 }, // the last page's next is the first
        { 4, 6, 3, 1, 5, 3 }, // the second copy of palette 1
        { 7, 8, 8, 7, 0, 6 }, { 0, 1, 1, 0, 0, 0 }, // one palette: the arrows stay on it
        { 0, 0, 0, 0, 0, 0 }, // nothing to page: no wrap by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Page) + " of " + std::to_string(c.Pages));
        EXPECT_EQ(PalettePaging::PaletteOfPage(c.Page, c.Palettes), c.Palette);
        EXPECT_EQ(PalettePaging::NextPage(c.Page, c.Pages), c.Next);
        EXPECT_EQ(PalettePaging::PreviousPage(c.Page, c.Pages), c.Previous);
    }
}

TEST(SwatchLook, LuminanceDecidesTheOutlineAndTheDotColour)
{
    // Both limits are strict: the outline needs more than 0.98 and the dark dot more than 0.9, so
    // a colour right at a limit gets neither effect from it. The channels are weighted, not
    // averaged: yellow is 0.2126 + 0.7152 = 0.9278, enough for a dark dot but not for an outline.
    const struct {
        const char* Name;
        Color Main;
        bool Outline, DarkDot;
    } cases[] = {
        { "white", { 1, 1, 1, 1 }, true, true },
        { "luminance 0.95", { .95f, .95f, .95f, 1 }, false, true },
        { "just above 0.98", { .985f, .985f, .985f, 1 }, true, true },
        { "exactly 0.98 in single precision", { .98f, .98f, .98f, 1 }, false, true },
        { "luminance 0.9 exactly", { .9f, .9f, .9f, 1 }, false, false },
        { "yellow", { 1, 1, 0, 1 }, false, true }, // 0.9278
        { "red", { 1, 0, 0, 1 }, false, false },
        { "black", { 0, 0, 0, 1 }, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const double luminance = SwatchLook::Luminance(c.Main);
        EXPECT_EQ(SwatchLook::ShowsOutline(luminance), c.Outline);
        EXPECT_EQ(SwatchLook::UsesDarkDot(luminance), c.DarkDot);
    }
}

TEST(SwatchLook, OnlyColourDifferencesMakeAGradientFace)
{
    EXPECT_FALSE(SwatchLook::IsGradient({ 1, 0, 0, 1 }, { 1, 0, 0, 0 })) << "alpha alone is no gradient";
    // A channel difference of about one millionth counts as equal, so rounding does not turn a
    // plain colour into a gradient.
    EXPECT_FALSE(SwatchLook::IsGradient({ .5f, .5f, .5f, 1 }, { .5f + 1e-6f, .5f, .5f, 1 }));
    EXPECT_TRUE(SwatchLook::IsGradient({ 1, 0, 0, 1 }, { 0, 0, 1, 1 }));
}

TEST(ToolButtonIcon, EachToolAndBrushHasItsIcon)
{
    // The brush id matters for the Brush tool only: ids 1, 2, 3 and 5 have icons of their own and
    // id 4 falls back to icon 0. The texture brush gets icon 0 even with an id, and the radial and
    // linear form of a gradient share one icon.
    const struct {
        ToolType Tool;
        int Brush, Index;
    } cases[]
        = { { ToolType::Brush, 1, 1 }, { ToolType::Brush, 2, 4 }, { ToolType::Brush, 3, 5 }, { ToolType::Brush, 5, 6 },
              { ToolType::Brush, 4, 0 }, { ToolType::GradientRadial, 0, 2 }, { ToolType::GradientLinear, 0, 2 },
              { ToolType::AnimatedGradientRadial, 0, 7 }, { ToolType::AnimatedGradientLinear, 0, 7 },
              { ToolType::Outlines, 0, 3 }, { ToolType::Fill, 0, 0 }, { ToolType::TextureBrush, 6, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(ToolsSelectorStartButton::IconIndex(c.Tool, c.Brush), c.Index)
            << static_cast<int>(c.Tool) << "/" << c.Brush;
}

TEST(ModeButton, TheToolDecidesWhatTheButtonToggles)
{
    using State = BatchColoringModeButton::State;
    // Fill and the animated gradient colour whole areas and share the batch state; both brush
    // tools share the other one.
    EXPECT_EQ(BatchColoringModeButton::StateFor(ToolType::Fill), State::Batch);
    EXPECT_EQ(BatchColoringModeButton::StateFor(ToolType::AnimatedGradientLinear), State::Batch);
    EXPECT_EQ(BatchColoringModeButton::StateFor(ToolType::Brush), State::Brush);
    EXPECT_EQ(BatchColoringModeButton::StateFor(ToolType::TextureBrush), State::Brush);
    EXPECT_EQ(BatchColoringModeButton::StateFor(ToolType::Outlines), State::Disabled);
}

TEST(HeadersStrip, ATabIsSevenUnitsPerCharacterPlusThirty)
{
    // 10 * 7 + 30 = 100; an empty title still keeps the 30 units of padding.
    EXPECT_FLOAT_EQ(PalettesHeadersList::TabWidth(10), 100.f);
    EXPECT_FLOAT_EQ(PalettesHeadersList::TabWidth(0), 30.f);
}

} // namespace
