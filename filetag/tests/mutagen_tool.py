#!/usr/bin/python3
"""Reads and writes the tags of the test fixtures with mutagen.

read FILE          prints the fields, one "name=value" line each, and one
                   "picture=type|mime|size|sha1" line per picture
write FILE REQUEST    tags FILE from the JSON file REQUEST (fields and pictures)
"""
import base64
import hashlib
import json
import struct
import sys

import mutagen
from mutagen import apev2, asf, flac, id3, mp4, oggopus, oggvorbis

# APEv2 cover item names by ID3v2 picture code.
APE_NAMES = {0: "Other", 3: "Front", 4: "Back", 5: "Leaflet", 6: "Media"}

FIELDS = ("title", "artist", "album", "albumartist", "track", "date", "genre")


def pic(kind, mime, data):
    return {"type": kind, "mime": mime, "size": len(data), "sha1": hashlib.sha1(data).hexdigest()}


def asf_picture(value):
    kind = value[0]
    size = struct.unpack_from("<I", value, 1)[0]
    rest = value[5:]
    end = 0
    while rest[end:end + 2] != b"\0\0":
        end += 2
    mime = rest[:end].decode("utf-16-le")
    rest = rest[end + 2:]
    end = 0
    while rest[end:end + 2] != b"\0\0":
        end += 2
    data = rest[end + 2:end + 2 + size]
    return pic(kind, mime, data)


def read(path):
    out = {k: "" for k in FIELDS}
    pictures = []
    low = path.lower()
    if low.endswith(".mp3"):
        tags = id3.ID3(path)
        for key, frame in (("title", "TIT2"), ("artist", "TPE1"), ("album", "TALB"),
                           ("albumartist", "TPE2"), ("track", "TRCK"), ("date", "TDRC"),
                           ("genre", "TCON")):
            if frame in tags:
                out[key] = str(tags[frame].text[0])
        for frame in tags.getall("APIC"):
            pictures.append(pic(int(frame.type), frame.mime, frame.data))
    elif low.endswith((".flac", ".ogg", ".opus")):
        f = mutagen.File(path)
        for key, name in (("title", "title"), ("artist", "artist"), ("album", "album"),
                          ("albumartist", "albumartist"), ("track", "tracknumber"),
                          ("date", "date"), ("genre", "genre")):
            if f.tags is not None and name in f.tags:
                out[key] = f.tags[name][0]
        if low.endswith(".flac"):
            found = f.pictures
        else:
            found = []
            for value in (f.tags or {}).get("metadata_block_picture", []):
                found.append(flac.Picture(base64.b64decode(value)))
        for p in found:
            pictures.append(pic(int(p.type), p.mime, p.data))
    elif low.endswith(".m4a"):
        f = mp4.MP4(path)
        t = f.tags or {}
        for key, name in (("title", "\xa9nam"), ("artist", "\xa9ART"), ("album", "\xa9alb"),
                          ("albumartist", "aART"), ("date", "\xa9day"), ("genre", "\xa9gen")):
            if name in t:
                out[key] = str(t[name][0])
        if "trkn" in t:
            out["track"] = "%d/%d" % t["trkn"][0]
        for c in t.get("covr", []):
            mime = {mp4.MP4Cover.FORMAT_JPEG: "image/jpeg", mp4.MP4Cover.FORMAT_PNG: "image/png"}
            pictures.append(pic(-1, mime.get(c.imageformat, "?"), bytes(c)))
    elif low.endswith(".wma"):
        f = asf.ASF(path)
        t = f.tags
        for key, name in (("title", "Title"), ("artist", "Author"), ("album", "WM/AlbumTitle"),
                          ("albumartist", "WM/AlbumArtist"), ("track", "WM/TrackNumber"),
                          ("date", "WM/Year"), ("genre", "WM/Genre")):
            if name in t:
                out[key] = str(t[name][0])
        for value in t.get("WM/Picture", []):
            pictures.append(asf_picture(value.value))
    elif low.endswith(".ape"):
        t = apev2.APEv2(path)
        for key, name in (("title", "Title"), ("artist", "Artist"), ("album", "Album"),
                          ("albumartist", "Album Artist"), ("track", "Track"),
                          ("date", "Year"), ("genre", "Genre")):
            if name in t:
                out[key] = str(t[name])
        for key in t.keys():
            if key.lower().startswith("cover art"):
                value = t[key].value
                zero = value.index(b"\0")
                pictures.append(dict(pic(key, "", value[zero + 1:]), name=value[:zero].decode()))
    for key in FIELDS:
        print("%s=%s" % (key, out[key]))
    for p in pictures:
        print("picture=%s|%s|%d|%s" % (p["type"], p["mime"], p["size"], p["sha1"]))


