#!/bin/sh
# Makes the short audio and video files the media plug-in tests decode, into the folder given
# as the only argument. Every file is two or three seconds long: a tone per channel with a
# little noise, so lossy encoders have something to keep.
set -eu
out="$1"
mkdir -p "$out"
cd "$out"
q="-v error -nostdin -y"

# The 44.1 kHz stereo master every 44.1 kHz fixture is made from.
sox -n -r 44100 -c 2 -b 16 master.wav synth 2.5 sine 440 sine 660 remix 1 2 \
    synth 2.5 whitenoise mix gain -6
cp master.wav wav16.wav
sox master.wav -b 24 wav24.wav
flac -s -f -o flac.flac master.wav
oggenc -Q -q 4 -o vorbis.ogg master.wav
opusenc --quiet --bitrate 96 master.wav opus.opus
ffmpeg $q -i master.wav -c:a aac -b:a 128k aac.m4a
ffmpeg $q -i master.wav -c:a alac alac.m4a
ffmpeg $q -i master.wav -c:a wmav2 -b:a 128k wma.wma
lame --quiet -b 192 master.wav cbr.mp3
lame --quiet -V 4 master.wav vbr.mp3

# Other rates and layouts.
sox -n -r 44100 -c 1 -b 16 mono.wav synth 2.2 sine 523 synth 2.2 whitenoise mix gain -6
oggenc -Q -q 4 -o vorbis-mono.ogg mono.wav
sox -n -r 22050 -c 2 -b 16 r22.wav synth 2.3 sine 300 sine 500 gain -3
sox -n -r 48000 -c 2 -b 16 r48.wav synth 2.1 sine 700 sine 900 gain -3
flac -s -f -o r48.flac r48.wav
lame --quiet -b 64 -m m --resample 22.05 mono.wav mono22.mp3
sox -n -r 44100 -c 6 -b 16 s51.wav synth 2.0 sine 200 sine 300 sine 400 sine 100 sine 500 \
    sine 600 gain -2
flac -s -f --channel-map=none -o s51.flac s51.wav 2>/dev/null

# Video: a 4:2:0 clip with sound, an RGB clip, and a clip without sound.
ffmpeg $q -f lavfi -i testsrc2=size=320x240:rate=25:duration=2 \
    -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 \
    -c:v mpeg4 -q:v 3 -pix_fmt yuv420p -c:a aac -ac 2 clip.mp4
ffmpeg $q -f lavfi -i testsrc2=size=160x120:rate=10:duration=1 -c:v png rgb.mkv
ffmpeg $q -f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v mpeg4 -an silent.mp4

# Files that are no audio: text, noise behind audio names, a cut-off FLAC.
printf 'This is a text file, not a sound.\n' > text.wav
head -c 65536 /dev/urandom > noise.flac
head -c 65536 /dev/urandom > noise.mp3
head -c 2000 flac.flac > cut.flac
