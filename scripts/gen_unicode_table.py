#!/usr/bin/env python3
"""Generates the packed Unicode 4.0.0 character table of vanto::UnicodeTable.

Reads UnicodeData.txt and DerivedAge.txt of a newer Unicode Character Database (Debian's
unicode-data package) and reconstructs the Unicode 4.0.0 content from them:

- only code points whose age is 4.0 or older are assigned; later ones get category 0 and map
  to themselves;
- a simple case mapping is kept only when its target also existed in 4.0;
- general categories that changed after 4.0 for code points that already existed are put back
  through CATEGORY_OVERRIDES below.

The result is written as a C++ source that defines vanto::packedUnicodeData: the category
pages and delta pages (identical pages stored once), the block indexes, each run-length
packed, and the counts. Usage:

    gen_unicode_table.py --ucd-dir /usr/share/unicode --output UnicodeTableData.cpp
"""

import argparse
import os
import sys

CODE_POINT_COUNT = 0x2FA1E
CATEGORY_PAGE_SIZE = 128
DELTA_PAGE_SIZE = 512
MAX_AGE = (4, 0)

CATEGORY_CODES = {
    "Lo": 0x10, "Lu": 0x11, "Ll": 0x12, "Lt": 0x13, "Lm": 0x14,
    "Mn": 0x21, "Mc": 0x22, "Me": 0x23,
    "Nl": 0x30, "No": 0x30, "Nd": 0x31,
    "Po": 0x40, "Pc": 0x41, "Pd": 0x42, "Ps": 0x43, "Pe": 0x44, "Pi": 0x45, "Pf": 0x46,
    "So": 0x50, "Sm": 0x51, "Sc": 0x52, "Sk": 0x53,
    "Zs": 0x61, "Zl": 0x62, "Zp": 0x63,
    "Cc": 0x71, "Cf": 0x72, "Cs": 0x73, "Co": 0x74,
}

# Categories of Unicode 4.0.0 for code points whose category the newer database changed.
# (first, last, 4.0.0 category, reason)
CATEGORY_OVERRIDES = [
    (0x00A7, 0x00A7, "So", "SECTION SIGN: So in 4.0.0, Po since 6.1"),
    (0x00AA, 0x00AA, "Ll", "FEMININE ORDINAL INDICATOR: Ll in 4.0.0, Lo since 6.1"),
    (0x00B6, 0x00B6, "So", "PILCROW SIGN: So in 4.0.0, Po since 6.1"),
    (0x00BA, 0x00BA, "Ll", "MASCULINE ORDINAL INDICATOR: Ll in 4.0.0, Lo since 6.1"),
    (0x0294, 0x0294, "Ll", "LATIN LETTER GLOTTAL STOP: Ll in 4.0.0, later Lo"),
    (0x02EC, 0x02EC, "Sk", "MODIFIER LETTER VOICING: Sk in 4.0.0, later Lm"),
    (0x0374, 0x0374, "Sk", "GREEK NUMERAL SIGN: Sk in 4.0.0, later Lm"),
    (0x05BE, 0x05BE, "Po", "HEBREW PUNCTUATION MAQAF: Po in 4.0.0, later Pd"),
    (0x06DE, 0x06DE, "Me", "ARABIC START OF RUB EL HIZB: Me in 4.0.0, later So"),
    (0x0F14, 0x0F14, "So", "TIBETAN MARK GTER TSHEG: So in 4.0.0, later Po"),
    (0x10D0, 0x10F8, "Lo", "Georgian Mkhedruli letters: Lo in 4.0.0, Ll since 11.0 (Mtavruli)"),
    (0x1369, 0x1371, "Nd", "ETHIOPIC DIGIT ONE..NINE: Nd in 4.0.0, No since 4.0.1"),
    (0x13A0, 0x13F4, "Lo", "Cherokee letters: Lo in 4.0.0, Lu since 8.0 (Cherokee small letters)"),
    (0x166D, 0x166D, "Po", "CANADIAN SYLLABICS CHI SIGN: Po in 4.0.0, later So"),
    (0x1734, 0x1734, "Mn", "HANUNOO SIGN PAMUDPOD: Mn in 4.0.0, later Mc"),
    (0x17B4, 0x17B5, "Cf", "KHMER VOWEL INHERENT AQ and AA: Cf in 4.0.0, later Mn"),
    (0x180E, 0x180E, "Zs", "MONGOLIAN VOWEL SEPARATOR: Zs in 4.0.0, Cf since 6.3"),
    (0x1885, 0x1886, "Lo", "MONGOLIAN LETTER ALI GALI BALUDA, THREE BALUDA: Lo in 4.0.0, Mn since 9.0"),
    (0x1D62, 0x1D6A, "Ll", "Latin and Greek subscript small letters: Ll in 4.0.0, later Lm"),
    (0x200B, 0x200B, "Zs", "ZERO WIDTH SPACE: Zs in 4.0.0, Cf since 4.0.1"),
    (0x2071, 0x2071, "Ll", "SUPERSCRIPT LATIN SMALL LETTER I: Ll in 4.0.0, later Lm"),
    (0x207F, 0x207F, "Ll", "SUPERSCRIPT LATIN SMALL LETTER N: Ll in 4.0.0, later Lm"),
    (0x2118, 0x2118, "So", "SCRIPT CAPITAL P: So in 4.0.0, later Sm"),
    (0x2132, 0x2132, "So", "TURNED CAPITAL F: So in 4.0.0, Lu since 5.0 (small turned f)"),
    (0x2183, 0x2183, "Nl", "ROMAN NUMERAL REVERSED ONE HUNDRED: Nl in 4.0.0, Lu since 5.0"),
    (0x2308, 0x230B, "Sm", "LEFT/RIGHT CEILING, LEFT/RIGHT FLOOR: Sm in 4.0.0, later Ps/Pe"),
    (0x23B4, 0x23B4, "Ps", "TOP SQUARE BRACKET: Ps in 4.0.0, later So"),
    (0x23B5, 0x23B5, "Pe", "BOTTOM SQUARE BRACKET: Pe in 4.0.0, later So"),
    (0x23B6, 0x23B6, "Po", "BOTTOM SQUARE BRACKET OVER TOP SQUARE BRACKET: Po in 4.0.0, later So"),
    (0x302E, 0x302F, "Mn", "HANGUL SINGLE and DOUBLE DOT TONE MARK: Mn in 4.0.0, later Mc"),
    (0x30FB, 0x30FB, "Pc", "KATAKANA MIDDLE DOT: Pc in 4.0.0, later Po"),
    (0xA015, 0xA015, "Lo", "YI SYLLABLE WU: Lo in 4.0.0, later Lm"),
    (0xFD3E, 0xFD3E, "Ps", "ORNATE LEFT PARENTHESIS: Ps in 4.0.0, later Pe"),
    (0xFD3F, 0xFD3F, "Pe", "ORNATE RIGHT PARENTHESIS: Pe in 4.0.0, later Ps"),
    (0xFF65, 0xFF65, "Pc", "HALFWIDTH KATAKANA MIDDLE DOT: Pc in 4.0.0, later Po"),
    (0x10102, 0x10102, "So", "AEGEAN CHECK MARK: So in 4.0.0, later Po"),
    (0x10341, 0x10341, "Lo", "GOTHIC LETTER NINETY: Lo in 4.0.0, later Nl"),
]


