"""Pango's word wrapping of texts, as a reference for the wx modules' own wrapping.

Reads {"font": description, "cases": [{"text": ..., "width": pixels}, ...]} as JSON from the
file named by the first argument (standard input without one) and prints one line per case:
"1" or "0", a tab, and the lines Pango's word wrapping makes at that width separated by the
unit separator (every paragraph of the text laid out on its own, blanks at the end of a line
dropped). "1" says that the lines stay the same 2 pixels narrower and wider, so that rounding
of glyph widths cannot decide a break.
"""

import json
import sys

import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

NEAR = 2


def wrap(context, font, text, width):
    lines = []
    for paragraph in text.split("\n"):
        layout = Pango.Layout.new(context)
        layout.set_font_description(font)
        layout.set_wrap(Pango.WrapMode.WORD)
        layout.set_width(width * Pango.SCALE)
        layout.set_text(paragraph, -1)
        encoded = paragraph.encode("utf-8")
        for index in range(layout.get_line_count()):
            line = layout.get_line_readonly(index)
            piece = encoded[line.start_index:line.start_index + line.length]
            lines.append(piece.decode("utf-8").rstrip(" "))
    return lines


def main():
    if len(sys.argv) > 1:
        with open(sys.argv[1], encoding="utf-8") as source:
            request = json.load(source)
    else:
        request = json.load(sys.stdin)
    context = PangoCairo.FontMap.get_default().create_context()
    font = Pango.FontDescription.from_string(request["font"])
    out = open(sys.stdout.fileno(), "w", encoding="utf-8", closefd=False)
    for case in request["cases"]:
        text, width = case["text"], case["width"]
        lines = wrap(context, font, text, width)
        clear = all(wrap(context, font, text, width + d) == lines for d in (-NEAR, NEAR))
        out.write(("1" if clear else "0") + "\t" + "\x1f".join(lines) + "\n")
    out.flush()


if __name__ == "__main__":
    main()
