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
# Waits (at most 20 s) until the tray shows a Susso icon ($1 = yes) or none ($1 = no).
wait_tray() {
  for _ in $(seq 2000); do
    if [ "$1" = yes ]; then tray_has_susso && return 0; else tray_has_susso || return 0; fi
    sleep 0.01
  done
  echo "shell_startup: the tray icon did not $([ "$1" = yes ] && echo appear || echo go)" >&2; exit 1
}

# The floor: starting the same executable for a command that only prints.
floor_total=0
for _ in $(seq "$runs"); do
  t0=$(now_ms); "$susso" --version >/dev/null; t1=$(now_ms)
  floor_total=$((floor_total + t1 - t0))
done

total=0; best=999999
for i in $(seq "$runs"); do
  home=$(mktemp -d)
  # A user past onboarding, as on every start but the first.
  mkdir -p "$home/config/Susso"; printf '[General]\nfirstRunDone=true\n' >"$home/config/Susso/susso.conf"
  t0=$(now_ms)
  XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data "$susso" >/dev/null 2>&1 &
  pid=$!
  wait_tray yes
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
  wait_tray no
done

echo "cold start to tray icon: mean $((total / runs)) ms, best ${best} ms over $runs runs"
echo "process floor (susso --version): mean $((floor_total / runs)) ms"
echo "idle CPU of the running shell: ${idle}% of one core over 10 s; resident memory ${rss} KiB"
