#!/usr/bin/env python3
"""Writes the images of the write-options strip's big toggles as SVG.

Every option has eight pictures, one per button state: a rounded 64 x 64 tile with the
option's glyph. Released, the tile is white with a slate glyph (the blue accent under the
mouse); pressed in, the tile is filled with the accent and the glyph is white, so that the
options that are on stand out in the row. Disabled tiles are pale in both. The colours are
those of the default skin (slate text, the start page's blue accent). The files are written
as icon_NAME_STATE.svg into resources/skins/default/default/images/; the build rasterises them
to PNG.

Usage: gen_option_icons.py [output folder]
"""

import os
import sys

from skin_palette import (ACCENT, ACCENT_HOVER, ACCENT_PRESSED, BUTTON_STATES, PALE_ACCENT,
                          PAPER)

# state: (tile fill, tile border, glyph colour)
STATES = dict(BUTTON_STATES,
              checkednormal=(ACCENT, ACCENT_PRESSED, PAPER),
              checkedhover=(ACCENT_HOVER, ACCENT, PAPER),
              checkedpressed=(ACCENT_PRESSED, "#1A4587", PAPER),
              checkeddisabled=(PALE_ACCENT, "#9AB3DA", "#EEF3FB"))


def disc(c, cx=32, cy=30, r=15, dashed=False):
    dash = ' stroke-dasharray="4.2 3"' if dashed else ""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{c}" '
            f'stroke-width="2.6"{dash}/>'
            f'<circle cx="{cx}" cy="{cy}" r="4" fill="none" stroke="{c}" stroke-width="2.2"/>')


def badge(c, tile, cx=43, cy=41, r=9):
    """A round badge at the lower right that cuts into the disc."""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r + 2}" fill="{tile}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{c}" stroke-width="2.4"/>')


