#!/usr/bin/env bash
# Takes the screenshots the AppStream metainfo shows (resources/com.orvane.susso.metainfo.xml):
# the transcript panel and the first-run window, drawn by the real views over stand-in data
# (bench/drive_panel, bench/drive_first_run) on the headless desktop.
#   docs/screenshots/take.sh      (from anywhere, after scripts/build)
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${SUSSO_DESKTOP_ROOT:-}" ]; then exec scripts/with-desktop "$0" "$@"; fi

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
build/bench/drive_panel --screenshots "$shots"
build/bench/drive_first_run --screenshots "$shots"
for name in panel-listening panel-collapsed first-run-engines; do
  cp "$shots/$name.png" docs/screenshots/
done
