"""The colours of the default skin that the generated images share (slate text, the start page's
blue accent, the pale disabled look), and the four states of a released button: (tile fill,
tile border, glyph colour)."""

SLATE = "#4A5561"
ACCENT = "#2F6FD0"
ACCENT_HOVER = "#3B7DE0"
ACCENT_PRESSED = "#2156A8"
PAPER = "#FFFFFF"
BORDER = "#CBD3DC"
PALE_FILL = "#F1F3F6"
PALE_BORDER = "#DDE2E8"
PALE_GLYPH = "#B3BBC5"
PALE_ACCENT = "#A9C1E6"

BUTTON_STATES = {
    "normal": (PAPER, BORDER, SLATE),
    "hover": ("#F4F8FE", ACCENT, ACCENT),
    "pressed": ("#E3ECFA", ACCENT_PRESSED, ACCENT_PRESSED),
    "disabled": (PALE_FILL, PALE_BORDER, PALE_GLYPH),
}
