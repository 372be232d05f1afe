#!/usr/bin/env python3
"""Writes the default skin's page animations as one SVG per frame.

Every set is a short loop (or a one-shot picture for the done and failed sets) drawn on a
128 x 128 canvas in the default skin's colours: slate outlines, a silver disc, the blue accent
of the start page, green for success and red for failure. The frames are written as
NAME_NN.svg (zero-padded, so that they sort in playing order) into
resources/skins/default/default/animations/; the build rasterises them to PNG.

Usage: gen_animation_frames.py [output folder]
"""

import math
import os
import sys

OUTLINE = "#5E6875"
SOFT = "#9AA4B0"
ACCENT = "#3B7DD8"
ACCENT_LIGHT = "#BFD3F0"
GREEN = "#3AA45B"
RED = "#D64545"
ORANGE = "#E8842C"
VIOLET = "#5A4FCF"
PAPER = "#FFFFFF"

DEFS = """  <defs>
    <radialGradient id="silver" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0.25" stop-color="#F4F6F9"/>
      <stop offset="0.75" stop-color="#CBD3DD"/>
      <stop offset="1" stop-color="#EEF1F5"/>
    </radialGradient>
    <linearGradient id="metal" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#F4F6F9"/>
      <stop offset="1" stop-color="#C3CBD6"/>
    </linearGradient>
    <linearGradient id="folder" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#F6D98A"/>
      <stop offset="1" stop-color="#E2B24E"/>
    </linearGradient>
  </defs>
"""


def svg(body, comment):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" '
        'viewBox="0 0 128 128">\n'
        f"  <!-- {comment} -->\n" + DEFS + body + "</svg>\n"
    )


def point(cx, cy, r, degrees):
    a = math.radians(degrees - 90)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def arc(cx, cy, r, start, sweep, colour, width, extra=""):
    """A circular arc from start degrees (0 = top, clockwise) over sweep degrees."""
    if sweep >= 359.9:
        return (f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{colour}" '
                f'stroke-width="{width}" {extra}/>\n')
    if sweep <= 0:
        return ""
    x0, y0 = point(cx, cy, r, start)
    x1, y1 = point(cx, cy, r, start + sweep)
    large = 1 if sweep > 180 else 0
    return (f'  <path d="M {x0:.2f} {y0:.2f} A {r} {r} 0 {large} 1 {x1:.2f} {y1:.2f}" '
            f'fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'{extra}/>\n')


def disc(cx=64, cy=64, r=46, shine=None, label=None, label_colour=ACCENT):
    out = (f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#silver)" stroke="{OUTLINE}" '
           f'stroke-width="1.5"/>\n')
    if shine is not None:
        # A bright wedge that turns with the disc.
        x0, y0 = point(cx, cy, r - 2, shine - 18)
        x1, y1 = point(cx, cy, r - 2, shine + 18)
        out += (f'  <path d="M {cx} {cy} L {x0:.2f} {y0:.2f} A {r - 2} {r - 2} 0 0 1 '
                f'{x1:.2f} {y1:.2f} Z" fill="{PAPER}" fill-opacity="0.85"/>\n')
        x0, y0 = point(cx, cy, r - 2, shine + 162)
        x1, y1 = point(cx, cy, r - 2, shine + 198)
        out += (f'  <path d="M {cx} {cy} L {x0:.2f} {y0:.2f} A {r - 2} {r - 2} 0 0 1 '
                f'{x1:.2f} {y1:.2f} Z" fill="{PAPER}" fill-opacity="0.55"/>\n')
    out += (f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.33:.1f}" fill="#EEF1F5" stroke="{SOFT}" '
            f'stroke-width="1"/>\n')
    out += (f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.12:.1f}" fill="{PAPER}" stroke="{OUTLINE}" '
            f'stroke-width="1.5"/>\n')
    if label:
        out += (f'  <text x="{cx}" y="{cy + r * 0.62:.1f}" font-family="DejaVu Sans" '
                f'font-size="{r * 0.3:.0f}" font-weight="bold" text-anchor="middle" '
                f'fill="{label_colour}">{label}</text>\n')
    return out


