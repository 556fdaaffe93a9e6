#!/usr/bin/env python3
"""Writes the designer palette documents into assets/palettes.

Run from anywhere: python3 tools/patterns/make_palettes.py
The outputs are committed; run again only after changing the colour sets here.
"""
import colorsys
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "palettes"
EMPTY_SLOT = "#FFFFFF00"
ENTRIES_PER_PALETTE = 10

SOLIDS = [
    ("palette_vivid", ["#E53935", "#FB8C00", "#FDD835", "#7CB342", "#43A047",
                       "#00ACC1", "#1E88E5", "#3949AB", "#8E24AA", "#D81B60"]),
    ("palette_pastel", ["#F8B4C4", "#FBCFA8", "#FBEBA0", "#B8E6C8", "#B2E8E4",
                        "#AED8F2", "#BFC6F2", "#D6C1EE", "#F0C3E3", "#EADBC8"]),
    ("palette_earth", ["#4E342E", "#795548", "#A0785A", "#C8A27C", "#E3C9A8",
                       "#C0643C", "#CC8E35", "#8A8B4A", "#5E6B3A", "#9E9A8E"]),
    ("palette_ocean", ["#0B2545", "#134074", "#1D5C96", "#0077B6", "#0096C7",
                       "#2A9D8F", "#48CAE4", "#7FD8BE", "#ADE8F4", "#E0F7FA"]),
    ("palette_forest", ["#1B4332", "#2D6A4F", "#40916C", "#52B788", "#95D5B2",
                        "#D8F3DC", "#606C38", "#A3B18A", "#5C4033", "#DDA15E"]),
    ("palette_sunset", ["#355070", "#6D597A", "#B56576", "#E56B6F", "#EAAC8B",
                        "#F4A261", "#E76F51", "#FB8500", "#FFB703", "#FFD6A5"]),
    ("palette_skin_tones", ["#FFE0C4", "#F6D1B1", "#EDC3A0", "#E0AC84", "#D1976E",
                            "#C68642", "#A8693F", "#8D5524", "#6B3E26", "#3D2314"]),
    ("palette_greys", ["#000000", "#1F1F1F", "#3D3D3D", "#5C5C5C", "#7A7A7A",
                       "#999999", "#B8B8B8", "#D6D6D6", "#EDEDED", "#FFFFFF"]),
    ("palette_candy", ["#FF5D8F", "#FF97B7", "#FFC2D4", "#F15BB5", "#C77DFF",
                       "#9D4EDD", "#5BC0EB", "#9BE564", "#FDE74C", "#FA7921"]),
    ("palette_autumn", ["#6A040F", "#9D0208", "#D00000", "#DC2F02", "#E85D04",
                        "#F48C06", "#FAA307", "#FFBA08", "#8C5E3C", "#4A3728"]),
]

