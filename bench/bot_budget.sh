#!/usr/bin/env bash
# What the floating bot costs: CPU of the whole app over 30 s while the bot idles (a still and an
# animated mood), while the pointer engages it, and while it spins; resident memory; and the
# time from showing the window to its first frame with the face. CPU is split by thread so it
# says where the time goes: the main thread (ticks, face hand-over), the render thread and
# llvmpipe's workers (drawing, texture uploads), and the pool threads (face bakes).
# Runs inside scripts/with-desktop (software GL); prints figures, asserts nothing.
#   bench/bot_budget.sh [SECONDS [RUN...]]   (from the repo root, after scripts/build)
# RUN is any of still, animated, engaged, spinning (all four when none is named).
# SUSSO_BIN=path measures another build of the app.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SUSSO_DESKTOP_ROOT:-}" ]; then exec scripts/with-desktop "$0" "$@"; fi

seconds=${1:-30}
shift || true
runs=${*:-still animated engaged spinning}
susso=${SUSSO_BIN:-$PWD/build/src/cli/susso}
hz=$(getconf CLK_TCK)

# ticks per thread group: "main render llvmpipe pool other"
thread_ticks() {
  local pid=$1
  for t in /proc/"$pid"/task/*; do
    local comm; comm=$(cat "$t/comm" 2>/dev/null) || continue
    local ticks; ticks=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$t/stat" 2>/dev/null) || continue
    case "$comm" in
      susso) echo "main $ticks" ;;
      QSGRenderThread) echo "render $ticks" ;;
      llvmpipe*) echo "llvmpipe $ticks" ;;
      "Thread (pooled)") echo "pool $ticks" ;;
      *) echo "other $ticks" ;;
    esac
  done | awk '{ s[$1] += $2 } END { printf "%d %d %d %d %d\n", s["main"], s["render"], s["llvmpipe"], s["pool"], s["other"] }'
}

# run NAME MOOD ACTION: starts the app, lets it settle, runs ACTION in the background for the
# measured span, and prints the figures.
run() {
  local name=$1 mood=$2 action=$3
  local home; home=$(mktemp -d)
  # A user past onboarding: the first-run window would add its own frames and memory.
  mkdir -p "$home/config/Susso"; printf '[General]\nfirstRunDone=true\n' >"$home/config/Susso/susso.conf"
  xdotool mousemove 5 790
  local log=$home/log
  SUSSO_BOT_MOOD=$mood XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
    QT_LOGGING_RULES='com.orvane.susso.bot.debug=true' "$susso" >"$log" 2>&1 &
  local pid=$!
  for _ in $(seq 300); do grep -q "bot: first frame" "$log" && break; sleep 0.05; done
  local first; first=$(sed -n 's/.*first frame \([0-9]*\) ms.*/\1/p' "$log" | head -1)
  local id; id=$(xdotool search --onlyvisible --name '^Susso bot$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  local cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
  sleep 3
  local helper=""
  case "$action" in
    near) ( while :; do for dx in -120 -90 -60 -90; do xdotool mousemove $((cx + dx)) $((cy - 40)); sleep 0.5; done; done ) & helper=$! ;;
    spin) xdotool mousemove "$cx" "$cy"
          ( while :; do xdotool click --repeat 3 --delay 150 1; sleep 0.8; done ) & helper=$! ;;
  esac
  sleep 0.5
  read -r m0 r0 l0 p0 o0 < <(thread_ticks "$pid")
  local t0; t0=$(date +%s.%N)
  sleep "$seconds"
  read -r m1 r1 l1 p1 o1 < <(thread_ticks "$pid")
  local t1; t1=$(date +%s.%N)
  [ -n "$helper" ] && { kill "$helper"; wait "$helper" 2>/dev/null || true; }
  local rss; rss=$(awk '/VmRSS/ {print int($2 / 1024)}' /proc/"$pid"/status)
  local mem; mem=$(awk '/^(RssAnon|RssFile|RssShmem):/ { printf "%s %d  ", $1, $2 / 1024 }' /proc/"$pid"/status)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  local stats; stats=$(grep "bot: last 10 s" "$log" | tail -1 | sed 's/.*last 10 s: //')
  rm -rf "$home"
  awk -v n="$name" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
      -v m=$((m1 - m0)) -v r=$((r1 - r0)) -v l=$((l1 - l0)) -v p=$((p1 - p0)) -v o=$((o1 - o0)) \
      -v rss="$rss" -v first="$first" -v stats="$stats" -v mem="$mem" 'BEGIN {
    s = t1 - t0; pc = 100 / hz / s
    printf "%-24s %6.2f %%  main %5.2f  render %5.2f  llvmpipe %5.2f  bake %5.2f  other %5.2f   RSS %3d MB   first frame %s ms\n",
      n, (m + r + l + p + o) * pc, m * pc, r * pc, l * pc, p * pc, o * pc, rss, first
    printf "%-24s last 10 s: %s;  MB %s\n", "", stats, mem
  }'
}

echo "CPU in % of one core over ${seconds} s (whole process, by thread); software GL"
for r in $runs; do
  case "$r" in
    still) run "idle, still (bored)" bored none ;;
    animated) run "idle, animated (galaxy)" galaxy none ;;
    engaged) run "engaged (pointer near)" galaxy near ;;
    spinning) run "spinning (rev taps)" bored spin ;;
    *) echo "no run named $r" >&2; exit 2 ;;
  esac
done
