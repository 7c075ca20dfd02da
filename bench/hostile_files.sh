#!/usr/bin/env bash
# hostile_files.sh : runs the built app (build/src/cli/susso) against what other programs, a
# full disk or a crowd can leave in its way, each case in its own private home, and prints
# what survived: whether the app started, whether the history was kept, whether the user was
# told. Builds nothing; runs inside scripts/with-desktop. As root, the app runs as "nobody"
# (root reads any file, so an unreadable history needs another user) and a full data folder is
# a small tmpfs mounted for the run; without root that case is skipped.
set -uo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
app=$repo/build/src/cli/susso
[ -x "$app" ] || { echo "build first: scripts/build" >&2; exit 2; }

# One history entry in the file's own form.
entries_json() {  # COUNT [TEXT]
  python3 - "$1" "${2:-A transcript worth keeping.}" <<'PY'
import json, sys, uuid
n, text = int(sys.argv[1]), sys.argv[2]
print(json.dumps([{"id": str(uuid.UUID(int=i + 1)).upper(), "createdAt": "2026-03-01T09:30:00Z", "text": f"{text} {i}",
                   "durationSeconds": 3.0, "chunkCount": 1, "source": "dictate", "engine": "whisper-local"}
                  for i in range(n)], separators=(",", ":")))
PY
}

# The most entries any readable history file in FOLDER holds (the file, its pending file, the
# copies kept aside).
most_entries() {
  python3 - "$1" <<'PY'
import json, os, stat, sys
best = 0
for name in os.listdir(sys.argv[1]):
    path = os.path.join(sys.argv[1], name)
    try:
        if not name.endswith(".json") or not stat.S_ISREG(os.stat(path).st_mode): continue
        with open(path, "rb") as f: data = json.load(f)
        if isinstance(data, list): best = max(best, len(data))
    except (OSError, ValueError): pass
print(best)
PY
}

# The SHA-1 of a regular file; nothing for anything else (reading a pipe would wait forever).
digest() { [ -f "$1" ] && sha1sum "$1" 2>/dev/null | cut -c1-40; }

