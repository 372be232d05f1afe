#!/usr/bin/env python3
"""Writes the images of the data-disc compilation page as SVG.

- The icon buttons (Add, Remove, New Folder, Rename, Play, Open): a 36 x 36 tile per button
  state (imagebutton_STATE.svg), white with a slate border, blue-edged under the mouse, filled
  pale blue when pressed and pale when disabled, and a 20 x 20 glyph per button and state
  (iconNAME_STATE.svg) drawn in slate, the blue accent under the mouse and when pressed, pale
  when disabled.
- Go Up (dirup.svg): a folder with an arrow pointing up, 16 x 16.

The colours are those of the default skin (slate text, the start page's blue accent). The files
are written into resources/skins/default/default/images/; the build rasterises them to PNG.

Usage: gen_compilation_icons.py [output folder]
"""

import os
import sys

from skin_palette import ACCENT, SLATE
from skin_palette import BUTTON_STATES as STATES


def svg(size, body, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n  <!-- {comment} -->\n  {body}\n</svg>\n')


def stroke(c, width=2.0):
    return (f'fill="none" stroke="{c}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"')


def folder(c, fill="none"):
    return (f'<path d="M2.5 5.5h5l1.6 1.8h8.4v9.2h-15z" fill="{fill}" stroke="{c}" '
            f'stroke-width="1.6" stroke-linejoin="round"/>')


def glyph_add(c):
    return f'<path d="M10 3.5v13M3.5 10h13" {stroke(c, 2.4)}/>'


def glyph_remove(c):
    return (f'<path d="M4 6h12M8 6V4h4v2M5.5 6l.9 10.5h7.2L14.5 6" {stroke(c, 1.7)}/>'
            f'<path d="M8.5 9v5M11.5 9v5" {stroke(c, 1.4)}/>')


def glyph_newfolder(c):
    return folder(c) + f'<path d="M10 9.5v5M7.5 12h5" {stroke(c, 1.7)}/>'


def glyph_rename(c):
    return (f'<path d="M3 16.5h14" {stroke(c, 1.4)}/>'
            f'<path d="M5 13.5l1-3.2 7.2-7.2 2.2 2.2-7.2 7.2z" {stroke(c, 1.6)}/>')


def glyph_play(c):
    return f'<path d="M6.5 4l9 6-9 6z" fill="{c}" stroke="{c}" stroke-width="1.2" stroke-linejoin="round"/>'


def glyph_open(c):
    return (f'<path d="M5 3.5h6.5l3.5 3.5v9.5H5z" {stroke(c, 1.6)}/>'
            f'<path d="M11.5 3.5V7H15" {stroke(c, 1.4)}/>'
            f'<path d="M7.5 10.5h5M7.5 13.5h5" {stroke(c, 1.3)}/>')


GLYPHS = {
    "iconadd": glyph_add,
    "iconremove": glyph_remove,
    "iconnewfolder": glyph_newfolder,
    "iconrename": glyph_rename,
    "iconplay": glyph_play,
    "iconopen": glyph_open,
}


def tile(fill, border):
    return (f'<rect x="0.75" y="0.75" width="34.5" height="34.5" rx="6" fill="{fill}" '
            f'stroke="{border}" stroke-width="1.5"/>')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "resources", "skins", "default", "default", "images")
    files = {}
    for state, (fill, border, glyph) in STATES.items():
        files[f"imagebutton_{state}.svg"] = svg(
            36, tile(fill, border), f"The icon buttons of the compilation page, {state}.")
        for name, draw in GLYPHS.items():
            files[f"{name}_{state}.svg"] = svg(
                20, draw(glyph), f"The glyph of the compilation page's {name[4:]} button, {state}.")
    files["dirup.svg"] = svg(
        16, folder(SLATE, "#E8EEF6") + f'<path d="M8.5 15V9.5M6 11.8l2.5-2.6 2.5 2.6" {stroke(ACCENT, 1.6)}/>',
        "Go Up: a folder with an arrow pointing up.")
    for name, text in sorted(files.items()):
        with open(os.path.join(out, name), "w", encoding="utf-8") as handle:
            handle.write(text)


if __name__ == "__main__":
    main()
