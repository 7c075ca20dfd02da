"""The AppStream metainfo passes appstreamcli's pedantic validation, and what it points at is
there: the menu entry it launches, the program it provides, a committed PNG behind every
screenshot address, and a release entry for the version being built, as the Debian changelog
has.
    test_metainfo.py SOURCE_DIR VERSION"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

source, version = sys.argv[1:3]
resources = os.path.join(source, "resources")
metainfo = os.path.join(resources, "com.orvane.susso.metainfo.xml")
raw = "https://github.com/orvane/susso/raw/main/"
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


validated = subprocess.run(["appstreamcli", "validate", "--pedantic", "--no-net", metainfo],
                           capture_output=True, text=True)
# Every finding counts, the pedantic ones too: each is printed as "X: id:line: tag …".
findings = [line for line in validated.stdout.splitlines() if re.match(r"^[EWIP]: ", line)]
check(validated.returncode == 0 and not findings,
      f"appstreamcli validate --pedantic: exit {validated.returncode}\n{validated.stdout}{validated.stderr}")

component = ET.parse(metainfo).getroot()
entry_id = component.findtext("launchable[@type='desktop-id']")
entry = os.path.join(resources, entry_id or "")
check(os.path.isfile(entry), f"the launchable {entry_id!r} is not a file in resources/")
if os.path.isfile(entry):
    with open(entry, encoding="utf-8") as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    binary = component.findtext("provides/binary")
    check(fields.get("Exec", "").split()[:1] == [binary],
          f"the entry runs {fields.get('Exec')!r}, the metainfo provides the binary {binary!r}")
    check(fields.get("Icon") == component.findtext("id"),
          f"the entry's icon {fields.get('Icon')!r} is not the component id")

images = component.findall("screenshots/screenshot/image")
check(len(images) > 0, "no screenshots")
for image in images:
    url = image.text.strip()
    check(url.startswith(raw), f"{url} is not an address in the repository ({raw}…)")
    path = os.path.join(source, url[len(raw):])
    if not os.path.isfile(path):
        check(False, f"{url} has no file at {path}")
        continue
    with open(path, "rb") as f:
        check(f.read(8) == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")

releases = [r.get("version") for r in component.findall("releases/release")]
check(releases[:1] == [version], f"the newest release is {releases[:1]}, the build is {version}")
with open(os.path.join(source, "packaging", "changelog"), encoding="utf-8") as f:
    top = re.match(r"^susso \(([^)]+)\)", f.readline())
check(top and top.group(1) == version, f"the Debian changelog's newest entry is not {version}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
