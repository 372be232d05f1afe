#!/bin/sh
# Makes the audio files of the audio-project tests, into the folder given as the only argument:
# a few seconds each, in the formats and layouts an audio CD is compiled from.
set -eu
out="$1"
mkdir -p "$out"
cd "$out"

sox -n -r 44100 -c 2 -b 16 m44.wav synth 2.4 pinknoise synth 2.4 sine mix 440 gain -14
lame --quiet -b 192 m44.wav mp3.mp3
sox -n -r 44100 -c 2 -b 16 f44.wav synth 2.1 sine 330 sine 550 synth 2.1 brownnoise mix gain -6
flac -s -f -o flac.flac f44.wav
sox -n -r 48000 -c 2 -b 16 v48.wav synth 2.2 pinknoise synth 2.2 sine mix 880 gain -20
oggenc -Q -q 4 -o vorbis48.ogg v48.wav
sox -n -r 48000 -c 2 -b 16 f48.wav synth 7.0 sine 523 synth 7.0 pinknoise mix gain -12
flac -s -f -o flac48.flac f48.wav
sox -n -r 22050 -c 1 -b 16 mono22.wav synth 2.3 sine 600 synth 2.3 pinknoise mix gain -9
sox -n -r 44100 -c 6 -b 16 s51.wav synth 2.0 sine 200 sine 300 sine 400 sine 60 pinknoise \
    pinknoise gain -8
flac -s -f --channel-map=none -o s51.flac s51.wav 2>/dev/null
rm m44.wav f44.wav v48.wav f48.wav s51.wav