def glyph_simulate(c, tile):
    # A disc drawn dashed (the laser stays off) with a test flask.
    return (disc(c, dashed=True) + badge(c, tile) +
            f'<path d="M40.6 35.6h4.8M41.6 35.8v3.4l-3.1 5.2a1.2 1.2 0 0 0 1 1.8h7.2a1.2 1.2 0 0 0 '
            f'1-1.8l-3.1-5.2v-3.4" fill="none" stroke="{c}" stroke-width="1.8" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def glyph_verify(c, tile):
    # A disc with a check mark: what was written is compared.
    return (disc(c) + badge(c, tile) +
            f'<path d="M38.8 41.2l3 3 5.6-6.2" fill="none" stroke="{c}" stroke-width="2.6" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def glyph_finalize(c, tile):
    # A disc with a closed padlock: nothing can be added afterwards.
    return (disc(c) + f'<circle cx="43" cy="41" r="11" fill="{tile}"/>'
            f'<rect x="36.5" y="39" width="13" height="10" rx="2" fill="{c}"/>'
            f'<path d="M39.5 39v-3a3.5 3.5 0 0 1 7 0v3" fill="none" stroke="{c}" '
            f'stroke-width="2.4"/>'
            f'<circle cx="43" cy="43.6" r="1.5" fill="{tile}"/>')


def glyph_disc_at_once(c, tile):
    # A disc that one unbroken arrow runs round: written in one go.
    return (f'<circle cx="32" cy="32" r="11" fill="none" stroke="{c}" stroke-width="2.4"/>'
            f'<circle cx="32" cy="32" r="3.5" fill="none" stroke="{c}" stroke-width="2"/>'
            f'<path d="M32 14.5a17.5 17.5 0 1 1-15.2 8.8" fill="none" stroke="{c}" '
            f'stroke-width="2.8" stroke-linecap="round"/>'
            f'<path d="M12.6 20.6l4.4 3.2 3.4-4.6" fill="none" stroke="{c}" stroke-width="2.8" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def glyph_cache_data(c, tile):
    # An arrow down into a hard disk: the data is copied there first.
    return (f'<rect x="15" y="35" width="34" height="14" rx="3" fill="none" stroke="{c}" '
            f'stroke-width="2.6"/>'
            f'<circle cx="42.5" cy="42" r="2" fill="{c}"/>'
            f'<path d="M20 42h12" stroke="{c}" stroke-width="2.2" stroke-linecap="round"/>'
            f'<path d="M32 13v15M25.5 22l6.5 6.5 6.5-6.5" fill="none" stroke="{c}" '
            f'stroke-width="2.8" stroke-linecap="round" stroke-linejoin="round"/>')


def glyph_format_disc(c, tile):
    # A disc laid out in sectors, as formatting does.
    spokes = "".join(
        f'<path d="M32 30m0 -6v-8" stroke="{c}" stroke-width="1.8" stroke-linecap="round" '
        f'transform="rotate({a} 32 30)"/>' for a in range(0, 360, 45))
    return (f'<circle cx="32" cy="30" r="15" fill="none" stroke="{c}" stroke-width="2.6"/>'
            f'<circle cx="32" cy="30" r="10" fill="none" stroke="{c}" stroke-width="1.4" '
            f'stroke-opacity="0.7"/>'
            f'<circle cx="32" cy="30" r="4" fill="none" stroke="{c}" stroke-width="2.2"/>' + spokes)


def glyph_shutdown_after_burn(c, tile):
    # The power symbol.
    return (f'<path d="M24.2 21.4a13 13 0 1 0 15.6 0" fill="none" stroke="{c}" stroke-width="3" '
            f'stroke-linecap="round"/>'
            f'<path d="M32 15v15" stroke="{c}" stroke-width="3" stroke-linecap="round"/>')


def glyph_play_sound_after_burn(c, tile):
    # A loudspeaker with two sound waves.
    return (f'<path d="M15 26h7l9-8v28l-9-8h-7z" fill="none" stroke="{c}" stroke-width="2.6" '
            f'stroke-linejoin="round"/>'
            f'<path d="M37 26.5a7 7 0 0 1 0 11M41.5 21.5a14 14 0 0 1 0 21" fill="none" '
            f'stroke="{c}" stroke-width="2.6" stroke-linecap="round"/>')


def glyph_disc_spanning_split_folder(c, tile):
    # A folder cut in two above two discs: its files may go onto different discs.
    return (f'<path d="M12 14h8.5l3 3h6.5v15H12z" fill="none" stroke="{c}" stroke-width="2.4" '
            f'stroke-linejoin="round"/>'
            f'<path d="M34 17h18v15H34z" fill="none" stroke="{c}" stroke-width="2.4" '
            f'stroke-linejoin="round"/>'
            f'<path d="M21 35.5v2.5M43 35.5v2.5" stroke="{c}" stroke-width="2" '
            f'stroke-linecap="round"/>'
            + disc(c, cx=21, cy=47, r=8).replace('r="4"', 'r="2.4"')
            + disc(c, cx=43, cy=47, r=8).replace('r="4"', 'r="2.4"'))


GLYPHS = {
    "simulate": glyph_simulate,
    "verify": glyph_verify,
    "finalize": glyph_finalize,
    "disc_at_once": glyph_disc_at_once,
    "cache_data": glyph_cache_data,
    "format_disc": glyph_format_disc,
    "shutdown_after_burn": glyph_shutdown_after_burn,
    "play_sound_after_burn": glyph_play_sound_after_burn,
    "disc_spanning_split_folder": glyph_disc_spanning_split_folder,
}


def picture(name, state):
    fill, border, colour = STATES[state]
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
        f'  <!-- Write-option toggle "{name}" ({state}); written by scripts/gen_option_icons.py. -->\n'
        f'  <rect x="1.5" y="1.5" width="61" height="61" rx="11" fill="{fill}" stroke="{border}" '
        'stroke-width="1.6"/>\n'
        f'  {GLYPHS[name](colour, fill)}\n'
        '</svg>\n')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "resources", "skins", "default", "default", "images")
    for name in GLYPHS:
        for state in STATES:
            with open(os.path.join(folder, f"icon_{name}_{state}.svg"), "w") as out:
                out.write(picture(name, state))


if __name__ == "__main__":
    main()
