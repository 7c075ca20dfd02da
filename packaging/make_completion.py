"""Writes the bash completion of `susso` from the built program's own help: the commands, each
command's options, the values an option or argument takes where its help says "one of …"
(engine ids, hotkey names), and file names where a command takes files.
    make_completion.py SUSSO_BINARY OUTPUT"""

import shlex
import sys

import susso_help


def words(values):
    return shlex.quote(" ".join(values))


def script(help):
    first = [c.name for c in help.commands] + [o for item in help.options for o in item.options]
    lines = [
        "# bash completion for susso, written from its --help at build time",
        "_susso() {",
        '    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}',
        "    COMPREPLY=()",
        "    if ((COMP_CWORD == 1)); then",
        f'        COMPREPLY=($(compgen -W {words(first)} -- "$cur"))',
        "        return",
        "    fi",
        '    case "${COMP_WORDS[1]}" in',
    ]
    for command in help.commands:
        options = [o for item in command.items() for o in item.options]
        lines.append(f"    {shlex.quote(command.name)})")
        valued = [item for item in command.items() if item.takes_value]
        if valued:
            lines.append('        case "$prev" in')
            for item in valued:
                pattern = "|".join(shlex.quote(o) for o in item.options)
                reply = f'COMPREPLY=($(compgen -W {words(item.choices)} -- "$cur"))' if item.choices else ":"
                lines.append(f"            {pattern}) {reply}; return ;;")
            lines.append("        esac")
        if options:
            lines.append('        if [[ $cur == -* ]]; then')
            lines.append(f'            COMPREPLY=($(compgen -W {words(options)} -- "$cur")); return')
            lines.append("        fi")
        choices = command.positional_choices()
        if choices:
            # One name, right after the command.
            lines.append(f'        ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W {words(choices)} -- "$cur"))')
        elif command.positionals():
            lines.append('        compopt -o filenames 2>/dev/null')
            lines.append('        COMPREPLY=($(compgen -f -- "$cur"))')
        lines.append("        ;;")
    lines += ["    esac", "}", "complete -F _susso susso"]
    return "\n".join(lines) + "\n"


def main():
    binary, output = sys.argv[1:3]
    with open(output, "w", encoding="utf-8") as out:
        out.write(script(susso_help.read(binary)))


if __name__ == "__main__":
    main()
