#!/bin/sh
# Renders the cross-promotion sample video from the game itself: a scripted room played headless
# by `webline sim`, a picture every 1/15 s for 4 s, encoded to a small VP9 WebM at the ad's size,
# with a sound track of the game's own sounds at the times the run played them, over a quiet bed
# of a theme's music (tools/promo_soundtrack.py), encoded as Opus.
# The room fills the upper part of the screen: that part is kept, and the lower one (where the ad
# puts its title and button) is the room's own background colour, so no banner or HUD shows there.
# Usage: tools/make_promo_video.sh [path/to/webline] [out.webm]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
webline=${1:-$root/build/release/app/webline}
out=${2:-$root/content/promo/sample.webm}
room=$root/tests/scenes/object_rotator
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The room's swing and flight run from 5 s to 9 s.
set --
i=0
while [ $i -lt 60 ]; do
    t=$(awk "BEGIN { printf \"%.6f\", 5 + $i / 15 }")
    set -- "$@" --screenshot "$t:$work/$(printf 'f%03d' $i).png"
    i=$((i + 1))
done
WEBLINE_WORLD_TIME_URL= "$webline" sim --data-dir "$work/data" --level "$room/level.json" \
    --set CountTutorialFinish=3 --script "$room/script.jsonl" --seconds 9.2 --seed 1 \
    --trace "$work/trace.jsonl" "$@" >/dev/null
python3 "$root/tools/promo_soundtrack.py" "$work/trace.jsonl" 5 4 "$root/content" \
    "$root/content/music/rooftops.ogg" "$work/sound.wav"

ffmpeg -hide_banner -loglevel error -y -framerate 15 -i "$work/f%03d.png" -i "$work/sound.wav" \
    -vf "crop=540:600:0:0,scale=360:400:flags=bicubic,pad=360:640:0:0:color=0x2f4c77,format=yuv420p" -c:v libvpx-vp9 -b:v 400k -g 30 \
    -deadline good -cpu-used 2 -row-mt 1 -c:a libopus -b:a 64k -shortest -metadata title= "$out"
echo "$out: $(wc -c <"$out") bytes"
