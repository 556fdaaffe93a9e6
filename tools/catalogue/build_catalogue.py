#!/usr/bin/env python3
"""Builds the shipped catalogue into a fresh folder: every picture of linegen.tsv and clipart.tsv,
the two catalogue documents, the category headers, the attribution list and the picture and
category titles merged into copies of the localization files. Nothing in assets/ is touched:
check the result (tintara-cli check-catalogue OUT) and copy it in with install_catalogue.sh.

    tools/catalogue/build_catalogue.py BUILD_DIR OUT_DIR
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(REPO, "assets")
CLIPART_ROOT = "/usr/share/openclipart/svg"
BASE_URL = "https://content.tintara.example"
LICENCE = "Public domain (Open Clip Art Library dedication, Debian package openclipart-svg)"
# The pictures that are there from the first start; the rest join three a day.
JOINED_AT_START = 110
PER_DAY = 3
# Simple and detailed pages, by region count; the quality rules check the same ranges.
EASY = (20, 60)
DETAILED = (150, 600)
SUBJECTS = ["animals", "birds", "sea_life", "insects", "flowers", "food", "vehicles", "buildings", "people",
            "fantasy", "holidays", "mandalas", "patterns", "landscapes"]
CATEGORY_TITLES = {
    "featured": ("Featured", "Empfohlen", "À la une"),
    "easy": ("Easy pages", "Einfache Bilder", "Pages faciles"),
    "detailed": ("Detailed pages", "Detailreiche Bilder", "Pages détaillées"),
    "animals": ("Animals", "Tiere", "Animaux"),
    "birds": ("Birds", "Vögel", "Oiseaux"),
    "sea_life": ("Sea life", "Meerestiere", "Vie marine"),
    "insects": ("Insects and small creatures", "Insekten und Krabbeltiere", "Insectes et petites bêtes"),
    "flowers": ("Flowers and plants", "Blumen und Pflanzen", "Fleurs et plantes"),
    "food": ("Food", "Essen", "Nourriture"),
    "vehicles": ("Vehicles", "Fahrzeuge", "Véhicules"),
    "buildings": ("Buildings", "Gebäude", "Bâtiments"),
    "people": ("People and jobs", "Menschen und Berufe", "Gens et métiers"),
    "fantasy": ("Fantasy", "Fantasie", "Fantastique"),
    "holidays": ("Holidays", "Feiertage", "Fêtes"),
    "mandalas": ("Mandalas", "Mandalas", "Mandalas"),
    "patterns": ("Patterns", "Muster", "Motifs"),
    "landscapes": ("Landscapes", "Landschaften", "Paysages"),
}
LANGUAGES = ["English", "German", "French"]


def read_table(name, columns):
    rows = []
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != len(columns):
                sys.exit(f"{name}: bad line: {line}")
            rows.append(dict(zip(columns, fields)))
    return rows


def make_picture(build, out, row, work):
    """Draws or imports one picture into out/PictureImages; returns (regions, creator)."""
    rules = os.path.join(ASSETS, "catalogue", "quality.json")
    pid, size = row["id"], row["size"]
    folder = os.path.join(work, pid)
    if "design" in row:
        line = os.path.join(work, f"line_{pid}.png")
        subprocess.run([f"{build}/tools/linegen/tintara-linegen", "draw", row["design"], "--seed", row["seed"],
                        "--size", size, "--out", line], check=True)
        result = subprocess.run([f"{build}/tools/cli/tintara-cli", "segment", line, "--id", pid, "--out", folder,
                                 "--rules", rules], check=True, capture_output=True, text=True)
        regions, creator = int(result.stdout.split()[0]), ""
    else:
        result = subprocess.run([f"{build}/tools/clipart/tintara-clipart", "import",
                                 os.path.join(CLIPART_ROOT, row["path"]), "--id", pid, "--out", folder,
                                 "--size", size, "--rules", rules], capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"picture {pid}: {result.stderr.strip()}")
        regions, _, creator = result.stdout.rstrip("\n").partition("\t")
        regions = int(regions)
    images = os.path.join(out, "PictureImages")
    shutil.move(os.path.join(folder, f"image_{pid}.png"), os.path.join(images, "Segments"))
    shutil.move(os.path.join(folder, f"image_{pid}_outlines.png"), os.path.join(images, "Outlines"))
    shutil.move(os.path.join(folder, f"image_{pid}_outlines_small.jpg"), os.path.join(images, "Previews"))
    return regions, creator


def unlock_schedule(pictures):
    """Hours after installation for each picture id: the first ones at once, then PER_DAY a day,
    taking the categories in turn so each day brings different subjects."""
    ordered = sorted(pictures, key=lambda p: int(p["id"]))
    # Every category starts with four pictures, enough for its header and its first row.
    unlock = {}
    for category in {p["categories"][0] for p in ordered}:
        for p in [p for p in ordered if p["categories"][0] == category][:4]:
            unlock[p["id"]] = 0
    for p in ordered:
        if len(unlock) >= JOINED_AT_START:
            break
        unlock[p["id"]] = 0
    queues = {}
    for p in ordered:
        if p["id"] not in unlock:
            queues.setdefault(p["categories"][0], []).append(p["id"])
    k = 0
    while any(queues.values()):
        for category in list(queues):
            if queues[category]:
                unlock[queues[category].pop(0)] = 24 * (1 + k // PER_DAY)
                k += 1
    return unlock


def picture_entry(p, unlock):
    pid = int(p["id"])
    cats = ", ".join(f'"{c}"' for c in p["categories"])
    return (f'    {{"id": {pid}, "categories": [{cats}], '
            f'"url": "{BASE_URL}/PictureImages/Segments/image_{pid}.png", '
            f'"url_outlines": "{BASE_URL}/PictureImages/Outlines/image_{pid}_outlines.png", '
            f'"url_outlines_small": "{BASE_URL}/PictureImages/Previews/image_{pid}_outlines_small.jpg", '
            f'"unlock_time": {unlock}}}')


def write_documents(out, pictures, unlock):
    entries = ",\n".join(picture_entry(p, unlock[p["id"]]) for p in sorted(pictures, key=lambda p: int(p["id"])))
    with open(os.path.join(out, "catalogue", "pictures.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "pictures": [\n' + entries + "\n  ]\n}\n")
    used = [c for c in SUBJECTS if any(p["categories"][0] == c for p in pictures)]
    tiles = ", ".join(f'"{c}"' for c in used + ["easy", "detailed"])
    sections = [
        '{"type": 1, "title": "featured", "color_hex": "#FF8A65", "categories": ["featured"]}',
        f'{{"type": 0, "title": "categories", "color_hex": "#5C6BC0",\n     "categories": [{tiles}]}}',
        '{"type": 5, "title": "easy", "color_hex": "#66BB6A", "categories": ["easy"]}',
        '{"type": 5, "title": "animals", "color_hex": "#8D6E63", "categories": ["animals"]}',
        '{"type": 2, "title": "review", "color_hex": "#FFCA28", "categories": []}',
        '{"type": 5, "title": "detailed", "color_hex": "#AB47BC", "categories": ["detailed"]}',
        '{"type": 5, "title": "mandalas", "color_hex": "#EC407A", "categories": ["mandalas"]}',
        '{"type": 5, "title": "patterns", "color_hex": "#26A69A", "categories": ["patterns"]}',
    ]
    with open(os.path.join(out, "catalogue", "categories.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "sections": [\n    ' + ",\n    ".join(sections) + '\n  ],\n  "trending_id": ""\n}\n')
    return used + ["easy", "detailed"]


def write_headers(build, out, pictures, unlock, categories):
    images = os.path.join(out, "PictureImages")
    for category in categories:
        members = [p for p in sorted(pictures, key=lambda p: int(p["id"]))
                   if category in p["categories"] and unlock[p["id"]] == 0][:4]
        if len(members) < 4:
            sys.exit(f"category {category} has fewer than four pictures at the first start")
        layers = []
        for p in members:
            layers += [os.path.join(images, "Segments", f"image_{p['id']}.png"),
                       os.path.join(images, "Outlines", f"image_{p['id']}_outlines.png")]
        subprocess.run([f"{build}/tools/linegen/tintara-linegen", "header", *layers, "--seed", str(len(category)),
                        "--size", "512", "--out",
                        os.path.join(out, "CategoriesImages", "Headers", f"category_{category}_header.png")],
                       check=True)


def write_texts(out, pictures):
    for k, language in enumerate(LANGUAGES):
        with open(os.path.join(ASSETS, "localization", f"{language}.json"), encoding="utf-8") as f:
            doc = json.load(f)
        terms = doc["terms"]
        for category, titles in CATEGORY_TITLES.items():
            terms.setdefault(category, titles[k])
        for p in sorted(pictures, key=lambda p: int(p["id"])):
            terms[f"picture_{p['id']}"] = p[["en", "de", "fr"][k]]
        with open(os.path.join(out, "localization", f"{language}.json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=2)
            f.write("\n")


def write_attribution(out, pictures):
    lines = ["# Imported drawings", "",
             "These pictures are made by tools/clipart from drawings of the Open Clip Art Library, as Debian",
             "packages them in openclipart-svg (paths under /usr/share/openclipart/svg).", "",
             "| picture | source path | drawn by | licence |", "|---|---|---|---|"]
    for p in sorted(pictures, key=lambda p: int(p["id"])):
        if "path" in p:
            lines.append(f"| {p['id']} | {p['path']} | {p['creator'] or 'unknown'} | {LICENCE} |")
    with open(os.path.join(out, "ATTRIBUTION.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    subprocess.run([os.path.join(HERE, "install-clipart.sh")], check=True)
    if os.path.exists(out):
        shutil.rmtree(out)
    for sub in ["PictureImages/Segments", "PictureImages/Outlines", "PictureImages/Previews",
                "CategoriesImages/Headers", "catalogue", "localization"]:
        os.makedirs(os.path.join(out, sub))
    shutil.copy(os.path.join(ASSETS, "catalogue", "quality.json"), os.path.join(out, "catalogue"))
    pictures = read_table("linegen.tsv", ["id", "design", "seed", "size", "categories", "en", "de", "fr"])
    pictures += read_table("clipart.tsv", ["id", "path", "size", "categories", "en", "de", "fr"])
    ids = [p["id"] for p in pictures]
    if len(set(ids)) != len(ids):
        sys.exit("a picture id is used twice")
    for p in pictures:
        p["categories"] = p["categories"].split(",")
    with tempfile.TemporaryDirectory() as work:
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            made = list(pool.map(lambda p: make_picture(build, out, p, work), pictures))
    seen = set()
    for p, (regions, creator) in zip(pictures, made):
        p["regions"], p["creator"] = regions, creator
        if EASY[0] <= regions <= EASY[1]:
            p["categories"].append("easy")
        if DETAILED[0] <= regions <= DETAILED[1]:
            p["categories"].append("detailed")
        if p["categories"][0] not in seen:
            seen.add(p["categories"][0])
            p["categories"].append("featured")
        print(f"picture {p['id']} ({','.join(p['categories'])}): {regions} regions")
    unlock = unlock_schedule(pictures)
    categories = write_documents(out, pictures, unlock)
    write_headers(build, out, pictures, unlock, categories)
    write_texts(out, pictures)
    write_attribution(out, pictures)
    subprocess.run([f"{build}/tools/cli/tintara-cli", "check-catalogue", out], check=True)


if __name__ == "__main__":
    main()
