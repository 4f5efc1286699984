#!/usr/bin/env bash
# Fills a local maker's console with simulated players and a few real game runs, then keeps the
# backend running until Ctrl-C. The console token is written to build/console-demo/settings.json
# (readable by this user only) and never printed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/release}
PORT=${PORT:-8080}
PLAYERS=${PLAYERS:-3000}
DEMO=build/console-demo
rm -rf "$DEMO" && mkdir -p "$DEMO"
umask 077
printf '{"consoleToken": "%s"}\n' "$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')" > "$DEMO/settings.json"
"$BUILD/webline-backend" --port "$PORT" --data-dir "$DEMO/db" --settings "$DEMO/settings.json" &
BACKEND=$!
trap 'kill $BACKEND 2>/dev/null' EXIT
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$PORT/worldtime" >/dev/null && break; sleep 0.1; done
"$BUILD/webline-backend" demo --url "http://127.0.0.1:$PORT/collect" --players "$PLAYERS"
# A few real runs of the game, playing the first levels' committed solutions, through the real
# collector path.
python3 - "$PORT" "$DEMO" <<'PY'
import json, sys
port, demo = sys.argv[1], sys.argv[2]
s = json.load(open("content/settings/HarbitonAppSettings.json"))
s["remoteConfigUrl"] = f"http://127.0.0.1:{port}/remote-config"
s["analyticsCollectorUrl"] = f"http://127.0.0.1:{port}/collect"
json.dump(s, open(f"{demo}/sdk.json", "w"))
PY
for n in 1 2 3; do
  sol=content/levels/solutions/level$n.jsonl
  [ -f "$sol" ] || continue
  WEBLINE_SDK_SETTINGS="$DEMO/sdk.json" WEBLINE_WORLD_TIME_URL= "$BUILD/app/webline" sim --data-dir "$DEMO/run$n" \
    --level content/levels/level$n.json --set CountTutorialFinish=3 --set "关卡=$n" --script "$sol" --seconds 40 >/dev/null 2>&1 || true
done
echo "console-demo: open http://127.0.0.1:$PORT/console (the token is in $DEMO/settings.json); Ctrl-C stops it"
wait $BACKEND
