#!/usr/bin/env bash
# Regenerates the shipped picture set: draws every design, segments it with tintara-cli, makes the
# category headers and writes the two catalogue documents.
#   tools/linegen/build-catalogue.sh BUILD_DIR [ASSETS_DIR]
# LINEGEN and CLI override the two binaries' paths.
set -euo pipefail

build=${1:?usage: build-catalogue.sh BUILD_DIR [ASSETS_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
assets=${2:-$here/../../assets}
linegen=${LINEGEN:-$build/tools/linegen/tintara-linegen}
cli=${CLI:-$build/tools/cli/tintara-cli}
base_url=https://content.tintara.example
size=1024
min_region=100
# One larger picture for benchmarks, drawn from this design.
big_design=mandala_blossom
big_size=2048
headers=$assets/CategoriesImages/Headers
pictures=$assets/PictureImages

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures/Segments" "$pictures/Outlines" "$pictures/Previews" "$headers" "$assets/catalogue"
rm -f "$pictures"/Segments/image_*.png "$pictures"/Outlines/image_*.png "$pictures"/Previews/image_*.jpg

# make_picture ID DESIGN SIZE: draws, segments and files one picture; prints its region count.
make_picture() {
  local id=$1 design=$2 px=$3
  "$linegen" draw "$design" --seed "$id" --size "$px" --out "$work/line_$id.png"
  local regions
  regions=$("$cli" segment "$work/line_$id.png" --id "$id" --out "$work/$id" --min-region $((min_region * px * px / (size * size))))
  mv "$work/$id/image_${id}.png" "$pictures/Segments/"
  mv "$work/$id/image_${id}_outlines.png" "$pictures/Outlines/"
  mv "$work/$id/image_${id}_outlines_small.jpg" "$pictures/Previews/"
  echo "$regions"
}

# The unlock schedule: the last design of a category joins 24, 48 or 72 hours after install, in turn.
delays=(24 48 72)
entries=()
declare -A header_done=()
id=0 locked=0 previous_category=""
mapfile -t designs < <("$linegen" list)
for k in "${!designs[@]}"; do
  read -r design category <<<"${designs[$k]}"
  id=$((id + 1))
  regions=$(make_picture "$id" "$design" "$size")
  next_category=$(echo "${designs[$((k + 1))]:-none none}" | cut -d' ' -f2)
  unlock=0
  if [ "$next_category" != "$category" ]; then
    unlock=${delays[$((locked % 3))]}
    locked=$((locked + 1))
  fi
  cats="\"$category\""
  # The first picture of each category is featured too.
  [ "$category" != "$previous_category" ] && cats="$cats, \"featured\""
  if [ -z "${header_done[$category]:-}" ]; then
    "$linegen" header "$pictures/Segments/image_$id.png" "$pictures/Outlines/image_${id}_outlines.png" --seed "$id" --size 512 \
      --out "$headers/category_${category}_header.png"
    header_done[$category]=1
  fi
  previous_category=$category
  entries+=("$id|$cats|$unlock")
  echo "picture $id $design ($category): $regions regions, unlock $unlock h"
done

id=$((id + 1))
regions=$(make_picture "$id" "$big_design" "$big_size")
entries+=("$id|\"mandalas\"|72")
echo "picture $id $big_design at ${big_size}px (mandalas): $regions regions, unlock 72 h"

{
  echo '{'
  echo '  "pictures": ['
  for n in "${!entries[@]}"; do
    IFS='|' read -r pid cats unlock <<<"${entries[$n]}"
    sep=','
    [ "$n" -eq $((${#entries[@]} - 1)) ] && sep=''
    printf '    {"id": %d, "categories": [%s], "url": "%s/PictureImages/Segments/image_%d.png", ' "$pid" "$cats" "$base_url" "$pid"
    printf '"url_outlines": "%s/PictureImages/Outlines/image_%d_outlines.png", ' "$base_url" "$pid"
    printf '"url_outlines_small": "%s/PictureImages/Previews/image_%d_outlines_small.jpg", "unlock_time": %d}%s\n' \
      "$base_url" "$pid" "$unlock" "$sep"
  done
  echo '  ]'
  echo '}'
} >"$assets/catalogue/pictures.json"

cat >"$assets/catalogue/categories.json" <<'JSON'
{
  "sections": [
    {"type": 1, "title": "featured", "color_hex": "#FF8A65", "categories": ["featured"]},
    {"type": 0, "title": "categories", "color_hex": "#5C6BC0",
     "categories": ["mandalas", "flowers", "animals", "vehicles", "houses", "patterns", "landscapes"]},
    {"type": 5, "title": "animals", "color_hex": "#66BB6A", "categories": ["animals"]},
    {"type": 2, "title": "review", "color_hex": "#FFCA28", "categories": []},
    {"type": 5, "title": "mandalas", "color_hex": "#AB47BC", "categories": ["mandalas"]},
    {"type": 5, "title": "patterns", "color_hex": "#26A69A", "categories": ["patterns"]}
  ],
  "trending_id": ""
}
JSON
"$cli" check-catalogue "$assets"
