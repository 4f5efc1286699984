#!/usr/bin/env bash
# Runs every fuzz target (or those named) on its committed corpus, all at once.
#   fuzz/run.sh [-t SECONDS] [-n RUNS] [TARGET...]   (whichever limit comes first)
# New inputs go to build/fuzz/corpus/<target>, never into the committed seeds; crashes, leaks and
# time-outs land in build/fuzz/findings/<target>. Exits non-zero when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=60
RUNS=""
while getopts "t:n:" opt; do
  case $opt in
    t) SECONDS_EACH=$OPTARG ;;
    n) RUNS=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
BIN=build/fuzz/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(level level_reader clip settings sdk_replies skin_map sim_script)
fi
limit=(-max_total_time="$SECONDS_EACH")
if [ -n "$RUNS" ]; then limit+=(-runs="$RUNS"); fi
pids=()
for t in "${targets[@]}"; do
  work=build/fuzz/corpus/$t findings=build/fuzz/findings/$t
  mkdir -p "$work" "$findings"
  # -timeout: one input taking over 10 s is a hang; -rss_limit_mb: one using 2 GB a runaway.
  ${FUZZ_NICE:+nice -n "$FUZZ_NICE"} "$BIN/fuzz_$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" >"build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$t.log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "build/fuzz/$t.log" | tail -1 || true)
  echo "fuzz_$t: $result, ${runs:-?} runs, ${cov:-cov: ?} (log build/fuzz/$t.log)"
  if [ $result = FAILED ]; then tail -40 "build/fuzz/$t.log"; fi
done
exit $status
