#!/bin/sh
# Screenshots of the coloring screen with each of its sheets open, on a phone (1080x1920) and a
# tablet (1536x2048), written to out/controls/. Run from the repository after `make build`.
set -e
cd "$(dirname "$0")/.."
app=build/src/main/tintara
out=out/controls
mkdir -p "$out"

# shoot SIZE NAME TOOL_X TOOL_Y MASTER_X MASTER_Y NEXT_X NEXT_Y THUMB_X THUMB_Y
shoot() {
    size=$1 name=$2
    script=$(mktemp)
    cat > "$script" <<SCRIPT
screen $size
wait 90
tap ${9} ${10}
wait 120
screenshot $out/$name-screen.png
tap $7 $8
wait 30
screenshot $out/$name-paged.png
tap $3 $4
wait 40
screenshot $out/$name-tools.png
back
wait 30
tap $5 $6
wait 40
screenshot $out/$name-master.png
back
wait 30
quit
SCRIPT
    SDL_VIDEODRIVER=offscreen "$app" --headless --script "$script" --data-dir "$(mktemp -d)" > "$out/$name.log" 2>&1
    rm -f "$script"
}

shoot 1080x1920 phone 121 1834 959 1834 1017 1592 246 480
shoot 1536x2048 tablet 126 1790 1410 1874 1224 1874 246 480
echo "screenshots in $out"
