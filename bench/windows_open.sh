#!/usr/bin/env bash
# Opening the settings and history windows from the tray menu: the time from choosing the
# menu item to the window's first frame (first and later opens), and the resident memory each
# window adds. Runs inside scripts/with-desktop; prints figures, asserts nothing.
#   bench/windows_open.sh [RUNS]   (from the repo root, after scripts/build)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SUSSO_DESKTOP_ROOT:-}" ]; then exec scripts/with-desktop "$0" "$@"; fi

runs=${1:-3}
susso=$PWD/build/src/cli/susso
now_ms() { date +%s%3N; }
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }

# The tray icon's centre, from the window tree (the tray host is the "trayer" panel).
tray_icon() {
  { xwininfo -root -tree 2>/dev/null || true; } | awk '/\("panel" "trayer"\)/ {t=1} t && /\("susso" "Susso"\)/ {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-]/) { split($i, s, /[x+-]/); w = s[1]; h = s[2] }
    for (i = 1; i <= NF; i++) if ($i ~ /^\+-?[0-9]+\+-?[0-9]+$/) { split(substr($i, 2), p, "+") }
    print p[1] + int(w / 2), p[2] + int(h / 2); exit }'
}

# Waits for a line matching $2 in the log $1 past byte $3; prints the line.
wait_log() {
  for _ in $(seq 2000); do
    if tail -c +"$3" "$1" | grep -m1 -E "$2"; then return 0; fi
    sleep 0.005
  done
  echo "windows_open: no \"$2\" in the log" >&2; exit 1
}

# Opens the item $1 rows down the tray menu; prints "menu-to-frame-ms app-reported-ms".
open_item() {
  local log=$1 steps=$2 name=$3 mark
  xdotool mousemove $icon click 3
  sleep 0.6
  for _ in $(seq "$steps"); do xdotool key Down; done
  mark=$(($(stat -c %s "$log") + 1))
  local t0; t0=$(now_ms)
  xdotool key Return
  local line; line=$(wait_log "$log" "$name window: first frame after [0-9]+ ms" "$mark")
  local t1; t1=$(now_ms)
  echo "$((t1 - t0)) $(echo "$line" | sed -E 's/.*after ([0-9]+) ms.*/\1/')"
}

declare -A first later app_first app_later added
for window in settings history; do first[$window]=0; later[$window]=0; app_first[$window]=0; app_later[$window]=0; added[$window]=0; done

for _ in $(seq "$runs"); do
  home=$(mktemp -d)
  mkdir -p "$home/config/Susso"
  printf '[General]\nfirstRunDone=true\n' > "$home/config/Susso/susso.conf"
  log=$home/log
  XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data QT_LOGGING_RULES='com.orvane.susso.*.debug=true' \
    "$susso" >"$log" 2>&1 &
  pid=$!
  wait_log "$log" "launch finished" 1 >/dev/null
  icon=""
  for _ in $(seq 200); do icon=$(tray_icon); [ -n "$icon" ] && break; sleep 0.05; done
  sleep 2
  for pair in "settings 4" "history 3"; do
    set -- $pair; window=$1; steps=$2
    before=$(rss_kib "$pid")
    read -r ms app_ms < <(open_item "$log" "$steps" "$window")
    first[$window]=$((first[$window] + ms)); app_first[$window]=$((app_first[$window] + app_ms))
    sleep 1.5
    added[$window]=$((added[$window] + $(rss_kib "$pid") - before))
    xdotool key Escape; sleep 0.8
    read -r ms app_ms < <(open_item "$log" "$steps" "$window")
    later[$window]=$((later[$window] + ms)); app_later[$window]=$((app_later[$window] + app_ms))
    xdotool key Escape; sleep 0.8
  done
  kill "$pid"; wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  sleep 1
done

for window in settings history; do
  echo "$window window: menu choice to first frame, first open $((first[$window] / runs)) ms" \
       "(app's own count $((app_first[$window] / runs)) ms), later opens $((later[$window] / runs)) ms" \
       "($((app_later[$window] / runs)) ms); resident memory added by the first open $((added[$window] / runs)) KiB" \
       "(mean of $runs runs)"
done