def badge(kind, scale=1.0, cx=96, cy=96):
    if scale <= 0:
        return ""
    r = 20 * scale
    colour = GREEN if kind == "check" else ORANGE if kind == "warning" else RED
    out = (f'  <circle cx="{cx}" cy="{cy}" r="{r:.2f}" fill="{colour}" stroke="{PAPER}" '
           f'stroke-width="{3 * scale:.2f}"/>\n')
    s = scale
    if kind == "check":
        out += (f'  <path d="M {cx - 9 * s:.2f} {cy + 0.5 * s:.2f} L {cx - 2.5 * s:.2f} '
                f'{cy + 7 * s:.2f} L {cx + 10 * s:.2f} {cy - 7 * s:.2f}" fill="none" '
                f'stroke="{PAPER}" stroke-width="{5 * s:.2f}" stroke-linecap="round" '
                f'stroke-linejoin="round"/>\n')
    elif kind == "warning":
        out += (f'  <line x1="{cx:.2f}" y1="{cy - 10 * s:.2f}" x2="{cx:.2f}" y2="{cy + 2 * s:.2f}" '
                f'stroke="{PAPER}" stroke-width="{5 * s:.2f}" stroke-linecap="round"/>\n'
                f'  <circle cx="{cx:.2f}" cy="{cy + 9 * s:.2f}" r="{3 * s:.2f}" fill="{PAPER}"/>\n')
    else:
        d = 7.5 * s
        out += (f'  <path d="M {cx - d:.2f} {cy - d:.2f} L {cx + d:.2f} {cy + d:.2f} M '
                f'{cx + d:.2f} {cy - d:.2f} L {cx - d:.2f} {cy + d:.2f}" stroke="{PAPER}" '
                f'stroke-width="{5 * s:.2f}" stroke-linecap="round"/>\n')
    return out


def pop(i, n):
    """The badge's scale over a one-shot set: growing, a slight overshoot, then resting."""
    steps = [0.0, 0.25, 0.55, 0.85, 1.1, 1.0]
    return steps[i] if i < len(steps) else 1.0


def hard_disk(led_on=False, led_colour=GREEN):
    out = (f'  <rect x="18" y="34" width="92" height="60" rx="8" fill="url(#metal)" '
           f'stroke="{OUTLINE}" stroke-width="1.5"/>\n')
    out += (f'  <rect x="26" y="42" width="76" height="30" rx="4" fill="#E3E8EF" '
            f'stroke="{SOFT}" stroke-width="1"/>\n')
    out += f'  <line x1="26" y1="82" x2="76" y2="82" stroke="{SOFT}" stroke-width="3" stroke-linecap="round"/>\n'
    fill = led_colour if led_on else "#C9CFD7"
    out += f'  <circle cx="96" cy="82" r="4" fill="{fill}" stroke="{OUTLINE}" stroke-width="1"/>\n'
    return out


def archive_box():
    out = (f'  <rect x="24" y="52" width="80" height="50" rx="4" fill="#D8C29A" '
           f'stroke="{OUTLINE}" stroke-width="1.5"/>\n')
    out += (f'  <rect x="18" y="40" width="92" height="16" rx="3" fill="#E6D4B0" '
            f'stroke="{OUTLINE}" stroke-width="1.5"/>\n')
    out += (f'  <rect x="52" y="62" width="24" height="8" rx="2" fill="{PAPER}" '
            f'fill-opacity="0.8" stroke="{OUTLINE}" stroke-width="1"/>\n')
    return out


def arrow(x, y, down=True, colour=ACCENT, opacity=1.0):
    d = 1 if down else -1
    return (f'  <path d="M {x - 6} {y - 12 * d} L {x + 6} {y - 12 * d} L {x + 6} {y} L {x + 13} '
            f'{y} L {x} {y + 13 * d} L {x - 13} {y} L {x - 6} {y} Z" fill="{colour}" '
            f'fill-opacity="{opacity:.2f}" stroke="{PAPER}" stroke-width="1.5" '
            f'stroke-linejoin="round"/>\n')


def folder():
    out = (f'  <path d="M 16 38 L 48 38 L 56 46 L 112 46 L 112 100 L 16 100 Z" '
           f'fill="url(#folder)" stroke="{OUTLINE}" stroke-width="1.5" stroke-linejoin="round"/>\n')
    out += (f'  <rect x="16" y="54" width="96" height="46" fill="#F3CF74" stroke="{OUTLINE}" '
            f'stroke-width="1.5"/>\n')
    return out


def magnifier(cx, cy):
    x1, y1 = cx + 11, cy + 11
    return (f'  <line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x1 + 13:.2f}" y2="{y1 + 13:.2f}" '
            f'stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>\n'
            f'  <circle cx="{cx:.2f}" cy="{cy:.2f}" r="15" fill="{PAPER}" fill-opacity="0.6" '
            f'stroke="{OUTLINE}" stroke-width="4"/>\n')


