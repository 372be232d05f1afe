#!/usr/bin/env python3
"""Writes the images of the rip flow's select-tracks page as SVG.

- The glyphs of its image buttons that the other pages do not have (Capitalization, Select All,
  Select None): 20 x 20 per button and state (iconNAME_STATE.svg), on the tiles of
  gen_compilation_icons.py.
- The pictures of the cover menu, 16 x 16: Load File (menu_coverart_file), Internet Search
  (menu_coverart_internet) and Clear (menu_coverart_clear).
- The cover preview: the empty disc behind a jewel case (disc_empty, 254 x 226, the cover's
  place at 32, 4, 218 x 218) and the case's shine drawn over the cover (disc_shine).

The files are written into resources/skins/default/default/images/; the build rasterises them.

Usage: gen_rip_icons.py [output folder]
"""

import os
import sys

from skin_palette import ACCENT, BORDER, SLATE
from skin_palette import BUTTON_STATES as STATES


def svg(width, height, body, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  <!-- {comment} -->\n  {body}\n</svg>\n')


def stroke(c, width=2.0):
    return (f'fill="none" stroke="{c}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"')


def glyph_capitalize(c):
    # A capital and a small "a", drawn as strokes so that no font is needed.
    return (f'<path d="M2.5 16L7 4l4.5 12M4.2 11.8h5.6" {stroke(c, 1.8)}/>'
            f'<path d="M17.5 10.5v5.5M17.5 12.8a2.6 2.6 0 1 0 0 .1" {stroke(c, 1.6)}/>')


def box(x, y, c, checked):
    body = f'<rect x="{x}" y="{y}" width="7" height="7" rx="1.2" {stroke(c, 1.3)}/>'
    if checked:
        body += f'<path d="M{x + 1.6} {y + 3.6}l1.6 1.7 2.8-3.4" {stroke(c, 1.4)}/>'
    return body


def glyph_selectall(c):
    return "".join(box(x, y, c, True) for x, y in ((2, 2), (11, 2), (2, 11), (11, 11)))


def glyph_selectnone(c):
    return "".join(box(x, y, c, False) for x, y in ((2, 2), (11, 2), (2, 11), (11, 11)))


GLYPHS = {
    "iconcapitalize": glyph_capitalize,
    "iconselectall": glyph_selectall,
    "iconselectnone": glyph_selectnone,
}


def menu_file():
    return (f'<path d="M1.5 4.5h4l1.2 1.5h7.8v8h-13z" fill="#E8EEF6" stroke="{SLATE}" '
            f'stroke-width="1.2" stroke-linejoin="round"/>'
            f'<path d="M4 12.5l2.6-3 2 2 1.6-1.6 2.3 2.6" {stroke(ACCENT, 1.2)}/>')


def menu_internet():
    return (f'<circle cx="8" cy="8" r="6.3" fill="#E8EEF6" stroke="{SLATE}" stroke-width="1.2"/>'
            f'<path d="M1.9 8h12.2M8 1.7c-2.4 2.6-2.4 10 0 12.6M8 1.7c2.4 2.6 2.4 10 0 12.6" '
            f'{stroke(ACCENT, 1.1)}/>')


def menu_clear():
    return (f'<rect x="2" y="2" width="12" height="12" rx="2" fill="#FFFFFF" stroke="{SLATE}" '
            f'stroke-width="1.2"/>'
            f'<path d="M5.2 5.2l5.6 5.6M10.8 5.2l-5.6 5.6" {stroke("#C0392B", 1.6)}/>')


def disc_empty():
    # The disc slides out of the case to the left; the case shows an empty, pale front with a
    # note where the cover goes.
    disc = (f'<circle cx="104" cy="113" r="102" fill="url(#silver)" stroke="{BORDER}" '
            f'stroke-width="1.5"/>'
            f'<circle cx="104" cy="113" r="20" fill="#FFFFFF" stroke="{BORDER}"/>'
            f'<circle cx="104" cy="113" r="7" fill="#E2E7ED"/>')
    case = (f'<rect x="28" y="1" width="225" height="224" rx="4" fill="#F7F9FB" '
            f'stroke="#9AA5B1" stroke-width="2"/>'
            f'<rect x="32" y="4" width="218" height="218" fill="url(#front)"/>'
            f'<path d="M133 72v62a14 11 0 1 1-6-9V84l34-8v46a14 11 0 1 1-6-9V69z" '
            f'fill="#C5D3E6"/>')
    defs = ('<defs>'
            '<radialGradient id="silver" cx="0.45" cy="0.4" r="0.7">'
            '<stop offset="0" stop-color="#FDFDFE"/><stop offset="0.55" stop-color="#D9DFE6"/>'
            '<stop offset="0.8" stop-color="#EEF1F5"/><stop offset="1" stop-color="#C8D0DA"/>'
            '</radialGradient>'
            '<linearGradient id="front" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#EEF3FA"/><stop offset="1" stop-color="#DCE5F1"/>'
            '</linearGradient></defs>')
    return defs + disc + case


def disc_shine():
    # The case's hinge and a soft diagonal gloss; transparent everywhere else.
    return ('<defs><linearGradient id="gloss" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.55"/>'
            '<stop offset="0.45" stop-color="#FFFFFF" stop-opacity="0.08"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>'
            '</linearGradient></defs>'
            '<path d="M32 4h150L32 150z" fill="url(#gloss)"/>'
            '<rect x="32" y="4" width="218" height="218" fill="none" stroke="#FFFFFF" '
            'stroke-opacity="0.6" stroke-width="1.5"/>'
            '<rect x="28" y="1" width="6" height="224" fill="#9AA5B1" fill-opacity="0.35"/>')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "resources", "skins", "default", "default", "images")
    files = {}
    for state, (_fill, _border, glyph) in STATES.items():
        for name, draw in GLYPHS.items():
            files[f"{name}_{state}.svg"] = svg(
                20, 20, draw(glyph), f"The glyph of the select-tracks {name[4:]} button, {state}.")
    files["menu_coverart_file.svg"] = svg(16, 16, menu_file(), "Cover from a file: a folder.")
    files["menu_coverart_internet.svg"] = svg(16, 16, menu_internet(),
                                              "Cover from the Internet: a globe.")
    files["menu_coverart_clear.svg"] = svg(16, 16, menu_clear(), "Clear the cover: a cross.")
    files["disc_empty.svg"] = svg(254, 226, disc_empty(),
                                  "The cover preview without a cover: a disc and its case.")
    files["disc_shine.svg"] = svg(254, 226, disc_shine(), "The case's shine over the cover.")
    for name, text in sorted(files.items()):
        with open(os.path.join(out, name), "w", encoding="utf-8") as handle:
            handle.write(text)


if __name__ == "__main__":
    main()
