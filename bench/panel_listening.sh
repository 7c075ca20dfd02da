#!/usr/bin/env bash
# The transcript panel while a listening session runs. Two measurements of the CPU of the whole
# process and its resident memory:
#  1. the panel alone (bench/drive_panel): a stand-in session moves the meter at 30 Hz, adds a
#     chunk's text every 10 s and ticks the elapsed time; beside it the same panel standing still;
#  2. the app itself (susso) listening to flite speech in the virtual microphone with System
#     speech at 10 s chunks, first with the panel shown, then with it hidden (Escape).
# Runs inside scripts/with-desktop (software GL); asserts nothing.
#   bench/panel_listening.sh [SECONDS]   (from the repo root, after scripts/build)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SUSSO_DESKTOP_ROOT:-}" ]; then exec scripts/with-desktop "$0" "$@"; fi

seconds=${1:-30}
warmup=5
drive=build/bench/drive_panel
ticks=$(getconf CLK_TCK)

# CPU seconds (user + system) of a process so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
hwm_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }

measure() {  # mode → "cpu_percent rss_mb peak_mb"
  "$drive" "--$1" $((seconds + warmup + 5)) >/dev/null 2>&1 &
  local pid=$!
  sleep "$warmup"
  local c0 t0 c1 t1
  c0=$(cpu_ticks "$pid"); t0=$(date +%s%N)
  sleep "$seconds"
  c1=$(cpu_ticks "$pid"); t1=$(date +%s%N)
  local rss hwm
  rss=$(rss_kb "$pid"); hwm=$(hwm_kb "$pid")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  awk -v c=$((c1 - c0)) -v hz="$ticks" -v ns=$((t1 - t0)) -v rss="$rss" -v hwm="$hwm" \
    'BEGIN { printf "%.2f %.1f %.1f", 100 * c / hz / (ns / 1e9), rss / 1024, hwm / 1024 }'
}

read -r still_cpu still_rss still_hwm <<<"$(measure still)"
read -r live_cpu live_rss live_hwm <<<"$(measure listen)"
echo "panel shown, nothing changing: CPU ${still_cpu} % of a core, resident ${still_rss} MB (peak ${still_hwm} MB)"
echo "panel while listening:         CPU ${live_cpu} % of a core, resident ${live_rss} MB (peak ${live_hwm} MB)"
awk -v a="$live_cpu" -v b="$still_cpu" -v r="$live_rss" -v s="$still_rss" \
  'BEGIN { printf "listening costs %.2f percentage points of a core more; resident memory %+.1f MB\n", a - b, r - s }'
echo "(${seconds} s each after ${warmup} s to settle; QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-}, LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-}, QT_QUICK_BACKEND=${QT_QUICK_BACKEND:-default})"

# 2. The app itself.
susso=build/src/cli/susso
work=$(mktemp -d)
mkdir -p "$work/config/Susso"
printf '[General]\nfirstRunDone=true\ntranscriptionEngine=apple-speech\nlistenMode=10\ncleanupEnabled=false\n' \
  >"$work/config/Susso/susso.conf"
flite -voice kal16 -t "The quick brown fox jumps over the lazy dog. Please call me tomorrow morning. I would like a cup of coffee." \
  -o "$work/raw.wav"
sox -D "$work/raw.wav" -r 16000 -c 1 -b 16 "$work/speech.wav"
XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data "$susso" >"$work/susso.log" 2>&1 &
app=$!
for _ in $(seq 200); do xwininfo -root -tree 2>/dev/null | grep -q '("susso" "Susso")' && break; sleep 0.1; done
sleep 2
xdotool key alt+shift+space
for _ in $(seq 100); do grep -q 'session state: "recording"' "$work/susso.log" && break; sleep 0.1; done
( while true; do paplay --device=vmic_sink "$work/speech.wav" 2>/dev/null; sleep 0.5; done ) &
player=$!
sleep "$warmup"
window() {  # → "cpu_percent rss_mb"
  local c0 t0 c1 t1
  c0=$(cpu_ticks "$app"); t0=$(date +%s%N)
  sleep "$seconds"
  c1=$(cpu_ticks "$app"); t1=$(date +%s%N)
  awk -v c=$((c1 - c0)) -v hz="$ticks" -v ns=$((t1 - t0)) -v rss="$(rss_kb "$app")" \
    'BEGIN { printf "%.2f %.1f", 100 * c / hz / (ns / 1e9), rss / 1024 }'
}
read -r shown_cpu shown_rss <<<"$(window)"
xdotool key Escape
sleep 1
read -r hidden_cpu hidden_rss <<<"$(window)"
chunks=$(grep -c "transcript:" "$work/susso.log" || true)
xdotool key alt+shift+space
kill "$player" 2>/dev/null; wait "$player" 2>/dev/null || true
sleep 3
kill "$app" 2>/dev/null; wait "$app" 2>/dev/null || true
echo "susso listening (System speech, 10 s chunks), panel shown:  CPU ${shown_cpu} % of a core, resident ${shown_rss} MB"
echo "susso listening (System speech, 10 s chunks), panel hidden: CPU ${hidden_cpu} % of a core, resident ${hidden_rss} MB"
echo "(${chunks} chunk answers over both windows)"
rm -rf "$work"
