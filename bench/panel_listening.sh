#!/usr/bin/env bash
# The transcript panel while a listening session runs: the meter moving at 30 Hz, a chunk's
# text every 10 s and the elapsed time ticking (a stand-in session drives the real panel and
# view). Prints the CPU of the whole process and its resident memory, beside the same panel
# shown with nothing changing. Runs inside scripts/with-desktop (software GL); asserts nothing.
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
