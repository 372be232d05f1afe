#!/usr/bin/env python3
"""Reference resampler for the PCM converter tests, written from the formula alone.

usage: pcm_reference.py [SOURCE_RATE SOURCE_CHANNELS TARGET_RATE TARGET_CHANNELS IN OUT]...

IN and OUT hold signed 16-bit little-endian samples, interleaved for stereo. The whole input
is one stream: output frame k lies at k * step (16.16 fixed point, step = source rate * 65536
// target rate); its whole part w names the input frame, its fraction f the share of the next
one. A frame needs input frame w + 1 unless f is 0, so the stream's output ends before the
first frame that would need a frame past the input's end.
"""
import struct
import sys


def read_frames(path, channels):
    data = open(path, "rb").read()
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    return [samples[i:i + channels] for i in range(0, len(samples), channels)]


def to_target(values, source_channels, target_channels):
    if source_channels == target_channels:
        return list(values)
    if target_channels == 2:
        return [values[0], values[0]]
    return [(values[0] + values[1]) >> 1]


def convert(frames, source_rate, source_channels, target_rate, target_channels):
    out = []
    if source_rate == target_rate:
        for frame in frames:
            out.extend(to_target(frame, source_channels, target_channels))
        return out
    step = (source_rate * 65536) // target_rate
    k = 0
    while True:
        t = k * step
        w, f = t >> 16, t & 0xFFFF
        if w >= len(frames) or (f != 0 and w + 1 >= len(frames)):
            return out
        current = frames[w]
        if f == 0:
            values = list(current)
        else:
            following = frames[w + 1]
            values = [(f * n + (65536 - f) * c) >> 16 for c, n in zip(current, following)]
        out.extend(to_target(values, source_channels, target_channels))
        k += 1


def main():
    args = sys.argv[1:]
    if not args or len(args) % 6:
        sys.exit(__doc__)
    for i in range(0, len(args), 6):
        source_rate, source_channels, target_rate, target_channels = map(int, args[i:i + 4])
        frames = read_frames(args[i + 4], source_channels)
        out = convert(frames, source_rate, source_channels, target_rate, target_channels)
        with open(args[i + 5], "wb") as f:
            f.write(struct.pack("<%dh" % len(out), *out))


if __name__ == "__main__":
    main()
