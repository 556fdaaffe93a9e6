#!/usr/bin/env bash
# Screenshots of every menu screen and dialog on a phone (1080x1920) and a tablet (1536x2048),
# played headless through the real app: out/menu-screenshots/<size>/*.png.
#   tools/menu-screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
app="$build/src/main/tintara"
[ -x "$app" ] || { echo "no app at $app: run make build first" >&2; exit 1; }

# Taps are written in canvas units from the top-left; at/centre turn them into screen pixels.
# Per size: pixels per canvas unit, canvas width and height (phones match the reference width,
# near-square tablets its height).
shoot() {
  local size=$1 scale=$2 width=$3 height=$4 columns=$5
  local out="$root/out/menu-screenshots/$size"
  local data; data="$(mktemp -d)"
  mkdir -p "$out" "$data/app"
  # A returning user's data: no terms window, reminder question or review prompt over the screens.
  for state in shell_state:terms_accepted engagement_state:was_user_prompted_for_notification \
      review_state:user_has_rated_the_app; do
    printf '{"Items":[{"Key":"%s","Value":"True"}]}' "${state#*:}" > "$data/app/${state%%:*}"
  done
  at() { awk -v s="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * s, y * s }'; }
  # A point `dy` units below the middle of the screen (the dialogs' buttons).
  mid() { at "$(awk -v w="$width" 'BEGIN { print w / 2 }')" "$(awk -v h="$height" -v d="$1" 'BEGIN { print h / 2 + d }')"; }
  tab() { at "$(awk -v w="$width" -v i="$1" 'BEGIN { print w * (2 * i + 1) / 6 }')" "$(awk -v h="$height" 'BEGIN { print h - 32 }')"; }
  # The first slot of a grid (of `columns`, or the third argument) below `top` units, rows `row` tall.
  first() { at "$(awk -v w="$width" -v c="${3:-$columns}" 'BEGIN { print 16 + (w - 32 - 16 * (c - 1)) / c / 2 }')" "$(awk -v t="$1" -v r="$2" 'BEGIN { print t + r / 2 }')"; }
  local tile_top picture_row work_row
  if [ "$columns" -gt 2 ]; then tile_top=470; picture_row="504 213"; work_row=256; else tile_top=308; picture_row="420 168"; work_row=185; fi
  cat > "$data/script.txt" <<SCRIPT
screen $size
wait 90
screenshot $out/library.png
tap $(tab 1)
wait 30
screenshot $out/gallery-empty.png
tap $(tab 2)
wait 30
screenshot $out/settings.png
tap $(tab 0)
wait 30
scroll $(at 180 75) -5
wait 60
screenshot $out/library-categories.png
tap $(first $tile_top 120)
wait 40
screenshot $out/category.png
tap $(first $picture_row)
wait 90
screenshot $out/picture.png
tap $(mid 0)
wait 40
back
wait 90
screenshot $out/category-after.png
tap $(first $picture_row)
wait 40
screenshot $out/start-over.png
back
wait 30
back
wait 40
tap $(tab 1)
wait 40
screenshot $out/gallery.png
tap $(first 72 $work_row 2)
wait 40
screenshot $out/gallery-choice.png
tap $(mid 82)
wait 40
screenshot $out/confirm-delete.png
tap $(mid 79)
wait 40
back
wait 40
screenshot $out/quit.png
tap $(mid 4)
wait 40
quit
SCRIPT
  SDL_VIDEODRIVER=offscreen "$app" --headless --script "$data/script.txt" --data-dir "$data/app" > "$data/log.txt" 2>&1 \
    || { cat "$data/log.txt" >&2; exit 1; }
  rm -rf "$data"
  echo "$out"; ls "$out"
}

shoot 1080x1920 2.88 375 666.67 2
shoot 1536x2048 3.003 511.5 682 3