GRADIENTS = [
    ("palette_gradient_sunrise", [("#FF5F6D", "#FFC371"), ("#F7971E", "#FFD200"), ("#FF9A9E", "#FECFEF"),
                                  ("#F6D365", "#FDA085"), ("#FDC830", "#F37335"), ("#EE9CA7", "#FFDDE1"),
                                  ("#FF6A88", "#FF99AC"), ("#FBAB7E", "#F7CE68"), ("#FF7E5F", "#FEB47B"),
                                  ("#E96443", "#904E95")]),
    ("palette_gradient_ocean", [("#2193B0", "#6DD5ED"), ("#00C6FF", "#0072FF"), ("#43CEA2", "#185A9D"),
                                ("#1A2980", "#26D0CE"), ("#4CA1AF", "#C4E0E5"), ("#0F2027", "#2C5364"),
                                ("#36D1DC", "#5B86E5"), ("#00B4DB", "#0083B0"), ("#89F7FE", "#66A6FF"),
                                ("#13547A", "#80D0C7")]),
    ("palette_gradient_forest", [("#56AB2F", "#A8E063"), ("#134E5E", "#71B280"), ("#11998E", "#38EF7D"),
                                 ("#0BA360", "#3CBA92"), ("#D4FC79", "#96E6A1"), ("#5A3F37", "#2C7744"),
                                 ("#606C38", "#DDA15E"), ("#2C5F2D", "#97BC62"), ("#B7E4C7", "#40916C"),
                                 ("#3E5151", "#DECBA4")]),
    ("palette_gradient_aurora", [("#7F00FF", "#E100FF"), ("#8E2DE2", "#4A00E0"), ("#00F260", "#0575E6"),
                                 ("#FC466B", "#3F5EFB"), ("#C471F5", "#FA71CD"), ("#12C2E9", "#C471ED"),
                                 ("#3A1C71", "#D76D77"), ("#4776E6", "#8E54E9"), ("#23074D", "#CC5333"),
                                 ("#A18CD1", "#FBC2EB")]),
    ("palette_gradient_fire", [("#F12711", "#F5AF19"), ("#FF416C", "#FF4B2B"), ("#CB2D3E", "#EF473A"),
                               ("#FF512F", "#DD2476"), ("#ED213A", "#93291E"), ("#F83600", "#F9D423"),
                               ("#FF8008", "#FFC837"), ("#E52D27", "#B31217"), ("#FF5E62", "#FF9966"),
                               ("#B20A2C", "#FFFBD5")]),
    ("palette_gradient_pastel", [("#FBC2EB", "#A6C1EE"), ("#FDCBF1", "#E6DEE9"), ("#A1C4FD", "#C2E9FB"),
                                 ("#84FAB0", "#8FD3F4"), ("#FFECD2", "#FCB69F"), ("#E0C3FC", "#8EC5FC"),
                                 ("#F5F7FA", "#C3CFE2"), ("#FDFCFB", "#E2D1C3"), ("#CFD9DF", "#E2EBF0"),
                                 ("#FFDEE9", "#B5FFFC")]),
    ("palette_gradient_metal", [("#BDC3C7", "#2C3E50"), ("#E6DADA", "#274046"), ("#8E9EAB", "#EEF2F3"),
                                ("#D3CCE3", "#E9E4F0"), ("#C9D6FF", "#E2E2E2"), ("#434343", "#000000"),
                                ("#757F9A", "#D7DDE8"), ("#F2994A", "#F2C94C"), ("#B79891", "#94716B"),
                                ("#DBE6F6", "#C5796D")]),
    ("palette_gradient_candy", [("#FF6CAB", "#7366FF"), ("#F857A6", "#FF5858"), ("#FBD3E9", "#BB377D"),
                                ("#FF9A8B", "#FF6A88"), ("#FAD961", "#F76B1C"), ("#B721FF", "#21D4FD"),
                                ("#FEE140", "#FA709A"), ("#A9F1DF", "#FFBBBB"), ("#F093FB", "#F5576C"),
                                ("#43E97B", "#38F9D7")]),
]

OUTLINES = ("palette_outlines", ["#000000", "#3D3D3D", "#808080", "#FFFFFF", "#5D4037",
                                 "#0D47A1", "#1B5E20", "#4A148C", "#B71C1C", "#C99A2E"])

# (palette name, [(texture id, colour, tiling, scalable)])
TEXTURES = [
    ("palette_patterns_bright", [("stripes", "#FFFFFF", 6, False), ("dots", "#E53935", 6, False),
                                 ("checks", "#1E88E5", 5, False), ("waves", "#00ACC1", 5, False),
                                 ("stars", "#FDD835", 4, False), ("hearts", "#D81B60", 4, False),
                                 ("scales", "#43A047", 5, False), ("bricks", "#C0643C", 5, False),
                                 ("zigzag", "#8E24AA", 5, False), ("diamonds", "#FB8C00", 5, False)]),
    ("palette_patterns_soft", [("hearts", "#F8B4C4", 3, True), ("stars", "#FBEBA0", 3, True),
                               ("dots", "#AED8F2", 4, True), ("crosshatch", "#FFFFFF", 4, True),
                               ("triangles", "#B8E6C8", 3, True), ("scales", "#B2E8E4", 3, True),
                               ("waves", "#D6C1EE", 3, True), ("checks", "#FBCFA8", 3, True),
                               ("stripes", "#F0C3E3", 4, True), ("plaid", "#EADBC8", 2, True)]),
]

CUSTOM = {
    "custom_solid_default.json": [("palette_custom_1", "#FFFFFF", "#D6D6D6"),
                                  ("palette_custom_2", "#FFFFFF", "#B8B8B8")],
    "custom_gradient_default.json": [("palette_custom_gradient_1", "#FFFFFF", "#D6D6D6"),
                                     ("palette_custom_gradient_2", "#FFFFFF", "#B8B8B8")],
}


def full(text):
    """Colour texts as the app writes them: # and eight upper-case digits."""
    text = text.upper()
    return text if len(text) == 9 else text + "FF"


def hsl(h, s, l):
    r, g, b = colorsys.hls_to_rgb(h % 1.0, l, s)
    return "#{:02X}{:02X}{:02X}FF".format(round(r * 255), round(g * 255), round(b * 255))