# ---- inside the desktop: run each prepared case -------------------------------------------
if [ "${1:-}" = --run-cases ]; then
  cases=$2
  printf '%-28s %-9s %-32s %-6s %s\n' case started "history kept" told notes
  for dir in "$cases"/*/; do
    dir=${dir%/}; name=$(basename "$dir")
    [ -f "$dir/skip" ] && { printf '%-28s %-9s %-32s %-6s %s\n' "$name" - - - "$(cat "$dir/skip")"; continue; }
    mkdir -p "$dir/runtime" "$dir/config/Susso" && chmod 700 "$dir/runtime"
    printf 'firstRunDone=true\n' > "$dir/config/Susso/susso.conf"
    data=$dir/data/Susso
    before=$(cat "$dir/digest" 2>/dev/null)
    env XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" TMPDIR="$dir/runtime" \
      QT_QPA_PLATFORM=xcb QT_LOGGING_RULES='com.orvane.susso.*.debug=true' \
      timeout 120 "$app" > "$dir/app.log" 2>&1 &
    pid=$!
    started=no
    for _ in $(seq 300); do
      grep -q "launch finished" "$dir/app.log" && { started=yes; break; }
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    sleep 2  # the first save (a merge, a trim) is debounced
    notes=""
    if [ "$name" = 6-crowded-socket ] && [ $started = yes ]; then
      # 300 senders connect and say nothing; then a hotkey command and a second start.
      python3 -c '
import socket, sys, time
path, n, held = sys.argv[1], int(sys.argv[2]), []
for _ in range(n):
    s = socket.socket(socket.AF_UNIX)
    s.settimeout(2)
    try:
        s.connect(path)
        held.append(s)
    except OSError as e:
        print(f"{len(held)} connected, then {e.strerror or e};", flush=True)
        break
else:
    print(f"{len(held)} connected;", flush=True)
time.sleep(60)
' "$dir/runtime/susso/instance.sock" 300 > "$dir/crowd.log" 2>&1 &
      crowd=$!
      sleep 3
      t0=$(date +%s%N)
      env XDG_RUNTIME_DIR="$dir/runtime" TMPDIR="$dir/runtime" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" \
        timeout 20 "$app" cancel > "$dir/cancel.log" 2>&1
      rc=$?
      ms=$((($(date +%s%N) - t0) / 1000000))
      notes="$(cat "$dir/crowd.log" | tr '\n' ' ')command answered: $([ $rc = 0 ] && echo yes || echo "no (exit $rc: $(head -c 80 "$dir/cancel.log"))") in ${ms} ms"
      kill "$crowd" 2>/dev/null; wait "$crowd" 2>/dev/null
    fi
    # The app's peak memory (timeout's child) and what the data folder holds now.
    app_pid=$(pgrep -P "$pid" | head -n 1)
    peak=$(awk '/VmHWM/ {printf "%d MB", $2 / 1024}' "/proc/${app_pid:-0}/status" 2>/dev/null)
    alive=no; kill -0 "$pid" 2>/dev/null && alive=yes
    kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    [ $started = yes ] && [ $alive = no ] && started="then died"
    after=$(digest "$data/history.json")
    expected=$(cat "$dir/expect" 2>/dev/null || echo 0)
    kept=$(most_entries "$data" 2>/dev/null || echo 0)
    case $name in
      1-fifo | 2-folder) [ -p "$data/history.json" ] || [ -d "$data/history.json" ] && history="left as it was" || history="REPLACED" ;;
      3-unreadable) history="$([ "$(stat -c %U:%a "$data/history.json")" = "$(cat "$dir/owner")" ] && echo "left as it was" || echo "CHANGED: $(stat -c %U:%a "$data/history.json")")" ;;
      *) [ "$kept" -ge "$expected" ] && history="$kept of $expected entries" || history="LOST: $kept of $expected entries" ;;
    esac
    told=no; grep -q "showing the transcript panel" "$dir/app.log" && told=yes
    extra=$(grep -m1 -oE "(left untouched|can't be read|Couldn't save|No space left|history holds [0-9]+ entries)[^\"]{0,70}" "$dir/app.log" | sed "s|$dir/data/||g" | head -c 100)
    [ -n "$before" ] && [ -n "$after" ] && [ "$before" != "$after" ] && history="$history (file rewritten)"
    used=$(du -sm "$dir/data" 2>/dev/null | cut -f1)
    printf '%-28s %-9s %-32s %-6s %s\n' "$name" "$started" "$history" "$told" "peak ${peak:-?}, data ${used} MB; ${notes:-$extra}"
  done
  exit 0
fi

# ---- outside: prepare the cases, then run them in a private desktop ---------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/susso-hostile.XXXXXX")
chmod 755 "$work"
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
case_dir() { mkdir -p "$work/$1/data/Susso"; echo "$work/$1/data/Susso"; }

# 1. history.json is a named pipe: opening it for reading would wait for a writer forever.
d=$(case_dir 1-fifo); mkfifo "$d/history.json"
# 2. history.json is a folder.
d=$(case_dir 2-folder); mkdir "$d/history.json"; entries_json 3 > "$d/history.json/inside.json"
# 3. history.json the app may not read: another user's (root's, mode 600) when run as root, else mode 000.
d=$(case_dir 3-unreadable); entries_json 5 > "$d/history.json"; chmod 000 "$d/history.json"
# 4. history.json of 3 GB (sparse: zeros nobody wrote).
d=$(case_dir 4-oversized); truncate -s 3G "$d/history.json"
# 5. history.json over the cap of 1000 entries: the first save trims it, the rest are kept aside.
d=$(case_dir 5-over-the-cap); entries_json 1500 > "$d/history.json"; echo 1500 > "$work/5-over-the-cap/expect"
# 6. a crowd of connections on the app's socket that send nothing.
d=$(case_dir 6-crowded-socket); entries_json 5 > "$d/history.json"; echo 5 > "$work/6-crowded-socket/expect"
# 7. the data folder on a full disk, with transcripts waiting to be merged, so a save is due.
d=$(case_dir 7-full-data-folder)
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=512k tmpfs "$work/7-full-data-folder/data" 2>/dev/null; then
  mounted=$work/7-full-data-folder/data
  mkdir -p "$d"; entries_json 20 > "$d/history.json"; entries_json 2 "Saved while the file was away." > "$d/history.pending.json"
  dd if=/dev/zero of="$mounted/filler" bs=4k 2>/dev/null
  echo 20 > "$work/7-full-data-folder/expect"
else
  echo "needs root for a small filesystem" > "$work/7-full-data-folder/skip"
fi

if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$work"
  chown root:root "$work/3-unreadable/data/Susso/history.json"; chmod 600 "$work/3-unreadable/data/Susso/history.json"
  exec_as=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work" USER=nobody)
else
  exec_as=(env)
fi
for dir in "$work"/*/; do
  digest "$dir/data/Susso/history.json" > "$dir/digest"
  stat -c %U:%a "$dir/data/Susso/history.json" > "$dir/owner" 2>/dev/null
done
# HOSTILE_KEEP=1 keeps the cases' folders and logs.
[ "${HOSTILE_KEEP:-}" = 1 ] && { trap '[ -n "$mounted" ] && umount "$mounted"' EXIT; echo "kept in $work" >&2; }
"${exec_as[@]}" "$repo/scripts/with-desktop" "$repo/bench/hostile_files.sh" --run-cases "$work"
