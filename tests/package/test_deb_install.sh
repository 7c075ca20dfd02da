#!/usr/bin/env bash
# The Debian package from end to end: CPack makes it from this build; it holds the program and
# its files under /usr, AppStream finds its metainfo whole beside the menu entry, and it names
# its dependencies; lintian finds no error in it; apt-get installs it; a user the machine has
# never seen starts /usr/bin/susso on a headless desktop and gets the first-run window; apt-get
# remove leaves nothing of it under /usr.
#   test_deb_install.sh SOURCE_DIR BUILD_DIR VERSION
# Installing system-wide needs root: as anyone else it skips (exit 77).
set -euo pipefail
source_dir=$1 build_dir=$2 version=$3

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: installs a package system-wide, so it runs as root"; exit 77; fi
installed() { [[ $(dpkg-query -W -f='${db:Status-Abbrev}' susso 2>/dev/null) == i* ]]; }
if installed || [ -e /usr/bin/susso ]; then
  echo "FAIL: susso is already installed here; this test installs and removes its own copy" >&2
  exit 1
fi

work=$(mktemp -d)
chmod 755 "$work"
user=""
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"; }
cleanup() {
  if installed; then apt_get remove -y -qq susso >/dev/null 2>&1 || true; fi
  if [ -n "$user" ] && id "$user" >/dev/null 2>&1; then
    # What the harness did not stop is this user's alone, and this test made the user.
    for pid in $(ps -o pid= -u "$user"); do kill "$pid" 2>/dev/null || true; done
    sleep 1
    userdel "$user" 2>/dev/null || echo "could not remove the user $user" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Made from this build.
cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack did not make the package"; }
deb="$work/out/susso_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/out"; fail "no $(basename "$deb")"; }

# What it holds: the program and its files, all of them under /usr.
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$work/contents"
for path in /usr/bin/susso /usr/share/applications/com.orvane.susso.desktop \
    /usr/share/icons/hicolor/scalable/apps/com.orvane.susso.svg \
    /usr/share/icons/hicolor/48x48/apps/com.orvane.susso.png /usr/share/icons/hicolor/256x256/apps/com.orvane.susso.png \
    /usr/share/metainfo/com.orvane.susso.metainfo.xml /usr/share/man/man1/susso.1.gz \
    /usr/share/bash-completion/completions/susso /usr/share/doc/susso/copyright /usr/share/doc/susso/changelog.gz; do
  grep -qxF "$path" "$work/contents" || fail "the package does not hold $path"
done
outside=$(grep -vE '^/(usr(/.*)?)?$' "$work/contents" || true)
[ -z "$outside" ] || fail "the package puts files outside /usr: $outside"

# The metainfo as installed, with the menu entry and icon it names beside it.
mkdir "$work/tree"
dpkg-deb --extract "$deb" "$work/tree"
appstreamcli validate-tree --pedantic --no-net "$work/tree" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate-tree on the package's files"; }

# What it needs: the libraries dpkg-shlibdeps found, the QML modules the windows load, and the
# helpers and data it uses where present.
depends=$(dpkg-deb --field "$deb" Depends)
recommends=$(dpkg-deb --field "$deb" Recommends)
for needed in libqt6core6 libqt6quick6 libpulse0 libpocketsphinx3 qml6-module-qtquick-controls qml6-module-quick3d; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
for wanted in pocketsphinx-en-us wl-clipboard wtype; do
  [[ ", $recommends," == *", $wanted"[\ ,]* ]] || fail "Recommends lacks $wanted: $recommends"
done

# Lintian: no error (its warnings are printed for the log).
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
! grep -q '^E: ' "$work/lintian.log" || fail "lintian reports errors"

# Installed as a user would.
apt_get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
installed || fail "apt-get install left susso uninstalled"
[ "$(/usr/bin/susso --version)" = "susso $version" ] || fail "/usr/bin/susso --version: $(/usr/bin/susso --version)"

# A new, unprivileged user starts it on a desktop of their own. The harness and the check are
# copied where that user may read them, since the source tree may sit in root's home.
user="susso-pkg-$$"
useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
cp "$source_dir/scripts/with-desktop" "$source_dir/tests/package/first_start.sh" "$work/"
chmod 755 "$work/with-desktop" "$work/first_start.sh"
runuser -u "$user" -- env -i PATH=/usr/bin:/bin TMPDIR=/tmp \
    "$work/with-desktop" "$work/first_start.sh" || fail "the first start as $user did not show the first-run window"

# Removed, it leaves nothing of itself under /usr.
grep -E '^/usr/.+[^/]$' "$work/contents" | while read -r path; do [ -d "$path" ] || echo "$path"; done >"$work/files"
apt_get remove -y -qq susso >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
! installed || fail "apt-get remove left susso installed"
left=$(while read -r path; do [ -e "$path" ] && echo "$path"; done <"$work/files"
       find /usr -path /usr/local -prune -o -name '*susso*' -print)
[ -z "$left" ] || fail "left under /usr after removal: $left"
echo "the package made, installed, started for a new user and removed cleanly"
