#!/usr/bin/env bash
# Makes the filter list's sample thumbnails (assets/filters/previews/<id>.png): a shipped picture is
# coloured by tintara-cli paint, rendered through every filter by tintara-cli render and shrunk.
# Usage: tools/filters/make-previews.sh BUILD_DIR   (needs ImageMagick's convert)
set -euo pipefail
build=${1:?usage: make-previews.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
cli="$build/tools/cli/tintara-cli"
picture=${PREVIEW_PICTURE:-3}
segments="$root/assets/PictureImages/Segments/image_${picture}.png"
outlines="$root/assets/PictureImages/Outlines/image_${picture}_outlines.png"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen

# A lively sample: a grid of taps in a cycle of colours, a few of them gradients.
colors=(E85D5D F2A541 F7D547 7BC86C 4FB3D9 6C7FD8 B07CD8 F28AB2)
{
  echo "tool Fill"
  i=0
  for y in 0.06 0.18 0.3 0.42 0.5 0.58 0.7 0.82 0.94; do
    for x in 0.06 0.18 0.3 0.42 0.5 0.58 0.7 0.82 0.94; do
      echo "color #${colors[$((i % 8))]}"
      echo "tap $x $y"
      i=$((i + 3))
    done
  done
  echo "tool GradientRadial"
  echo "color #FFD36E #F2709C"
  echo "tap 0.5 0.5"
  echo "save"
} > "$scratch/sample.txt"

mkdir -p "$scratch/work" "$root/assets/filters/previews"
"$cli" paint --segments "$segments" --outlines "$outlines" --work "$scratch/work" --name sample \
  --script "$scratch/sample.txt" --out "$scratch/painted.png" --size 64 >/dev/null
ids=$(grep -o '"id": *"[^"]*"' "$root/assets/filters/filters.json" | sed 's/.*"\([^"]*\)"$/\1/')
for id in $ids; do
  "$cli" render --segments "$segments" --outlines "$outlines" --work "$scratch/work" --name sample \
    --filter "$id" --out "$scratch/$id.png" --size 384
  convert "$scratch/$id.png" -filter Box -resize 96x96 -strip -colors 96 "PNG8:$root/assets/filters/previews/$id.png"
  echo "$id: $(stat -c %s "$root/assets/filters/previews/$id.png") bytes"
done
