#!/usr/bin/env bash
# Copies a catalogue built by build_catalogue.py into the asset folder, replacing the pictures,
# headers, documents and attribution list there and taking its localization files (which are the
# asset folder's own plus the titles).
#   tools/catalogue/install_catalogue.sh BUILT_DIR [ASSETS_DIR]
set -euo pipefail
built=${1:?usage: install_catalogue.sh BUILT_DIR [ASSETS_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
assets=${2:-$here/../../assets}
for sub in Segments Outlines Previews; do
  mkdir -p "$assets/PictureImages/$sub"
  rm -f "$assets/PictureImages/$sub"/image_*
  cp "$built/PictureImages/$sub"/image_* "$assets/PictureImages/$sub/"
done
mkdir -p "$assets/CategoriesImages/Headers"
rm -f "$assets/CategoriesImages/Headers"/category_*_header.png
cp "$built/CategoriesImages/Headers"/category_*_header.png "$assets/CategoriesImages/Headers/"
cp "$built/catalogue/pictures.json" "$built/catalogue/categories.json" "$assets/catalogue/"
cp "$built/ATTRIBUTION.md" "$assets/"
cp "$built/localization"/*.json "$assets/localization/"