def fail(message):
    sys.exit(f"gen_unicode_table: {message}")


def parse_range(text):
    bounds = text.strip().split("..")
    first = int(bounds[0], 16)
    last = int(bounds[-1], 16)
    return first, last


def read_ages(path):
    """Returns a bytearray: 1 where the code point was assigned in 4.0 or earlier."""
    existed = bytearray(CODE_POINT_COUNT)
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            code_points, age = (part.strip() for part in line.split(";"))
            major, minor = (int(part) for part in age.split("."))
            if (major, minor) > MAX_AGE:
                continue
            first, last = parse_range(code_points)
            for cp in range(first, min(last, CODE_POINT_COUNT - 1) + 1):
                existed[cp] = 1
    return existed


def read_unicode_data(path, existed):
    """Returns the categories and the lower, upper and title deltas of every code point."""
    categories = bytearray(CODE_POINT_COUNT)
    deltas = {name: [0] * CODE_POINT_COUNT for name in ("lower", "upper", "title")}
    range_start = None
    with open(path, encoding="utf-8") as source:
        for line in source:
            fields = line.rstrip("\n").split(";")
            if len(fields) != 15:
                fail(f"malformed line in {path}: {line!r}")
            cp = int(fields[0], 16)
            name = fields[1]
            if name.endswith(", First>"):
                range_start = cp
                continue
            first = cp
            if name.endswith(", Last>"):
                if range_start is None:
                    fail(f"range end without start at {fields[0]}")
                first, range_start = range_start, None
            code = CATEGORY_CODES.get(fields[2])
            if code is None:
                continue  # Cn never appears; anything unknown stays unassigned
            for c in range(first, min(cp, CODE_POINT_COUNT - 1) + 1):
                if not existed[c]:
                    continue
                categories[c] = code
                for kind, field in (("upper", 12), ("lower", 13), ("title", 14)):
                    if not fields[field]:
                        continue
                    target = int(fields[field], 16)
                    if target < CODE_POINT_COUNT and existed[target]:
                        deltas[kind][c] = target - c
    return categories, deltas


def apply_overrides(categories, existed):
    for first, last, category, reason in CATEGORY_OVERRIDES:
        for cp in range(first, last + 1):
            if not existed[cp]:
                fail(f"override for U+{cp:04X} ({reason}) names a code point not in 4.0")
            categories[cp] = CATEGORY_CODES[category]


def split_pages(values, page_size, pages, page_numbers):
    """Splits values into pages, adding new pages to the shared pool; returns the index."""
    index = []
    for start in range(0, len(values), page_size):
        page = tuple(values[start:start + page_size])
        page += (0,) * (page_size - len(page))
        number = page_numbers.get(page)
        if number is None:
            number = len(pages)
            page_numbers[page] = number
            pages.append(page)
        index.append(number)
    return index


