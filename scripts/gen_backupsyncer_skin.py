#!/usr/bin/env python3
"""Writes the mobile-device backup wizard's pictures as SVG into
resources/skins/backupsyncer/images: the two mode-button faces, the category buttons (grey
when off, blue when on), the radio marks and the splitter's grabber, each in its states. The
colours are those of the suite's default skin: slate text, light cards, the blue accent."""

import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "resources", "skins", "backupsyncer", "images")

ACCENT = "#2F6FD0"
ACCENT_DARK = "#2156A8"
SLATE = "#3A4A5E"
MUTED = "#9AA3AD"


def write(name, width, height, body, comment):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                  f'viewBox="0 0 {width} {height}">\n  <!-- {comment} -->\n{body}</svg>\n')


# --- the mode buttons: a card with the symbol in a disc on the left ---

CARD = {
    "normal": ("#FFFFFF", "#F1F3F6", "#C9D1DA", "#E4ECF8", ACCENT),
    "hover": ("#F4F8FE", "#E6EFFB", ACCENT, "#D5E3F7", ACCENT),
    "down": ("#DCE8F8", "#CFDFF4", ACCENT_DARK, "#C4D7F2", ACCENT_DARK),
    "disabled": ("#F4F5F7", "#F4F5F7", "#DDE1E6", "#EBEDF0", MUTED),
}


def phone(colour):
    return (f'<rect x="29" y="27" width="22" height="38" rx="4" fill="#FFFFFF" stroke="{colour}" '
            f'stroke-width="2.4"/><path d="M36 59h8" stroke="{colour}" stroke-width="2.4" '
            f'stroke-linecap="round"/><rect x="32.5" y="32" width="15" height="22" rx="1" '
            f'fill="{colour}" fill-opacity="0.18"/>')


def badge(colour, kind):
    ring = f'<circle cx="52" cy="58" r="11" fill="#FFFFFF" stroke="{colour}" stroke-width="2.2"/>'
    if kind == "new":
        mark = (f'<path d="M52 52.5v11M46.5 58h11" stroke="{colour}" stroke-width="2.6" '
                f'stroke-linecap="round"/>')
    else:
        mark = (f'<path d="M47.2 56.6a5 5 0 0 1 8.6-2.6M56.8 59.4a5 5 0 0 1-8.6 2.6" fill="none" '
                f'stroke="{colour}" stroke-width="2.2" stroke-linecap="round"/><path '
                f'd="M56.4 51v3.4H53M47.6 65v-3.4H51" fill="none" stroke="{colour}" '
                f'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>')
    return ring + mark


for kind in ("new", "update"):
    for state, (top, bottom, border, disc, symbol) in CARD.items():
        body = (f'  <defs><linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
                f'stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
                f'</defs>\n  <rect x="1" y="1" width="418" height="92" rx="9" fill="url(#f)" '
                f'stroke="{border}" stroke-width="1.5"/>\n  <circle cx="40" cy="47" r="30" '
                f'fill="{disc}"/>\n  {phone(symbol)}{badge(symbol, kind)}\n')
        write(f"{kind}_backup_button_{state}", 420, 94, body,
              f"Mode button '{kind} backup', {state}: card with the device symbol; nine-patch "
              "margins 76/10.")

# --- the category buttons ---

