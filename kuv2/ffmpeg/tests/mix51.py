#!/usr/bin/env python3
"""Mixes 6-channel 16-bit PCM (L R C LFE Ls Rs) on standard input down to stereo on standard
output by the suite's rule: L' = L (+g) C (+g) Ls, R' = R (+g) C (+g) Rs, LFE unused, where
(+g) mixes the attenuated second sample into the first without leaving the 16-bit range."""
import math
import sys

import numpy

G = math.sqrt(2.0) * 0.5


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def mix_add(d, s, attenuate):
    if attenuate:
        s = int(s * G)
    if s < 0 and d < 0:
        d = s + d + trunc_div(s * d, 32768)
    elif s > 0 and d > 0:
        d = s + d - trunc_div(s * d, 32767)
    else:
        d = s + d
    return (d + 32768) % 65536 - 32768


def main():
    frames = numpy.frombuffer(sys.stdin.buffer.read(), dtype="<i2").reshape(-1, 6).tolist()
    out = []
    for left, right, centre, _lfe, left_s, right_s in frames:
        out.append(mix_add(mix_add(left, centre, True), left_s, True))
        out.append(mix_add(mix_add(right, centre, True), right_s, True))
    sys.stdout.buffer.write(numpy.array(out, dtype="<i2").tobytes())


if __name__ == "__main__":
    main()
