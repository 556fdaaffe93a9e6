#!/usr/bin/env bash
# Screenshots of the first-run terms, the reminders question, the review question and its thanks,
# and the settings tab in English and German, on a phone (1080x1920) and a tablet (1536x2048),
# played headless through the real app from an empty data folder:
# out/engagement-screenshots/<size>/*.png.
#   tools/engagement-screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
app="$build/src/main/tintara"
[ -x "$app" ] || { echo "no app at $app: run make build first" >&2; exit 1; }

# Per size: pixels per canvas unit, canvas width and height.
shoot() {
  local size=$1 scale=$2 width=$3 height=$4
  local out="$root/out/engagement-screenshots/$size"
  local data; data="$(mktemp -d)"
  mkdir -p "$out"
  at() { awk -v s="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * s, y * s }'; }
  mid() { at "$(awk -v w="$width" 'BEGIN { print w / 2 }')" "$(awk -v h="$height" -v d="$1" 'BEGIN { print h / 2 + d }')"; }
  tab() { at "$(awk -v w="$width" -v i="$1" 'BEGIN { print w * (2 * i + 1) / 6 }')" "$(awk -v h="$height" 'BEGIN { print h - 32 }')"; }
  right() { at "$(awk -v w="$width" -v d="$1" 'BEGIN { print w - d }')" "$2"; }
  local thumb; thumb="$(at 82 160)"
  cat > "$data/script.txt" <<SCRIPT
screen $size
wait 90
screenshot $out/terms.png
tap $(mid 94)
wait 40
tap $thumb
wait 90
tap $(mid 0)
wait 20
back
wait 90
screenshot $out/notifications.png
tap $(mid 98)
wait 40
tap $thumb
wait 30
tap $(mid 15)
wait 90
back
wait 90
tap $thumb
wait 30
tap $(mid 15)
wait 90
back
wait 90
screenshot $out/review.png
tap $(mid 90)
wait 40
tap $(tab 2)
wait 30
screenshot $out/settings.png
tap $(right 55 124)
wait 10
screenshot $out/settings-german.png
tap $(at 180 500)
wait 40
screenshot $out/thanks.png
tap $(mid 60)
wait 40
screenshot $out/settings-rated.png
quit
SCRIPT
  SDL_VIDEODRIVER=offscreen "$app" --headless --script "$data/script.txt" --data-dir "$data/app" > "$data/log.txt" 2>&1 \
    || { cat "$data/log.txt" >&2; exit 1; }
  rm -rf "$data"
  echo "$out"; ls "$out"
}

shoot 1080x1920 2.88 375 666.67
shoot 1536x2048 3.003 511.5 682
