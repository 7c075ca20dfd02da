#!/usr/bin/env bash
# The first-run window of the real app: time from its show to its first frame, time from the
# app's start to that frame, and the resident memory the window adds (a first start against
# a start that skips onboarding). Runs inside scripts/with-desktop; prints figures only.
#   bench/first_run_window.sh [RUNS]   (from the repo root, after scripts/build)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SUSSO_DESKTOP_ROOT:-}" ]; then exec scripts/with-desktop "$0" "$@"; fi

runs=${1:-3}
susso=build/src/cli/susso
now_ms() { date +%s%3N; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# Starts the app in a fresh home; $1 = yes for a new user. Prints "<ms to frame> <rss kB>",
# or "- <rss kB>" when no first-run window is expected.
one_start() {
  local home log pid t0 line frame=-
  home=$(mktemp -d)
  mkdir -p "$home/config/Susso" "$home/data"
  [ "$1" = yes ] || printf '[General]\nfirstRunDone=true\n' >"$home/config/Susso/susso.conf"
  log=$home/log
  t0=$(now_ms)
  XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data QT_LOGGING_RULES='com.orvane.susso.*.debug=true' \
    "$susso" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 3000); do
    if [ "$1" = yes ]; then
      line=$(grep -m1 -o 'first-run window: first frame after [0-9]* ms' "$log" || true)
      if [ -n "$line" ]; then frame="${line##* after }"; frame="${frame% ms}/$(( $(now_ms) - t0 ))"; break; fi
    else
      grep -q 'launch finished' "$log" && break
    fi
    sleep 0.01
  done
  sleep 4
  echo "$frame $(rss_kb "$pid")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  rm -rf "$home"
}

for i in $(seq "$runs"); do
  read -r frame with <<<"$(one_start yes)"
  read -r _ without <<<"$(one_start no)"
  echo "run $i: first frame ${frame%/*} ms after show, ${frame#*/} ms after start; resident ${with} kB with the window, ${without} kB without: $(( (with - without) / 1024 )) MB added"
done
