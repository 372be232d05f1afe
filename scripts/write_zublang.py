#!/usr/bin/env python3
"""Writes the suite's language files (".zublang") from a readable UTF-8 source.

A language file is a chunk file: the magic "URESFILE", a 64-bit body length, then chunks of a
four-byte id, a 64-bit body length and the body; all numbers little-endian. Texts are a 32-bit
count of UTF-16 units including a terminating zero, then the units. The top level holds "lang"
(tag, native language name, native country name), "apid" (two texts), "cmnt", "xdid" (count,
then key/value pairs; the author under "ZUB_LANG_AUTHOR"), "vers" and one "STMP" set whose
"data" chunk holds the entries: count, then per entry flags, key, translated text, English
text and an absent fourth text.

Source format:
    # comment
    @language de-DE            header values: @language, @native-language, @native-country,
    @native-language Deutsch   @author, @comment, @application, @app-version (the two
                               application texts), @version
    [common]                   starts the entries of the pack with that file prefix
    key<TAB>English text<TAB>translated text
Within texts, \\n stands for a line break, \\t for a tab and \\\\ for a backslash.

Usage: write_zublang.py SOURCE OUTPUT_FOLDER [--tag TAG]
Writes OUTPUT_FOLDER/<prefix>-<tag>.zublang for every pack of the source.
"""
import argparse
import os
import struct


def text(value):
    if value is None:
        return struct.pack("<I", 0)
    units = value.encode("utf-16-le")
    return struct.pack("<I", len(units) // 2 + 1) + units + b"\0\0"


def chunk(ident, body):
    return ident.encode("ascii") + struct.pack("<Q", len(body)) + body


def unescape(value):
    out, i = [], 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(value[i + 1], value[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_source(path):
    header, packs, current = {}, {}, None
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("@"):
                name, _, value = line[1:].partition(" ")
                header[name] = value.strip()
            elif line.startswith("[") and line.endswith("]"):
                current = packs.setdefault(line[1:-1], [])
            else:
                fields = line.split("\t")
                if current is None or len(fields) != 3:
                    raise SystemExit(f"{path}:{number}: expected key, English and translation")
                current.append(tuple(unescape(f) for f in fields))
    return header, packs


def language_file(header, tag, entries):
    data = struct.pack("<I", len(entries))
    for key, english, translated in entries:
        data += struct.pack("<I", 0) + text(key) + text(translated) + text(english) + text(None)
    author = header.get("author", "")
    body = chunk("lang", text(tag) + text(header.get("native-language", "")) +
                 text(header.get("native-country", "")))
    body += chunk("apid", text(header.get("application", "")) + text(header.get("app-version", "")))
    body += chunk("cmnt", text(header.get("comment", "")))
    body += chunk("xdid", struct.pack("<I", 1) + text("ZUB_LANG_AUTHOR") + text(author))
    body += chunk("vers", struct.pack("<I", int(header.get("version", "1"))))
    body += chunk("STMP", chunk("data", data))
    return b"URESFILE" + struct.pack("<Q", len(body)) + body


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("--tag")
    args = parser.parse_args()
    header, packs = read_source(args.source)
    tag = args.tag or header["language"]
    os.makedirs(args.output, exist_ok=True)
    for prefix, entries in packs.items():
        name = f"{prefix}-{tag}.zublang".replace("--", "-")
        with open(os.path.join(args.output, name), "wb") as out:
            out.write(language_file(header, tag, entries))


main()
