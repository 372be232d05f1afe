#!/usr/bin/python3
"""Reads a desktop entry the way the desktop does and prints what it found: records separated
by 0x1E, fields of a record by 0x1F, UTF-8. The records: the name; the Exec words; the icon; the
window class; NoDisplay; the MIME types; then one record per action: its id, its name and its
Exec words.

The entry is read with python3-xdg; the Exec values are unescaped as string values and split
into words by GLib's shell parser, which the desktop's launcher uses, "%%" becoming "%".
"""
import sys

from gi.repository import GLib
from xdg.DesktopEntry import DesktopEntry


def unescape(value):
    out = []
    i = 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(
                value[i + 1], "\\" + value[i + 1]))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def words(exec_value):
    ok, argv = GLib.shell_parse_argv(unescape(exec_value))
    assert ok
    return [word.replace("%%", "%") for word in argv]


def main():
    entry = DesktopEntry(sys.argv[1])
    main_group = "Desktop Entry"
    records = [
        [unescape(entry.get("Name", group=main_group))],
        words(entry.get("Exec", group=main_group)),
        [unescape(entry.get("Icon", group=main_group))],
        [entry.get("StartupWMClass", group=main_group)],
        [entry.get("NoDisplay", group=main_group)],
        entry.get("MimeType", group=main_group, list=True),
    ]
    for action in entry.get("Actions", group=main_group, list=True):
        group = "Desktop Action " + action
        records.append([action, unescape(entry.get("Name", group=group))] +
                       words(entry.get("Exec", group=group)))
    sys.stdout.buffer.write("\x1e".join("\x1f".join(r) for r in records).encode("utf-8"))


if __name__ == "__main__":
    main()
