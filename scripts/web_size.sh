#!/usr/bin/env bash
# What a player downloads for the web build: each file's size as built and gzip-compressed (as
# scripts/web_serve.py sends it), and the total.
set -euo pipefail
SITE="${1:-$(dirname "$0")/../build/web}"
total=0; totalgz=0
for f in index.html index.js index.wasm index.data; do
  [ -f "$SITE/$f" ] || { echo "web_size: $SITE/$f missing" >&2; exit 1; }
  raw=$(stat -c %s "$SITE/$f"); gz=$(gzip -9 -c "$SITE/$f" | wc -c)
  total=$((total + raw)); totalgz=$((totalgz + gz))
  printf 'web: %-11s %9d bytes, %9d gzip\n' "$f" "$raw" "$gz"
done
printf 'web: %-11s %9d bytes, %9d gzip (%.1f MB)\n' total "$total" "$totalgz" "$(awk "BEGIN{print $totalgz / 1048576}")"
