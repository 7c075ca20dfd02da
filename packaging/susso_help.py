"""Reads what the built `susso` says about itself: `susso --help` for the commands and the
program's own options, `susso COMMAND --help` for each command's usage. The man page and the
shell completion are written from this, so they say what the program says."""

import os
import re
import subprocess
from dataclasses import dataclass, field

# A line of a list: an indented term, two or more spaces, its meaning.
ITEM = re.compile(r"^ {2,}(\S.*?) {2,}(\S.*)$")
# Qt wraps a long meaning onto lines indented past the terms.
CONTINUATION = re.compile(r"^ {8,}(\S.*)$")
HEADING = re.compile(r"^([A-Z][A-Za-z ]*):$")
CHOICES = re.compile(r"one of ([\w.-]+(?:, [\w.-]+)+)")


@dataclass
class Item:
    term: str
    meaning: str

    @property
    def options(self):
        """The option names the term spells: "-h, --help" gives ["-h", "--help"]."""
        return [word for word in re.split(r"[ ,]+", self.term) if word.startswith("-")]

    @property
    def takes_value(self):
        return self.term.startswith("-") and len(self.term.replace(", ", ",").split()) > 1

    @property
    def choices(self):
        found = CHOICES.search(self.meaning)
        return found.group(1).split(", ") if found else []


@dataclass
class Section:
    heading: str  # empty for the lines before any heading
    parts: list = field(default_factory=list)  # in the help's order: paragraphs (str) and Items

    @property
    def paragraphs(self):
        return [part for part in self.parts if isinstance(part, str)]

    @property
    def items(self):
        return [part for part in self.parts if isinstance(part, Item)]


@dataclass
class Command:
    name: str
    summary: str
    usage: str = ""
    sections: list = field(default_factory=list)

    def items(self):
        return [item for section in self.sections for item in section.items]

    def positionals(self):
        """The usage's placeholders outside brackets: "FILE…", "output", "NAME"."""
        rest = self.usage.split(None, 2)[2] if len(self.usage.split()) > 2 else ""
        rest = re.sub(r"\[[^\]]*\]", " ", rest)
        return [word for word in rest.split() if not word.startswith("-")]

    def positional_choices(self):
        words = []
        for placeholder in self.positionals():
            for item in self.items():
                if item.term == placeholder:
                    words += item.choices
        return words


@dataclass
class Help:
    version: str
    usage: str
    description: list  # paragraphs
    commands: list
    options: list  # the program's own: Items


def run(binary, *args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0")
    done = subprocess.run([binary, *args], capture_output=True, text=True, env=env, timeout=60)
    if done.returncode != 0:
        raise SystemExit(f"{binary} {' '.join(args)} failed ({done.returncode}): {done.stderr}")
    return done.stdout


def parse_sections(lines):
    """Splits a help into sections under "Heading:" lines, each with its paragraphs (lines at
    the margin, joined up to a blank line) and items (indented "term  meaning" lines)."""
    sections = [Section("")]
    open_paragraph = False
    for line in lines:
        section = sections[-1]
        if not line.strip():
            open_paragraph = False
        elif heading := HEADING.match(line):
            sections.append(Section(heading.group(1)))
            open_paragraph = False
        elif CONTINUATION.match(line) and section.parts and isinstance(section.parts[-1], Item):
            section.parts[-1].meaning += " " + line.strip()
        elif item := ITEM.match(line):
            section.parts.append(Item(item.group(1), item.group(2)))
            open_paragraph = False
        elif open_paragraph:
            section.parts[-1] += " " + line.strip()
        else:
            section.parts.append(line.strip())
            open_paragraph = True
    return [s for s in sections if s.parts]


def usage_of(lines):
    if not lines or not lines[0].startswith("Usage: "):
        raise SystemExit(f"a help that does not start with its usage: {lines[:1]}")
    return lines[0][len("Usage: "):]


def read(binary):
    lines = run(binary, "--help").splitlines()
    usage = usage_of(lines)
    sections = parse_sections(lines[1:])
    listed = next((s for s in sections if s.heading == "Commands"), None)
    if listed is None:
        raise SystemExit("susso --help lists no commands")
    description = [p for s in sections if s.heading == "" for p in s.paragraphs]
    commands, options = [], []
    for item in listed.items:
        if item.term.startswith("-"):
            options.append(item)
            continue
        command = Command(item.term, item.meaning)
        own = run(binary, command.name, "--help").splitlines()
        command.usage = usage_of(own)
        command.sections = parse_sections(own[1:])
        commands.append(command)
    version = run(binary, "--version").split()[-1]
    return Help(version, usage, description, commands, options)
