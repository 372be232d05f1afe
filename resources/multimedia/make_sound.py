#!/usr/bin/env python3
"""Writes the suite's end-of-job sound: a short two-note chime, 16-bit mono WAV at 44.1 kHz."""
import math
import struct
import sys
import wave

RATE = 44100


def chime():
    samples = []
    for frequency, start, length in ((880.0, 0.0, 0.45), (1318.5, 0.18, 0.6)):
        begin = int(start * RATE)
        count = int(length * RATE)
        while len(samples) < begin + count:
            samples.append(0.0)
        for n in range(count):
            t = n / RATE
            envelope = math.exp(-5.0 * t) * min(1.0, n / 200.0)
            tone = math.sin(2 * math.pi * frequency * t) + 0.3 * math.sin(4 * math.pi * frequency * t)
            samples[begin + n] += 0.35 * envelope * tone
    return samples


def main():
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(
            struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in chime()))


if __name__ == "__main__":
    main()
