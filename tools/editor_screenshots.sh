#!/usr/bin/env bash
# Pictures of the level editor, driven headless by scripted input: a new level, a shipped level with its
# live checks, a selected object's properties with a refused value, a solved level's winning line, and
# a room played in place.
# Usage: tools/editor_screenshots.sh WEBLINE OUT_DIR
set -euo pipefail
W=${1:?the webline executable}
OUT=${2:?a folder for the pictures}
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ROOT=$(cd "$(dirname "$0")/.." && pwd)

"$W" edit "$WORK/new_level.json" --offscreen --screenshot 0.1:"$OUT/editor_new_level.png" >/dev/null

# The sword at the ramp's foot dragged into the ramp: the live checks flag the overlap at once.
cp "$ROOT/content/levels/level21.json" "$WORK/level21.json"
cat > "$WORK/checks.jsonl" <<'SCRIPT'
{"t":0.2,"pointer":"down","wx":-1.55,"wy":0.9}
{"t":0.3,"pointer":"move","wx":-0.9,"wy":0.9}
{"t":0.4,"pointer":"up","wx":-0.2,"wy":0.9}
SCRIPT
"$W" edit "$WORK/level21.json" --offscreen --script "$WORK/checks.jsonl" \
    --screenshot 0.6:"$OUT/editor_live_checks.png" >/dev/null

# A sword dragged in from the palette, then a health it cannot have typed into its field.
cp "$ROOT/content/levels/level15.json" "$WORK/level15.json"
cat > "$WORK/properties.jsonl" <<'SCRIPT'
{"t":0.2,"pointer":"down","palette":"Enemies/SwordNormalEnemy"}
{"t":0.3,"pointer":"move","wx":-2,"wy":6}
{"t":0.4,"pointer":"up","wx":-2.5,"wy":7.6}
{"t":0.6,"pointer":"down","field":"maxHealth"}
{"t":0.62,"pointer":"up","field":"maxHealth"}
{"t":0.7,"text":"\"lots\""}
{"t":0.8,"key":"return"}
SCRIPT
"$W" edit "$WORK/level15.json" --offscreen --script "$WORK/properties.jsonl" \
    --screenshot 0.9:"$OUT/editor_properties.png" >/dev/null

cp "$ROOT/content/levels/level3.json" "$WORK/level3.json"
cat > "$WORK/solve.jsonl" <<'SCRIPT'
{"t":0.1,"key":"s"}
{"t":0.3,"wait":"solve"}
SCRIPT
"$W" edit "$WORK/level3.json" --offscreen --script "$WORK/solve.jsonl" \
    --screenshot 0.2:"$OUT/editor_solving.png" --screenshot 0.4:"$OUT/editor_solved.png" >/dev/null

# Play in place of a room that is not a numbered level: the HUD names it by its own "name" (before the
# gunner's first bullet ends the run).
cp "$ROOT/tests/scenes/enemy_gun/level.json" "$WORK/gunner_room.json"
printf '{"t":0.1,"key":"p"}\n' > "$WORK/play.jsonl"
"$W" edit "$WORK/gunner_room.json" --offscreen --script "$WORK/play.jsonl" \
    --screenshot 4:"$OUT/editor_play_in_place.png" >/dev/null
ls "$OUT"/editor_*.png