def note(cx=64, cy=64, colour=ACCENT):
    return (f'  <path d="M {cx - 6} {cy + 18} L {cx - 6} {cy - 24} L {cx + 22} {cy - 32} '
            f'L {cx + 22} {cy + 10}" fill="none" stroke="{colour}" stroke-width="5" '
            f'stroke-linejoin="round"/>\n'
            f'  <ellipse cx="{cx - 14}" cy="{cy + 19}" rx="10" ry="7.5" fill="{colour}"/>\n'
            f'  <ellipse cx="{cx + 14}" cy="{cy + 11}" rx="10" ry="7.5" fill="{colour}"/>\n')


def stick(x=0, y=0, led_colour=None):
    """A USB stick standing upright: the metal plug on top, the body below."""
    out = (f'  <rect x="{50 + x}" y="{18 + y}" width="28" height="24" rx="2" fill="url(#metal)" '
           f'stroke="{OUTLINE}" stroke-width="1.5"/>\n')
    out += (f'  <rect x="{56 + x}" y="{24 + y}" width="6" height="6" fill="{SOFT}"/>\n'
            f'  <rect x="{66 + x}" y="{24 + y}" width="6" height="6" fill="{SOFT}"/>\n')
    out += (f'  <rect x="{42 + x}" y="{40 + y}" width="44" height="70" rx="8" fill="{ACCENT}" '
            f'stroke="{OUTLINE}" stroke-width="1.5"/>\n')
    out += (f'  <rect x="{50 + x}" y="{52 + y}" width="28" height="30" rx="3" fill="{PAPER}" '
            f'fill-opacity="0.85"/>\n')
    fill = led_colour or "#C9CFD7"
    out += (f'  <circle cx="{64 + x}" cy="{98 + y}" r="4" fill="{fill}" stroke="{PAPER}" '
            f'stroke-width="1"/>\n')
    return out


def document(cx, cy):
    return (f'  <path d="M {cx - 9} {cy - 12} L {cx + 4} {cy - 12} L {cx + 9} {cy - 7} L {cx + 9} '
            f'{cy + 12} L {cx - 9} {cy + 12} Z" fill="{PAPER}" stroke="{OUTLINE}" '
            f'stroke-width="1.2"/>\n'
            f'  <line x1="{cx - 5}" y1="{cy - 3}" x2="{cx + 5}" y2="{cy - 3}" stroke="{SOFT}" '
            f'stroke-width="1.5"/>\n'
            f'  <line x1="{cx - 5}" y1="{cy + 3}" x2="{cx + 5}" y2="{cy + 3}" stroke="{SOFT}" '
            f'stroke-width="1.5"/>\n')


def small_note(cx, cy):
    return (f'  <path d="M {cx - 3} {cy + 8} L {cx - 3} {cy - 10} L {cx + 9} {cy - 13} L {cx + 9} '
            f'{cy + 5}" fill="none" stroke="{OUTLINE}" stroke-width="2.5"/>\n'
            f'  <ellipse cx="{cx - 7}" cy="{cy + 8}" rx="5" ry="3.8" fill="{OUTLINE}"/>\n'
            f'  <ellipse cx="{cx + 5}" cy="{cy + 5}" rx="5" ry="3.8" fill="{OUTLINE}"/>\n')


def usb_busy(i, n):
    return stick(led_colour=ORANGE if i % 2 == 0 else None) + arc(64, 64, 58, i * 360 / n, 80,
                                                                  ACCENT_LIGHT, 5)


def usb_write(i, n):
    step = i % 6
    out = stick(led_colour=ORANGE if i % 2 == 0 else None)
    out += arrow(64, 4 + step * 3, down=True, colour=GREEN, opacity=1.0 - step * 0.1)
    return out


def insert_usb(i, n):
    # The stick moves up into the port and back, over and over.
    lift = [0, 4, 8, 12, 16, 18, 16, 12, 8, 4][i % 10]
    out = (f'  <rect x="40" y="4" width="48" height="12" rx="2" fill="{OUTLINE}"/>\n'
           f'  <rect x="48" y="8" width="32" height="6" fill="#2F353D"/>\n')
    return out + stick(y=18 - lift)


def usb_content(extra):
    def frame(i, n):
        return stick() + extra() + badge("warning", pop(i, n))
    return frame



def busy(i, n):
    out = ""
    for k in range(n):
        x, y = point(64, 64, 34, k * 360 / n)
        age = (i - k) % n
        opacity = max(0.18, 1.0 - age * 0.14)
        r = 9 if age == 0 else 7.5
        out += (f'  <circle cx="{x:.2f}" cy="{y:.2f}" r="{r}" fill="{ACCENT}" '
                f'fill-opacity="{opacity:.2f}"/>\n')
    return out


