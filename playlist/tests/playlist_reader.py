#!/usr/bin/python3
"""Reads a playlist file the way the formats' public descriptions define them and prints one
line per entry: the title, a TAB, and the entry's file as an absolute path.

Extended M3U (".m3u" in Windows-1252, ".m3u8" in UTF-8), PLS through configparser, XSPF and WPL
through xml.etree (XSPF locations are percent-encoded URIs), iTunes XML through plistlib and
its text export through csv.
"""
import configparser
import csv
import os
import plistlib
import sys
import urllib.parse
import xml.etree.ElementTree as ET


def absolute(base, path):
    if path.startswith("file:"):
        parsed = urllib.parse.urlparse(path)
        return urllib.parse.unquote(parsed.path)
    return os.path.normpath(os.path.join(base, path))


def main(path):
    base = os.path.dirname(os.path.abspath(path))
    low = path.lower()
    entries = []
    if low.endswith((".m3u", ".m3u8")):
        encoding = "utf-8" if low.endswith(".m3u8") else "cp1252"
        with open(path, encoding=encoding, newline="") as f:
            lines = f.read().split("\r\n")
        assert lines[0] == "#EXTM3U", lines[0]
        title = ""
        for line in lines[1:]:
            if line.startswith("#EXTINF:"):
                title = line.split(",", 1)[1]
            elif line and not line.startswith("#"):
                entries.append((title, absolute(base, line)))
                title = ""
    elif low.endswith(".pls"):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        with open(path, encoding="utf-8") as f:
            parser.read_file(f)
        section = parser["playlist"]
        count = int(section["NumberOfEntries"])
        numbers = sorted(int(k[4:]) for k in section if k.startswith("File"))
        assert len(numbers) == count, (numbers, count)
        for n in numbers:
            entries.append((section.get("Title%d" % n, ""), absolute(base, section["File%d" % n])))
    elif low.endswith(".xspf"):
        ns = {"x": "http://xspf.org/ns/0/"}
        root = ET.parse(path).getroot()
        for track in root.findall("x:trackList/x:track", ns):
            title = track.findtext("x:title", "", ns)
            location = track.findtext("x:location", "", ns)
            entries.append((title, absolute(base, urllib.parse.unquote(location)
                                            if not location.startswith("file:") else location)))
    elif low.endswith(".wpl"):
        root = ET.parse(path).getroot()
        media = root.findall("body/seq/media")
        assert int(root.find("head/meta[@name='ItemCount']").get("content")) == len(media)
        for m in media:
            entries.append(("", absolute(base, m.get("src"))))
    elif low.endswith(".xml"):
        with open(path, "rb") as f:
            plist = plistlib.load(f)
        tracks = plist["Tracks"]
        for item in plist["Playlists"][0]["Playlist Items"]:
            track = tracks[str(item["Track ID"])]
            location = track["Location"].replace("file://localhost/", "file:///")
            if not location.startswith("file:"):
                location = urllib.parse.unquote(location)
            entries.append((track.get("Name", ""), absolute(base, location)))
    elif low.endswith(".txt"):
        with open(path, encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
        assert len(rows[0]) == 27 and rows[0][26] == "Location", rows[0]
        for row in rows[1:]:
            entries.append((row[0], absolute(base, row[26])))
    for title, location in entries:
        print("%s\t%s" % (title.replace("\n", "\\n"), location))


if __name__ == "__main__":
    main(sys.argv[1])
