#!/usr/bin/env python3
"""Writes the images of the audio-CD track-list page as SVG.

- The glyphs of its image buttons that the data-disc page does not have (Shuffle, Equalizer,
  the settings of normalisation and pauses, Move Down, Move Up): 20 x 20 per button and state
  (iconNAME_STATE.svg), drawn like gen_compilation_icons.py draws Add, Remove and Play, on the
  same tiles.
- The pictures of the track list's context menu, 16 x 16: Add (menu_Musicdisc), Remove
  (menu_remove) and Save items as text (menu_saveastxt).

The files are written into resources/skins/default/default/images/; the build rasterises them.

Usage: gen_playlist_icons.py [output folder]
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


def glyph_shuffle(c):
    return (f'<path d="M3 6h3.5c4 0 5 8 9 8H17M3 14h3.5c1.6 0 2.6-1.3 3.5-2.8M12.2 7.7'
            f'C13 6.7 14 6 15.5 6H17" {stroke(c, 1.7)}/>'
            f'<path d="M14.8 3.8L17 6l-2.2 2.2M14.8 11.8L17 14l-2.2 2.2" {stroke(c, 1.7)}/>')


def glyph_equalizer(c):
    bars = ""
    for x, knob in ((5, 12), (10, 6), (15, 10)):
        bars += f'<path d="M{x} 3.5v13" {stroke(c, 1.3)}/>'
        bars += f'<rect x="{x - 2.2}" y="{knob - 1.4}" width="4.4" height="2.8" rx="1" fill="{c}"/>'
    return bars


def glyph_settings(c):
    teeth = "".join(
        f'<rect x="8.6" y="1.8" width="2.8" height="4" rx="0.8" fill="{c}" '
        f'transform="rotate({angle} 10 10)"/>' for angle in range(0, 360, 45))
    return teeth + f'<circle cx="10" cy="10" r="5.4" {stroke(c, 2.2)}/>'


def glyph_movedown(c):
    return f'<path d="M10 3.5v12M5 10.5l5 5 5-5" {stroke(c, 2.2)}/>'


def glyph_moveup(c):
    return f'<path d="M10 16.5v-12M5 9.5l5-5 5 5" {stroke(c, 2.2)}/>'


GLYPHS = {
    "iconshuffle": glyph_shuffle,
    "iconequalizer": glyph_equalizer,
    "iconsettings": glyph_settings,
    "iconmovedown": glyph_movedown,
    "iconmoveup": glyph_moveup,
}


def menu_add():
    return (f'<circle cx="7" cy="8" r="6" fill="#E8EEF6" stroke="{SLATE}" stroke-width="1.2"/>'
            f'<circle cx="7" cy="8" r="1.6" fill="{SLATE}"/>'
            f'<path d="M12.5 9.5v6M9.5 12.5h6" {stroke(ACCENT, 1.8)}/>')


def menu_remove():
    return (f'<path d="M3 4.5h10M6.5 4.5V3h3v1.5M4.3 4.5l.7 9h6l.7-9" {stroke(SLATE, 1.3)}/>'
            f'<path d="M6.8 7v4.5M9.2 7v4.5" {stroke(SLATE, 1.1)}/>')


def menu_saveastxt():
    return (f'<path d="M3.5 1.5h6l3 3v10h-9z" fill="#FFFFFF" stroke="{SLATE}" '
            f'stroke-width="1.2" stroke-linejoin="round"/>'
            f'<path d="M9.5 1.5v3h3" {stroke(SLATE, 1.1)}/>'
            f'<path d="M5.5 7.5h5M5.5 10h5M5.5 12.5h3" {stroke(ACCENT, 1.1)}/>')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "resources", "skins", "default", "default", "images")
    files = {}
    for state, (_fill, _border, glyph) in STATES.items():
        for name, draw in GLYPHS.items():
            files[f"{name}_{state}.svg"] = svg(
                20, draw(glyph), f"The glyph of the track list's {name[4:]} button, {state}.")
    files["menu_Musicdisc.svg"] = svg(16, menu_add(), "Add tracks: a disc with a plus.")
    files["menu_remove.svg"] = svg(16, menu_remove(), "Remove: a waste bin.")
    files["menu_saveastxt.svg"] = svg(16, menu_saveastxt(), "Save items as text: a text page.")
    for name, text in sorted(files.items()):
        with open(os.path.join(out, name), "w", encoding="utf-8") as handle:
            handle.write(text)


if __name__ == "__main__":
    main()