def pack(values, width):
    """Run-length packs values of width bytes (1 or 2), most significant byte first."""
    out = bytearray()

    def value_bytes(value):
        return value.to_bytes(width, "big")

    i = 0
    while i < len(values):
        value = values[i]
        if not 0 <= value < (1 << (8 * width)):
            fail(f"value {value} does not fit in {width} bytes")
        run = 1
        while i + run < len(values) and values[i + run] == value:
            run += 1
        i += run
        while run > 0:
            if run >= 65:
                n = min(run, 16448)
                out += bytes([0x80 | ((n - 65) >> 8), (n - 65) & 0xFF]) + value_bytes(value)
            elif run == 1 and value_bytes(value)[0] < 0x80:
                n = 1
                out += value_bytes(value)
            else:
                n = min(run, 64)
                out += bytes([0xC0 | (n - 1)]) + value_bytes(value)
            run -= n
    return bytes(out)


def unpack(data, width, count):
    """The reader's algorithm, used to check every packed array before it is written."""
    out = []
    pos = 0
    while pos < len(data):
        if len(out) == count:
            fail("packed array has left-over input")
        header = data[pos]
        if header < 0x80:
            run = 1
        elif header >= 0xC0:
            run = (header & 0x3F) + 1
            pos += 1
        else:
            run = (((header & 0x3F) << 8) | data[pos + 1]) + 65
            pos += 2
        value = int.from_bytes(data[pos:pos + width], "big")
        pos += width
        out += [value] * run
    if out != [] and len(out) != count:
        fail("packed array does not unpack to its length")
    return out


def to_15_bits(delta):
    if not -0x4000 <= delta < 0x4000:
        fail(f"case delta {delta} does not fit in 15 bits")
    return delta & 0x7FFF


def format_array(name, data):
    lines = [f"const std::uint8_t {name}[] = {{"]
    for start in range(0, len(data), 16):
        chunk = ", ".join(f"0x{byte:02X}" for byte in data[start:start + 16])
        lines.append(f"    {chunk},")
    lines.append("};")
    return "\n".join(lines)


def generate(ucd_dir):
    existed = read_ages(os.path.join(ucd_dir, "DerivedAge.txt"))
    categories, deltas = read_unicode_data(os.path.join(ucd_dir, "UnicodeData.txt"), existed)
    apply_overrides(categories, existed)

    category_pages, category_numbers = [], {}
    category_index = split_pages(list(categories), CATEGORY_PAGE_SIZE, category_pages,
                                 category_numbers)

    delta_pages, delta_numbers = [], {}
    indexes = {}
    for kind in ("lower", "upper", "title"):
        encoded = [to_15_bits(delta) for delta in deltas[kind]]
        indexes[kind] = split_pages(encoded, DELTA_PAGE_SIZE, delta_pages, delta_numbers)

    if len(category_pages) > 256 or len(delta_pages) > 256:
        fail("too many pages for one-byte page numbers")

    arrays = [
        ("kCategoryIndex", category_index, 1),
        ("kCategoryPages", [v for page in category_pages for v in page], 1),
        ("kLowerIndex", indexes["lower"], 1),
        ("kUpperIndex", indexes["upper"], 1),
        ("kTitleIndex", indexes["title"], 1),
        ("kDeltaPages", [v for page in delta_pages for v in page], 2),
    ]
    packed = {}
    for name, values, width in arrays:
        data = pack(values, width)
        if unpack(data, width, len(values)) != list(values):
            fail(f"{name} does not unpack to its values")
        packed[name] = data
    return packed, len(category_pages), len(delta_pages)


def write_source(path, packed, category_page_count, delta_page_count):
    parts = [
        "// Generated by scripts/gen_unicode_table.py from the Unicode Character Database.",
        "// Do not edit: the build writes this file again.",
        "",
        "#include \"vanto/core/UnicodeTable.h\"",
        "",
        "namespace vanto {",
        "namespace {",
        "",
    ]
    for name, data in packed.items():
        parts.append(format_array(name, data))
        parts.append("")
    parts += [
        "}  // namespace",
        "",
        "constinit const PackedUnicodeData packedUnicodeData = {",
        f"    0x{CODE_POINT_COUNT:X},",
        f"    {category_page_count},",
        f"    {delta_page_count},",
    ]
    for name in ("kCategoryIndex", "kCategoryPages", "kLowerIndex", "kUpperIndex", "kTitleIndex",
                 "kDeltaPages"):
        parts.append(f"    {{{name}, sizeof({name})}},")
    parts += ["};", "", "}  // namespace vanto", ""]
    text = "\n".join(parts)
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ucd-dir", required=True, help="folder of UnicodeData.txt and DerivedAge.txt")
    parser.add_argument("--output", required=True, help="C++ source to write")
    args = parser.parse_args()
    packed, category_page_count, delta_page_count = generate(args.ucd_dir)
    write_source(args.output, packed, category_page_count, delta_page_count)


if __name__ == "__main__":
    main()
