#pragma once

namespace Game::Src::Palettes::UI {

// The arithmetic of the looping palette pages. Sets of 2 to 7 palettes are shown twice, so the
// loop has enough pages to wrap; every page index maps back to its palette.
struct PalettePaging {
    static int PageCount(int palettes)
    {
        if (palettes < 2)
            return palettes < 0 ? 0 : palettes;
        return palettes < 8 ? 2 * palettes : palettes;
    }
    // The palette a page shows; 0 without palettes.
    static int PaletteOfPage(int page, int palettes) { return palettes > 0 ? Wrap(page, palettes) : 0; }
    // The page an arrow steps to, wrapping round the loop; the page itself without pages.
    static int NextPage(int page, int pages) { return pages > 0 ? Wrap(page + 1, pages) : page; }
    static int PreviousPage(int page, int pages) { return pages > 0 ? Wrap(page + pages - 1, pages) : page; }

private:
    static int Wrap(int value, int count) { return ((value % count) + count) % count; }
};

} // namespace Game::Src::Palettes::UI
