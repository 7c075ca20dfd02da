#!/usr/bin/env bash
# history_kill_trial.sh [TRIALS] : kills a process that keeps adding to the history with SIGKILL
# at random moments, TRIALS times (300), and checks after each kill that history.json decodes
# and holds every entry whose write had finished. Prints the counts.
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-300}
child=build/bench/bench_history_kill_child
[ -x "$child" ] || { echo "build first: scripts/build" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

undecodable=0; lost=0; writes=0
for ((t = 1; t <= trials; t++)); do
  dir=$work/trial; rm -rf "$dir"; mkdir -p "$dir"
  "$child" run "$dir" > "$work/out" &
  pid=$!
  # Anywhere from before the first write to after several.
  sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.2 + (r / 32767) * 2.3 }')"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  finished=$(tail -n 1 "$work/out" 2>/dev/null || true); finished=${finished:-0}
  writes=$((writes + $(wc -l < "$work/out")))
  set +e; "$child" check "$dir" "$finished"; rc=$?; set -e
  case $rc in
    0) ;;
    3) undecodable=$((undecodable + 1)); echo "trial $t: history.json does not decode" ;;
    *) lost=$((lost + 1)); echo "trial $t: finished entries missing (finished $finished)" ;;
  esac
done
echo "trials: $trials   writes confirmed before the kills: $writes   undecodable files: $undecodable   trials with finished entries lost: $lost"