def palette(name, pairs, header=None):
    first, last = header or (pairs[0][0], pairs[-1][1])
    colours = []
    for main, secondary in pairs:
        colours += [full(main), full(secondary)]
    return {"Id": 0, "Name": name, "Color": full(first), "ColorSecondary": full(last), "Colors": colours}


def solid_set(items):
    out = []
    for index, (name, colours) in enumerate(items):
        assert len(colours) == ENTRIES_PER_PALETTE, name
        item = palette(name, [(c, c) for c in colours], (colours[0], colours[-1]))
        item["Id"] = index + 1
        out.append(item)
    return {"Version": 2, "Items": out}


def gradient_set(items):
    out = []
    for index, (name, pairs) in enumerate(items):
        assert len(pairs) == ENTRIES_PER_PALETTE, name
        item = palette(name, pairs, (pairs[0][0], pairs[0][1]))
        item["Id"] = index + 1
        out.append(item)
    return {"Version": 2, "Items": out}


def texture_set(items):
    out = []
    for index, (name, textures) in enumerate(items):
        assert len(textures) == ENTRIES_PER_PALETTE, name
        out.append({"Id": index + 1, "Name": name, "Color": full(textures[1][1]),
                    "ColorSecondary": full(textures[-1][1]),
                    "Textures": [{"Id": tid, "Tiling": tiling, "Color": full(colour), "Scalable": scalable}
                                 for tid, colour, tiling, scalable in textures]})
    return {"Version": -1, "Items": out}


def custom_set(items):
    return {"Version": 2, "Items": [
        {"Id": 0, "Name": name, "Color": full(first), "ColorSecondary": full(second),
         "Colors": [EMPTY_SLOT] * (2 * ENTRIES_PER_PALETTE), "Textures": []}
        for name, first, second in items]}


# Twelve hues spaced around the wheel, nudged where plain HSL looks muddy.
HUES = [0.0, 0.04, 0.08, 0.145, 0.22, 0.33, 0.45, 0.52, 0.58, 0.67, 0.76, 0.87]


def master_solids():
    """Rows of tones, twelve hues across, then a row of neutrals: 84 colours."""
    tones = [(0.75, 0.88), (0.80, 0.76), (0.85, 0.62), (0.80, 0.50), (0.75, 0.38), (0.70, 0.26)]
    colours = [hsl(h, s, l) for s, l in tones for h in HUES]
    colours += [hsl(0, 0, l / 11) for l in range(11, -1, -2)]
    colours += [hsl(0.08, 0.25, l) for l in (0.85, 0.65, 0.48, 0.36, 0.25, 0.15)]
    return {"Colors": [c for c in colours for _ in (0, 1)]}


def master_gradients():
    """Four gradient kinds for each of the twelve hues: 48 gradients."""
    pairs = []
    for h in HUES:
        pairs.append((hsl(h, 0.85, 0.80), hsl(h, 0.80, 0.45)))           # light to deep
    for h in HUES:
        pairs.append((hsl(h, 0.85, 0.55), hsl(h + 0.09, 0.90, 0.58)))    # to the neighbour hue
    for h in HUES:
        pairs.append((hsl(h, 0.80, 0.62), hsl(h + 0.22, 0.75, 0.50)))    # to a farther hue, deeper
    for h in HUES:
        pairs.append((hsl(h, 0.90, 0.90), hsl(h + 0.05, 0.70, 0.70)))    # soft pastel
    return {"Colors": [c for pair in pairs for c in pair]}


def write(name, document):
    (OUT / name).write_text(json.dumps(document, indent=2) + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write("solid_palettes_android.json", solid_set(SOLIDS))
    write("gradient_palettes_android.json", gradient_set(GRADIENTS))
    write("outlines_palette.json", solid_set([OUTLINES]))
    write("texture_palettes.json", texture_set(TEXTURES))
    for name, items in CUSTOM.items():
        write(name, custom_set(items))
    write("master_palette_solids.json", master_solids())
    write("master_palette_gradients.json", master_gradients())
    write("PalettesModel.json", {
        "_staticSolidPalettesJsonAndroid": "solid_palettes_android.json",
        "_staticGradientPalettesJsonAndroid": "gradient_palettes_android.json",
        "_staticOutlinesPaletteJson": "outlines_palette.json",
        "_staticTexturePalettes": "texture_palettes.json",
        "_defaultCustomSolidPalette": "custom_solid_default.json",
        "_defaultCustomGradientPalette": "custom_gradient_default.json",
        "_masterPaletteSolids": "master_palette_solids.json",
        "_masterPaletteGradients": "master_palette_gradients.json",
    })


if __name__ == "__main__":
    main()