def write(path, spec_path):
    with open(spec_path) as f:
        request = json.load(f)
    fields = request["fields"]
    pictures = [(p["type"], p["mime"], open(p["file"], "rb").read()) for p in request["pictures"]]
    low = path.lower()
    if low.endswith(".mp3"):
        tags = id3.ID3()
        for key, frame in (("title", id3.TIT2), ("artist", id3.TPE1), ("album", id3.TALB),
                           ("albumartist", id3.TPE2), ("track", id3.TRCK), ("date", id3.TDRC),
                           ("genre", id3.TCON)):
            tags.add(frame(encoding=3, text=[fields[key]]))
        for kind, mime, data in pictures:
            tags.add(id3.APIC(encoding=3, mime=mime, type=kind, desc=str(len(tags)), data=data))
        tags.save(path)
    elif low.endswith((".flac", ".ogg", ".opus")):
        f = mutagen.File(path)
        if f.tags is None:
            f.add_tags()
        for key, name in (("title", "TITLE"), ("artist", "ARTIST"), ("album", "ALBUM"),
                          ("albumartist", "ALBUMARTIST"), ("track", "TRACKNUMBER"),
                          ("date", "DATE"), ("genre", "GENRE")):
            f.tags[name] = [fields[key]]
        blocks = []
        for kind, mime, data in pictures:
            p = flac.Picture()
            p.type, p.mime, p.data = kind, mime, data
            if low.endswith(".flac"):
                f.add_picture(p)
            else:
                blocks.append(base64.b64encode(p.write()).decode("ascii"))
        if blocks:
            f.tags["METADATA_BLOCK_PICTURE"] = blocks
        f.save()
    elif low.endswith(".m4a"):
        f = mp4.MP4(path)
        if f.tags is None:
            f.add_tags()
        t = f.tags
        t["\xa9nam"], t["\xa9ART"], t["\xa9alb"] = fields["title"], fields["artist"], fields["album"]
        t["aART"], t["\xa9day"], t["\xa9gen"] = fields["albumartist"], fields["date"], fields["genre"]
        number, _, total = fields["track"].partition("/")
        t["trkn"] = [(int(number), int(total or 0))]
        formats = {"image/jpeg": mp4.MP4Cover.FORMAT_JPEG, "image/png": mp4.MP4Cover.FORMAT_PNG}
        t["covr"] = [mp4.MP4Cover(data, formats[mime]) for _, mime, data in pictures]
        f.save()
    elif low.endswith(".wma"):
        f = asf.ASF(path)
        t = f.tags
        for key, name in (("title", "Title"), ("artist", "Author"), ("album", "WM/AlbumTitle"),
                          ("albumartist", "WM/AlbumArtist"), ("track", "WM/TrackNumber"),
                          ("date", "WM/Year"), ("genre", "WM/Genre")):
            t[name] = [fields[key]]
        values = []
        for kind, mime, data in pictures:
            packed = (struct.pack("<bI", kind, len(data)) + mime.encode("utf-16-le") + b"\0\0" +
                      b"\0\0" + data)
            values.append(asf.ASFByteArrayAttribute(packed))
        if values:
            t["WM/Picture"] = values
        f.save()
    elif low.endswith(".ape"):
        t = apev2.APEv2()
        for key, name in (("title", "Title"), ("artist", "Artist"), ("album", "Album"),
                          ("albumartist", request.get("albumArtistKey", "Album Artist")),
                          ("track", "Track"), ("date", "Year"), ("genre", "Genre")):
            t[name] = fields[key]
        for kind, mime, data in pictures:
            t["Cover Art (%s)" % APE_NAMES[kind]] = apev2.APEValue(b"cover.bin\0" + data, apev2.BINARY)
        t.save(path)


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2])
    else:
        write(sys.argv[2], sys.argv[3])
