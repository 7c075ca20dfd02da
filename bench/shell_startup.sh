#!/usr/bin/env bash
# Cold start of the app to tray-ready, and the idle CPU of the running shell.
# Runs inside scripts/with-desktop; prints figures, asserts nothing.
#   bench/shell_startup.sh [RUNS]   (from the repo root, after scripts/build)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SUSSO_DESKTOP_ROOT:-}" ]; then exec scripts/with-desktop "$0" "$@"; fi

runs=${1:-5}
susso=build/src/cli/susso
now_ms() { date +%s%3N; }
tray_has_susso() { xwininfo -root -tree 2>/dev/null | grep -q '("susso" "Susso")'; }

# The floor: starting the same executable for a command that only prints.
floor_total=0
for _ in $(seq "$runs"); do
  t0=$(now_ms); "$susso" --version >/dev/null; t1=$(now_ms)
  floor_total=$((floor_total + t1 - t0))
done

total=0; best=999999
for i in $(seq "$runs"); do
  home=$(mktemp -d); export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
  t0=$(now_ms)
  "$susso" >/dev/null 2>&1 &
  pid=$!
  until tray_has_susso; do sleep 0.01; done
  t1=$(now_ms)
  ms=$((t1 - t0)); total=$((total + ms)); ((ms < best)) && best=$ms
  if [ "$i" -eq "$runs" ]; then
    # Idle CPU over 10 s once the app has settled.
    sleep 2
    hz=$(getconf CLK_TCK)
    read -r a < <(awk '{print $14+$15}' /proc/$pid/stat)
    sleep 10
    read -r b < <(awk '{print $14+$15}' /proc/$pid/stat)
    idle=$(awk -v d=$((b - a)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * d / hz / 10 }')
    rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  while tray_has_susso; do sleep 0.05; done
done

echo "cold start to tray icon: mean $((total / runs)) ms, best ${best} ms over $runs runs"
echo "process floor (susso --version): mean $((floor_total / runs)) ms"
echo "idle CPU of the running shell: ${idle}% of one core over 10 s; resident memory ${rss} KiB"
