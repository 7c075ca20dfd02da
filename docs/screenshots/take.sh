#!/usr/bin/env bash
# Takes the screenshots the AppStream metainfo shows (resources/com.orvane.susso.metainfo.xml),
# on the headless desktop:
#   desktop-listening.png   the real app listening with System speech to flite's voice in the
#                           virtual microphone: the transcript panel beside the bot
#   first-run-engines.png   the first-run window's engine step (bench/drive_first_run)
#   panel-collapsed.png     the panel collapsed to its last words (bench/drive_panel)
#   docs/screenshots/take.sh      (from anywhere, after scripts/build)
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${SUSSO_DESKTOP_ROOT:-}" ]; then exec scripts/with-desktop "$0" "$@"; fi

here=docs/screenshots
work=$(mktemp -d)
app=""
stop_app() { [ -z "$app" ] || { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null || true; app=""; }; }
trap 'stop_app; rm -rf "$work"' EXIT

build/bench/drive_panel --screenshots "$work" >/dev/null
build/bench/drive_first_run --screenshots "$work" >/dev/null
cp "$work/panel-collapsed.png" "$work/first-run-engines.png" "$here/"

# The real app, as a user who has been through the first run and picked System speech. The
# desktop stays black: with no compositor, what is see-through in Susso's windows shows black.
mkdir -p "$work/config/Susso"
printf '[General]\nfirstRunDone=true\ntranscriptionEngine=apple-speech\nlistenMode=5\ncleanupEnabled=false\n' \
  >"$work/config/Susso/susso.conf"
flite -voice kal16 -o "$work/raw.wav" \
  -t "The quick brown fox jumps over the lazy dog. Please call me tomorrow morning about the spring release."
sox -D "$work/raw.wav" -r 16000 -c 1 -b 16 "$work/speech.wav"
XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_LOGGING_RULES='com.orvane.susso.*.debug=true' \
  build/src/cli/susso >"$work/susso.log" 2>&1 &
app=$!
wait_log() {
  for _ in $(seq 300); do grep -qE "$1" "$work/susso.log" && return 0; sleep 0.1; done
  cat "$work/susso.log" >&2; echo "take.sh: no \"$1\" in the log" >&2; exit 1
}
wait_log 'launch finished'
sleep 2
xdotool key alt+shift+space
wait_log 'session state: recording'
paplay --device=vmic_sink "$work/speech.wav"
wait_log 'transcript: 1[0-9] words'
sleep 6

# The box around the panel and the bot, with a margin, within the screen.
read -r x y right bottom < <(xwininfo -root -tree | awk '/"Susso( bot)?": \("susso" "Susso"\)/ && !/22x22/ {
  for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-]/) { split($i, s, /[x+]/); w = s[1]; h = s[2] }
  for (i = 1; i <= NF; i++) if ($i ~ /^\+-?[0-9]+\+-?[0-9]+$/) { split(substr($i, 2), p, "+") }
  if (!n++ || p[1] < x) x = p[1]; if (n == 1 || p[2] < y) y = p[2]
  if (p[1] + w > r) r = p[1] + w; if (p[2] + h > b) b = p[2] + h }
  END { print x, y, r, b }')
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
margin=40
x=$((x > margin ? x - margin : 0)); y=$((y > margin ? y - margin : 0))
right=$((right + margin < screen_w ? right + margin : screen_w)); bottom=$((bottom + margin < screen_h ? bottom + margin : screen_h))
python3 "$here/grab_screen.py" "$here/desktop-listening.png" "$x" "$y" $((right - x)) $((bottom - y))
xdotool key alt+shift+space
sleep 1
stop_app
echo "take.sh: wrote $here/desktop-listening.png, first-run-engines.png and panel-collapsed.png"
