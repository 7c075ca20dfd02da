"""Writes the susso(1) man page from the built program's own help.
    make_man_page.py SUSSO_BINARY "ONE-LINE SUMMARY" OUTPUT"""

import re
import sys

import susso_help


OPTION = re.compile(r"(?<![\w-])--?[a-z][\w-]*")


def text(words):
    """Words for roff: its escape character escaped, options' minus signs as minus signs, and a
    line never starting with a request."""
    words = words.replace("\\", "\\e").replace("…", "...")
    words = OPTION.sub(lambda option: option.group().replace("-", "\\-"), words)
    return "\\&" + words if words.startswith((".", "'")) else words


def term(words):
    """An option, placeholder or usage in bold, every minus sign a minus sign."""
    words = words.replace("\\", "\\e").replace("…", "...").replace("-", "\\-").replace('"', '""')
    return f'.B "{words}"'


def items(items):
    lines = []
    for item in items:
        lines += [".TP", term(item.term), text(item.meaning)]
    return lines


def page(help, summary):
    lines = [
        f'.TH SUSSO 1 "" "Susso {help.version}" "User Commands"',
        ".SH NAME",
        f"susso \\- {text(summary[:1].lower() + summary[1:])}",
        ".SH SYNOPSIS",
        term(help.usage),
    ]
    for command in help.commands:
        lines.append(".br")
        lines.append(term(command.usage))
    lines.append(".SH DESCRIPTION")
    for paragraph in help.description:
        lines += [text(paragraph), ".PP"]
    lines.pop()
    lines += [".SH OPTIONS", *items(help.options), ".SH COMMANDS"]
    for command in help.commands:
        lines += [f'.SS "{text(command.name)}"', text(command.summary) + ".", ".PP", term(command.usage)]
        for section in command.sections:
            if section.heading:
                lines += [".PP", text(section.heading) + ":"]
            listing = []
            for part in section.parts + [""]:
                if isinstance(part, susso_help.Item):
                    listing.append(part)
                    continue
                if listing:
                    lines += [".RS", *items(listing), ".RE"]
                    listing = []
                if part:
                    lines += [".PP", text(part)]
    return "\n".join(lines) + "\n"


def main():
    binary, summary, output = sys.argv[1:4]
    with open(output, "w", encoding="utf-8") as out:
        out.write(page(susso_help.read(binary), summary))


if __name__ == "__main__":
    main()
