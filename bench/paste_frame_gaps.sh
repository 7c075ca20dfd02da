#!/usr/bin/env bash
# The bot's frame intervals while a dictation is pasted, on X11 (scripts/with-desktop) and on
# sway (scripts/with-wayland, the app through XWayland, the clipboard through wl-clipboard):
# the longest gap and the distribution, beside the same run's frames outside the pastes.
#   bench/paste_frame_gaps.sh [REPETITIONS]   (from the repo root, after building the target
#   bench_paste_frame_gaps and the app)
set -euo pipefail
cd "$(dirname "$0")/.."
reps=${1:-5}
bench=${SUSSO_BENCH_BIN:-$PWD/build/bench/bench_paste_frame_gaps}
scripts/with-desktop "$bench" "$reps"
SUSSO_XWAYLAND=1 scripts/with-wayland "$bench" "$reps"
