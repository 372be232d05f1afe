"""The host side of the child-process protocol, written apart from the C++ code with struct:
for each case it writes the request bytes the host must send (CASE.req) and the reply bytes
the child answers with (CASE.rep) into the folder given.

Usage: boxed_peer.py FOLDER
Wire forms: little-endian, no padding; String = uint32 byte count + UTF-8; Bool 1 byte;
Integer 4, Integer64 8, Double 8 bytes; named kinds write their name first; Object = name,
absent flag, body, Integer 123456; URI = absent flag, text (no name); Block = uint32 size +
raw bytes (no name).
"""
import os
import struct
import sys

END = struct.pack("<i", 123456)


def s(text):
    data = text.encode("utf-8")
    return struct.pack("<I", len(data)) + data


def b(value):
    return struct.pack("<B", 1 if value else 0)


def i32(value):
    return struct.pack("<i", value)


def i64(value):
    return struct.pack("<q", value)


def f64(value):
    return struct.pack("<d", value)


def function(name, *params):
    return s("function") + s(name) + b"".join(params)


def void(name, *params):
    return s("void") + s(name) + b"".join(params)


def named(name, value):
    return s(name) + value


def source_block(fields):
    size, dont_close, rate, channels, width, config, max_w, max_h = fields
    return struct.pack("<I", 32) + struct.pack("<iB3xiiiiii", size, dont_close, rate, channels,
                                               width, config, max_w, max_h)


def format_block(raw):
    return struct.pack("<I", 120) + raw


def rgb_picture(time, width, height, pixels):
    body = f64(time) + i32(width) + i32(height) + b(False) + i32(len(pixels)) + pixels
    return i32(1) + body


CASES = {
    # name: (request, reply)
    "getValidExtensions": (
        function("getValidExtensions", named("nTypes", i32(3))),
        s("return") + s("Result") + b(False) + i32(2) + s("mp3") + s("wav") + END,
    ),
    "tryCreateSource": (
        function("tryCreateSource", b(False) + s("file:///media/a%20b.tst"),
                 named("nTypes", i32(2)), named("bDontCloseAfterTesting", b(False)),
                 source_block((32, 1, 44100, 2, 2, -1, 0, 0))),
        s("return") + s("Result") + b(True),
    ),
    "tryCreateSourceNoBlock": (
        function("tryCreateSource", b(False) + s("file:///x.tst"), named("nTypes", i32(1)),
                 named("bDontCloseAfterTesting", b(True)),
                 struct.pack("<I", 32) + bytes(32)),
        s("return") + s("Result") + b(True),
    ),
    "tryCreateFormat40": (
        function("tryCreateFormat", b(False) + s("file:///out.raw"), named("nTypes", i32(16)),
                 named("bDontCloseAfterTesting", b(True)),
                 format_block(struct.pack("<i", 120) + bytes(range(4, 40)) + bytes(80))),
        s("return") + s("Result") + b(True),
    ),
    "getDuration": (
        function("getDuration"),
        s("return") + named("Result", f64(12.5)),
    ),
    "getDurationNotFound": (function("getDuration"), s("notfound")),
    "errorStatus": (function("getDuration"), s("Error: the decoder failed")),
    "errorInMiddle": (function("getDuration"), s("Child Error: broken")),
    "returned": (function("getDuration"), s("returned")),
    "setAudioBitRate": (
        void("setAudioBitRate", named("nNominal", i32(128)), named("nMin", i32(64)),
             named("nMax", i32(320))),
        b"",
    ),
    "skipToTime": (void("skipToTime", named("fTimestamp", f64(2.25))), b""),
    "chunk": (
        function("getNextAudioChunk"),
        s("return") + s("Result") + b(False) + b(True) + f64(1.5) + i32(4) + b"\x01\x02\x03\x04" +
        END,
    ),
    "emptyChunk": (
        function("getNextAudioChunk"),
        s("return") + s("Result") + b(False) + b(False) + END,
    ),
    "absentChunk": (function("getNextAudioChunk"), s("return") + s("Result") + b(True)),
    "picture": (
        function("getNextPicture"),
        s("return") + s("Result") + b(False) +
        rgb_picture(0.5, 2, 1, bytes([10, 20, 30, 255, 40, 50, 60, 255])) + END,
    ),
    "shortPicture": (
        function("getNextPicture"),
        s("return") + s("Result") + b(False) +
        rgb_picture(0.5, 1000, 1000, bytes([10, 20, 30, 255])) + END,
    ),
    "absentPicture": (function("getNextPicture"), s("return") + s("Result") + b(True)),
    "estimatedSize": (
        function("getEstimatedSizeBytes", named("fDuration", f64(60.0))),
        s("return") + named("Result", i64(10584000)),
    ),
    "quit": (void("Quit"), b""),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, (request, reply) in CASES.items():
        with open(os.path.join(folder, name + ".req"), "wb") as out:
            out.write(request)
        with open(os.path.join(folder, name + ".rep"), "wb") as out:
            out.write(reply)


if __name__ == "__main__":
    main()
