#!/usr/bin/env python3
"""The packed real spectrum of float32 samples, computed by numpy.fft.rfft in double precision.

Usage: rfft_peer.py INPUT OUTPUT. INPUT holds N little-endian float32 samples; OUTPUT gets N
float64 values: the cosine sums of bins 0 ... N/2, then the sine sums of bins 1 ... N/2 - 1
(the sine sum is minus the imaginary part numpy gives).
"""
import sys

import numpy

samples = numpy.fromfile(sys.argv[1], dtype="<f4").astype(numpy.float64)
n = len(samples)
spectrum = numpy.fft.rfft(samples)
packed = numpy.concatenate([spectrum.real, -spectrum.imag[1:n // 2]])
packed.astype("<f8").tofile(sys.argv[2])