def disc_busy(i, n):
    return disc(shine=i * 360 / n) + arc(64, 64, 54, i * 360 / n, 70, ACCENT, 5)


def burn(colour, label, dashed=False):
    def frame(i, n):
        extra = 'stroke-dasharray="5 5"' if dashed else ""
        sweep = 360 * (i + 1) / n
        out = disc(shine=i * 360 / n, label=label, label_colour=colour)
        out += arc(64, 64, 35, 0, 360, "#E3E8EF", 7)
        out += arc(64, 64, 35, 0, sweep, colour, 7, extra)
        x, y = point(64, 64, 35, sweep)
        out += (f'  <circle cx="{x:.2f}" cy="{y:.2f}" r="6" fill="{PAPER}" stroke="{colour}" '
                f'stroke-width="3"/>\n')
        return out
    return frame


def verify_disc(i, n):
    sweep = 360 * (i + 1) / n
    out = disc(shine=None)
    out += arc(64, 64, 35, 0, sweep, GREEN, 7)
    x, y = point(64, 64, 28, sweep)
    out += magnifier(x, y)
    return out


def erase_disc(i, n):
    sweep = 360 * (n - i) / n
    out = disc(shine=i * 360 / n)
    out += arc(64, 64, 35, 0, 360, "#E3E8EF", 7)
    out += arc(64, 64, 35, 360 - sweep, sweep, VIOLET, 7)
    x, y = point(64, 64, 35, 360 - sweep)
    out += (f'  <rect x="{x - 7:.2f}" y="{y - 5:.2f}" width="14" height="10" rx="2" '
            f'fill="#F2A7B5" stroke="{OUTLINE}" stroke-width="1.5"/>\n')
    return out


def insert_disc(i, n):
    # The tray opens, the disc comes down into it, the tray closes and the loop starts again.
    open_steps = [0.0, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 0.66, 0.33, 0.0]
    disc_steps = [None, None, -40, -22, -6, 0, 0, 0, 0, 0]
    t = open_steps[i]
    out = (f'  <rect x="10" y="30" width="108" height="34" rx="5" fill="url(#metal)" '
           f'stroke="{OUTLINE}" stroke-width="1.5"/>\n')
    out += (f'  <rect x="16" y="52" width="96" height="4" rx="2" fill="{OUTLINE}" '
            f'fill-opacity="0.7"/>\n')
    out += f'  <circle cx="104" cy="40" r="3" fill="{ACCENT}"/>\n'
    tray_y = 56 + 48 * t
    if t > 0:
        out += (f'  <rect x="20" y="56" width="88" height="{tray_y - 56:.1f}" fill="#DCE2EA" '
                f'stroke="{OUTLINE}" stroke-width="1.5"/>\n')
        out += (f'  <ellipse cx="64" cy="{tray_y - 22 * t:.1f}" rx="{36 * t:.1f}" '
                f'ry="{14 * t:.1f}" fill="#C8D0DA" stroke="{SOFT}" stroke-width="1"/>\n')
        out += (f'  <rect x="20" y="{tray_y - 4:.1f}" width="88" height="8" rx="3" '
                f'fill="{OUTLINE}"/>\n')
    offset = disc_steps[i]
    if offset is not None:
        cy = tray_y - 22 * t + offset
        out += (f'  <ellipse cx="64" cy="{cy:.1f}" rx="34" ry="13" fill="url(#silver)" '
                f'stroke="{OUTLINE}" stroke-width="1.5"/>\n'
                f'  <ellipse cx="64" cy="{cy:.1f}" rx="10" ry="4" fill="#EEF1F5" '
                f'stroke="{SOFT}" stroke-width="1"/>\n')
    if i in (0, 1, 2):
        out += arrow(64, 16, down=True, opacity=0.9)
    return out


def with_badge(picture, kind):
    def frame(i, n):
        return picture() + badge(kind, pop(i, n))
    return frame


def harddisk_write(i, n):
    out = hard_disk(led_on=i % 2 == 0, led_colour=ORANGE)
    y = 2 + (i % 4) * 5
    out += arrow(64, 14 + y, down=True, opacity=1.0 - (i % 4) * 0.15)
    return out


def backup(down):
    def frame(i, n):
        out = archive_box()
        step = i % 6
        if down:
            out += arrow(64, 12 + step * 4, down=True, opacity=1.0 - step * 0.1)
        else:
            out += arrow(64, 32 - step * 4, down=False, colour=GREEN, opacity=1.0 - step * 0.1)
        return out
    return frame


