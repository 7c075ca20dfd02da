"""The man page and the bash completion written at build time say what the program says:
every command of `susso --help` has its section in susso.1 and every option of a command's own
--help is there; tab completes the commands, the options, the hotkey names and the engine ids,
and file names only where a command takes files.
    test_help_pages.py SUSSO_BINARY PACKAGING_BUILD_DIR"""

import gzip
import os
import re
import subprocess
import sys
import tempfile

binary, made = sys.argv[1:3]
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def help_of(*command):
    done = subprocess.run([binary, *command, "--help"], capture_output=True, text=True,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    check(done.returncode == 0 and done.stdout.startswith("Usage: "),
          f"susso {' '.join(command)} --help: exit {done.returncode}, {done.stdout[:80]!r} {done.stderr[:200]!r}")
    return done.stdout


with gzip.open(os.path.join(made, "susso.1.gz"), "rt", encoding="utf-8") as f:
    man = f.read()
plain = man.replace("\\-", "-")

top = help_of()
commands = re.findall(r"^  ([a-z]+) {2,}\S", top.split("Commands:", 1)[1], re.M)
check({"transcribe", "history", "face", "press", "release", "toggle", "cancel"} <= set(commands),
      f"susso --help lists {commands}")
for option in re.findall(r"^  (--[a-z-]+) ", top, re.M):
    check(f'.B "{option}"\n' in plain, f"the man page does not describe {option}")
for command in commands:
    check(f'.SS "{command}"\n' in man, f"the man page has no section for {command}")
    own = help_of(command)
    usage = own.splitlines()[0][len("Usage: "):].replace("…", "...")
    check(f'.B "{usage}"\n' in plain, f"the man page does not give the usage {usage!r}")
    for option in set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", own)):
        check(re.search(rf"^\.B .*(?<![\w-]){re.escape(option)}(?![\w-])", plain, re.M),
              f"the man page does not describe {command} {option}")

# Where groff is installed (lintian brings it), the page must render without a warning.
if subprocess.run(["sh", "-c", "command -v groff"], capture_output=True).returncode == 0:
    rendered = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z"], input=man, capture_output=True, text=True)
    check(rendered.returncode == 0 and not rendered.stderr, f"groff: {rendered.stderr}")

completion = os.path.join(made, "susso.bash")
files = tempfile.mkdtemp()
open(os.path.join(files, "take.wav"), "w").close()


def complete(line):
    """What tab offers after `line` (the last word is the one being completed)."""
    words = line.split(" ")
    script = (f"source {completion}; COMP_WORDS=({' '.join(repr(w) for w in words)}); "
              f"COMP_CWORD={len(words) - 1}; _susso; printf '%s\\n' \"${{COMPREPLY[@]}}\"")
    done = subprocess.run(["bash", "-c", script], capture_output=True, text=True, cwd=files)
    check(done.returncode == 0 and not done.stderr, f"completing {line!r}: {done.stderr}")
    return set(filter(None, done.stdout.splitlines()))


hotkeys = {"toggleListen", "showPanel", "pasteDictate", "rewriteSelection", "pasteLastTranscript"}
cases = [
    ("susso ", set(commands) | {"--help", "--version"}),
    ("susso tr", {"transcribe"}),
    ("susso press ", hotkeys),
    ("susso toggle paste", {"pasteDictate", "pasteLastTranscript"}),
    ("susso release showPanel ", set()),
    ("susso cancel ", set()),
    ("susso history --", {"--last", "--json"}),
    ("susso history --last ", set()),
    ("susso transcribe --engine whisper-sm", {"whisper-small"}),
    ("susso transcribe --language ", set()),
    ("susso transcribe ", {"take.wav"}),
    ("susso transcribe --", {"--engine", "--language", "--raw"}),
    ("susso face --mo", {"--mood"}),
    ("susso face ", {"take.wav"}),
]
for line, expected in cases:
    got = complete(line)
    check(got == expected, f"completing {line!r} offers {sorted(got)}, not {sorted(expected)}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
