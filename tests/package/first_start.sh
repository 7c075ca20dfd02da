#!/usr/bin/env bash
# Inside scripts/with-desktop, as a user Susso has never met: the installed /usr/bin/susso
# opens its first-run window ("Welcome to Susso") and draws it.
set -uo pipefail

log=$(mktemp)
QT_LOGGING_RULES='com.orvane.susso.*.debug=true' /usr/bin/susso >"$log" 2>&1 &
pid=$!
shown=""
for _ in $(seq 300); do
  if grep -q 'first-run window: first frame after' "$log" &&
     [ -n "$(xdotool search --onlyvisible --name '^Welcome to Susso$' 2>/dev/null)" ]; then
    shown=yes
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
if [ -z "$shown" ]; then
  cat "$log"
  echo "FAIL: no first-run window for $(id -un) within 30 s" >&2
  rm -f "$log"
  exit 1
fi
echo "$(id -un) sees the first-run window of the installed susso"
rm -f "$log"