SYMBOLS = {
    "images": lambda c, f: (f'<rect x="13" y="17" width="30" height="22" rx="3" fill="{f}" '
                            f'stroke="{c}" stroke-width="2"/><circle cx="21" cy="24" r="3" '
                            f'fill="{c}"/><path d="M15 37l9-8 6 5 5-4 7 7" fill="none" '
                            f'stroke="{c}" stroke-width="2" stroke-linejoin="round"/>'),
    "music": lambda c, f: (f'<path d="M24 36V18l14-3v18" fill="none" stroke="{c}" '
                           f'stroke-width="2.2" stroke-linejoin="round"/><ellipse cx="20.5" '
                           f'cy="36.5" rx="4.5" ry="3.5" fill="{c}"/><ellipse cx="34.5" '
                           f'cy="33.5" rx="4.5" ry="3.5" fill="{c}"/>'),
    "videos": lambda c, f: (f'<rect x="12" y="17" width="32" height="22" rx="3" fill="{f}" '
                            f'stroke="{c}" stroke-width="2"/><path d="M12 22h32M12 34h32" '
                            f'stroke="{c}" stroke-width="1.4"/><path d="M25 24.5v7l6-3.5z" '
                            f'fill="{c}"/>'),
    "documents": lambda c, f: (f'<path d="M18 14h14l7 7v21H18z" fill="{f}" stroke="{c}" '
                               f'stroke-width="2" stroke-linejoin="round"/><path '
                               f'd="M32 14v7h7M22.5 27h12M22.5 31.5h12M22.5 36h8" fill="none" '
                               f'stroke="{c}" stroke-width="1.6" stroke-linecap="round"/>'),
}

FACES = {
    # colour: (top, bottom, border, symbol, symbol fill)
    "grey": {
        "normal": ("#F7F8FA", "#E9ECF0", "#C9D1DA", SLATE, "#FFFFFF"),
        "hover": ("#FFFFFF", "#EEF2F7", ACCENT, SLATE, "#FFFFFF"),
        "pressed": ("#E2E6EB", "#D8DDE3", "#AEB8C4", SLATE, "#FFFFFF"),
        "disabled": ("#F4F5F7", "#EFF1F3", "#DDE1E6", "#B8C0C9", "#F7F8FA"),
    },
    "blue": {
        "normal": ("#3D7EDD", "#2A64C2", ACCENT_DARK, "#FFFFFF", "#5B93E4"),
        "hover": ("#4B8BE6", "#3070CF", ACCENT_DARK, "#FFFFFF", "#6AA0EA"),
        "pressed": ("#2A64C2", "#2358B0", "#1B4A96", "#FFFFFF", "#4A82D6"),
        "disabled": ("#A9C3EA", "#98B5E2", "#8AA8D8", "#EEF3FB", "#B6CCEE"),
    },
}

for category, symbol in SYMBOLS.items():
    for colour, states in FACES.items():
        for state, (top, bottom, border, stroke, fill) in states.items():
            body = (f'  <defs><linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop '
                    f'offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
                    f'</linearGradient></defs>\n  <rect x="0.75" y="0.75" width="238.5" '
                    f'height="54.5" rx="7" fill="url(#f)" stroke="{border}" '
                    f'stroke-width="1.5"/>\n  <path d="M6 2.5H234" stroke="#FFFFFF" '
                    f'stroke-opacity="0.3" stroke-linecap="round"/>\n  '
                    f'{symbol(stroke, fill)}\n')
            write(f"{category}_{colour}_button_active_{state}", 240, 56, body,
                  f"Category button '{category}', {'on' if colour == 'blue' else 'off'}, "
                  f"{state}.")

# --- the radio marks ---

RADIO = {
    "normal": ("#FFFFFF", "#8C98A6", SLATE),
    "hover": ("#F4F8FE", ACCENT, ACCENT),
    "pressed": ("#DCE8F8", ACCENT_DARK, ACCENT_DARK),
    "disabled": ("#F4F5F7", "#C9D1DA", MUTED),
}
for checked in (False, True):
    for state, (fill, ring, dot) in RADIO.items():
        body = f'  <circle cx="9" cy="9" r="7.5" fill="{fill}" stroke="{ring}" stroke-width="1.5"/>\n'
        if checked:
            body += f'  <circle cx="9" cy="9" r="4" fill="{dot}"/>\n'
        name = f"radio_{'checked' if checked else 'unch'}_{state}"
        write(name, 18, 18, body, f"Radio mark, {'checked' if checked else 'unchecked'}, {state}.")

# --- the splitter's grabber ---
dots = "".join(f'<circle cx="2" cy="{2 + 5 * i}" r="1.3" fill="#8C98A6"/>' for i in range(5))
write("splitter_grabber_dots", 4, 24, f"  {dots}\n", "The splitter's grabber: five dots.")