def search_folder(i, n):
    x, y = point(70, 70, 14, i * 360 / n)
    return folder() + magnifier(x, y)


def convert_audio(i, n):
    out = note()
    out += arc(64, 64, 52, i * 360 / n, 110, ACCENT_LIGHT, 6)
    out += arc(64, 64, 52, i * 360 / n + 180, 110, ACCENT_LIGHT, 6)
    for start in (i * 360 / n + 110, i * 360 / n + 290):
        x, y = point(64, 64, 52, start)
        out += f'  <circle cx="{x:.2f}" cy="{y:.2f}" r="5" fill="{ACCENT}"/>\n'
    return out


SETS = {
    "busy": (12, busy, "The busy loop: a ring of dots whose highlight goes round."),
    "disc_busy": (12, disc_busy, "A disc at work: it turns, with the accent arc following."),
    "burn_disc_default": (12, burn(ORANGE, None), "Burning: the written ring grows round the disc."),
    "burn_disc_bluray": (12, burn(VIOLET, "BD"), "Burning a Blu-ray disc."),
    "simulate_burn": (12, burn(SOFT, None, dashed=True), "A simulated burn: the ring is only dashed."),
    "verify_disc": (12, verify_disc, "Verifying: a magnifier follows the checked ring."),
    "erase_disc": (12, erase_disc, "Erasing: the written ring shrinks behind the eraser."),
    "insert_disc": (10, insert_disc, "Insert a disc: the tray opens, takes the disc and closes."),
    "disc_done": (8, with_badge(lambda: disc(), "check"), "The disc is done."),
    "disc_failed": (8, with_badge(lambda: disc(), "cross"), "The disc operation failed."),
    "harddisk_write": (8, harddisk_write, "Writing to the hard disk."),
    "harddisk_done": (8, with_badge(lambda: hard_disk(True), "check"), "The file is written."),
    "harddisk_failed": (8, with_badge(lambda: hard_disk(True, RED), "cross"),
                        "Writing the file failed."),
    "backup_write": (12, backup(True), "Backing up: files go into the archive."),
    "backup_restore": (12, backup(False), "Restoring: files come out of the archive."),
    "backup_done": (8, with_badge(archive_box, "check"), "The backup is done."),
    "backup_failed": (8, with_badge(archive_box, "cross"), "The backup failed."),
    "search_folder": (12, search_folder, "Searching a folder."),
    "convert_audio_convert": (12, convert_audio, "Converting audio: the arrows turn round the note."),
    "convert_audio_failed": (8, with_badge(note, "cross"), "Converting audio failed."),
    "usb_busy": (12, usb_busy, "A stick being looked at: its light blinks, the arc goes round."),
    "usb_write": (12, usb_write, "Writing to a stick: files go in, its light blinks."),
    "insert_usb": (10, insert_usb, "Insert a stick: it moves up into the port."),
    "usb_empty_done": (8, with_badge(lambda: stick(led_colour=GREEN), "check"),
                       "The stick is ready (or written)."),
    "usb_audio_warning": (8, usb_content(lambda: small_note(30, 60)),
                          "The stick holds music already."),
    "usb_mixed_warning": (8, usb_content(lambda: document(28, 60)),
                          "The stick holds documents and other data."),
    "drive_failed": (8, with_badge(lambda: stick(led_colour=RED), "cross"),
                     "The stick cannot be used."),
}


def background():
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" '
        'viewBox="0 0 128 128">\n'
        "  <!-- Behind every frame: a soft light that lifts the picture off the page. -->\n"
        "  <defs>\n"
        '    <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">\n'
        '      <stop offset="0" stop-color="#FFFFFF" stop-opacity="0.95"/>\n'
        '      <stop offset="0.7" stop-color="#FFFFFF" stop-opacity="0.45"/>\n'
        '      <stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>\n'
        "    </radialGradient>\n"
        "  </defs>\n"
        '  <circle cx="64" cy="64" r="64" fill="url(#glow)"/>\n'
        "</svg>\n"
    )


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "resources", "skins", "default", "default")
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(default, "animations")
    os.makedirs(target, exist_ok=True)
    for name, (count, draw, comment) in SETS.items():
        for i in range(count):
            path = os.path.join(target, f"{name}_{i + 1:02d}.svg")
            with open(path, "w", encoding="utf-8") as out:
                out.write(svg(draw(i, count), f"{comment} Frame {i + 1} of {count}."))
    images = os.path.join(default, "images") if len(sys.argv) <= 1 else target
    with open(os.path.join(images, "anim_background.svg"), "w", encoding="utf-8") as out:
        out.write(background())


if __name__ == "__main__":
    main()
