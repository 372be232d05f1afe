#pragma once
// What the MP3/WMA disc road shares: the audio files the user puts on the disc, made at test
// time with sox, flac, oggenc and ffmpeg (a few seconds each, tagged), a text file and a
// damaged FLAC; and the outside tools that read what the disc holds: isoinfo for the names and
// the files, mp3val, ffprobe for the length and the codec, mutagen for the tags and FFmpeg's
// EBU R128 measurement for the loudness.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/status/tests/StatusFlowSupport.h"
#include "sonmarek/tests/LoudnessPeer.h"
#include "vanto/data/tests/PythonRunner.h"

namespace mp3roadtest {

namespace stdfs = std::filesystem;
using statusflowtest::quoted;
using statusflowtest::runCommand;

// The level the normaliser's automatic mode aims at: 89 dB on its scale, which is the
// loudness plus 107 dB.
inline constexpr double kTargetLufs = 89.0 - 107.0;

// One audio file of the compilation: its source, the name it has on the disc once converted,
// its length and the tags it carries into the converted file.
struct STrack {
    stdfs::path source;
    std::string discName;
    double seconds = 0;
    std::map<std::string, std::string> tags;
};

// The sources of the road below the folder: a FLAC and an Ogg Vorbis track at 44.1 kHz and a
// 48 kHz WAV, of different loudness (a quiet chord, pink noise near the target, a tone between),
// each tagged; and a text file. Empty when a tool failed (the failure is reported).
struct SSources {
    std::vector<STrack> tracks;
    stdfs::path text;
};

inline bool made(const std::string& command) {
    const statusflowtest::SCommandResult result = runCommand(command);
    if (result.status != 0) {
        ADD_FAILURE() << command << "\n" << result.output;
        return false;
    }
    return true;
}

inline SSources makeSources(const stdfs::path& folder, const std::string& extension) {
    stdfs::create_directories(folder / "pcm");
    const stdfs::path flac = folder / "Flac Song.flac";
    const stdfs::path ogg = folder / "Vorbis Song.ogg";
    const stdfs::path wav = folder / "Wave Song.wav";
    const stdfs::path chord = folder / "pcm" / "chord.wav";
    const stdfs::path noise = folder / "pcm" / "noise.wav";
    if (!made("sox -n -r 44100 -c 2 -b 16 " + quoted(chord) +
              " synth 3 sine 440 sine 660 vol 0.05") ||
        !made("flac -s -f -T 'TITLE=Flac Song' -T 'ARTIST=Road Artist' -T 'ALBUM=Road Album' "
              "-T TRACKNUMBER=1 -o " +
              quoted(flac) + " " + quoted(chord)) ||
        !made("sox -n -r 44100 -c 2 -b 16 " + quoted(noise) + " synth 3 pinknoise vol 0.5") ||
        !made("oggenc -Q -t 'Vorbis Song' -a 'Road Artist' -l 'Road Album' -N 2 -o " + quoted(ogg) +
              " " + quoted(noise)) ||
        !made("ffmpeg -v error -nostdin -y -f lavfi -i "
              "sine=frequency=330:duration=3:sample_rate=48000 -ac 2 -metadata 'title=Wave Song' "
              "-metadata 'artist=Road Artist' " +
              quoted(wav))) {
        return {};
    }
    const std::map<std::string, std::string> album = {{"artist", "Road Artist"},
                                                      {"album", "Road Album"}};
    SSources sources;
    sources.tracks = {
        {flac, "Flac Song" + extension, 3.0, album},
        {ogg, "Vorbis Song" + extension, 3.0, album},
        // A WAV file's tags are its RIFF INFO list: title and artist.
        {wav, "Wave Song" + extension, 3.0, {{"title", "Wave Song"}, {"artist", "Road Artist"}}},
    };
    sources.tracks[0].tags["title"] = "Flac Song";
    sources.tracks[0].tags["tracknumber"] = "1";
    sources.tracks[1].tags["title"] = "Vorbis Song";
    sources.tracks[1].tags["tracknumber"] = "2";
    sources.text = folder / "notes.txt";
    std::ofstream(sources.text, std::ios::binary) << "the notes of the disc, left as they are\n";
    stdfs::remove_all(folder / "pcm");
    return sources;
}

// A FLAC file whose header is sound (the stream information says three seconds of CD audio)
// and whose frames are garbage: no frame of it can be decoded. Empty when no FLAC was made.
inline stdfs::path makeDamagedFlac(const stdfs::path& folder) {
    stdfs::create_directories(folder);
    const stdfs::path pcm = folder / "damaged.wav";
    const stdfs::path damaged = folder / "Damaged Song.flac";
    if (!made("sox -n -r 44100 -c 2 -b 16 " + quoted(pcm) + " synth 3 sine 550 vol 0.2") ||
        !made("flac -s -f -T 'TITLE=Damaged Song' -o " + quoted(damaged) + " " + quoted(pcm))) {
        return {};
    }
    stdfs::remove(pcm);
    std::string bytes;
    {
        std::ifstream in(damaged, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // "fLaC", then metadata blocks (a flag byte whose top bit marks the last one, a 24-bit
    // length): everything after the last block is replaced.
    std::size_t at = 4;
    while (at + 4 <= bytes.size()) {
        const auto flags = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                                   (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                                   static_cast<unsigned char>(bytes[at + 3]);
        at += 4 + length;
        if (flags & 0x80) {
            break;
        }
    }
    if (at >= bytes.size()) {
        ADD_FAILURE() << "no frames after the FLAC header";
        return {};
    }
    bytes.resize(at);
    std::uint32_t value = 0x9E3779B9u;
    for (int i = 0; i < 64 * 1024; ++i) {
        value = value * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(value >> 24));
    }
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
    return damaged;
}

// -- What the outside tools read of the disc --

// The file of the image's Joliet tree at the path ("a.mp3", "folder/b.mp3"), extracted by
// isoinfo into the target; false when isoinfo fails or gives nothing.
inline ::testing::AssertionResult extractFromIso(const stdfs::path& image,
                                                 const std::string& discPath,
                                                 const stdfs::path& target) {
    stdfs::create_directories(target.parent_path());
    // The Joliet names may carry the version ";1", which isoinfo wants in the path.
    std::string output;
    for (const std::string& version : {std::string(), std::string(";1")}) {
        const statusflowtest::SCommandResult extracted =
            runCommand("isoinfo -J -i " + quoted(image) + " -x " +
                       quoted(stdfs::path("/" + discPath + version)) + " > " + quoted(target));
        std::error_code error;
        if (extracted.status == 0 && stdfs::exists(target) && stdfs::file_size(target, error) > 0) {
            return ::testing::AssertionSuccess();
        }
        output += extracted.output;
    }
    return ::testing::AssertionFailure()
           << "isoinfo extracts nothing of " << discPath << ": " << output;
}

// Whether mp3val finds nothing to warn of in the MP3 file.
inline ::testing::AssertionResult passesMp3val(const stdfs::path& file) {
    const statusflowtest::SCommandResult checked = runCommand("mp3val " + quoted(file));
    if (checked.status != 0 || checked.output.find("WARNING") != std::string::npos ||
        checked.output.find("ERROR") != std::string::npos ||
        checked.output.find("MPEG frames") == std::string::npos) {
        return ::testing::AssertionFailure() << checked.output;
    }
    return ::testing::AssertionSuccess();
}

// One entry of ffprobe's view of a file (format=duration, stream=codec_name, ...); empty when
// ffprobe gives none.
inline std::string probe(const stdfs::path& file, const std::string& entry) {
    const statusflowtest::SCommandResult probed =
        runCommand("ffprobe -v error -select_streams a:0 -show_entries " + entry +
                   " -of default=nw=1:nk=1 " + quoted(file));
    std::istringstream lines(probed.output);
    std::string first;
    std::getline(lines, first);
    return probed.status == 0 ? first : std::string();
}

inline double durationOf(const stdfs::path& file) {
    const std::string text = probe(file, "format=duration");
    return text.empty() ? -1.0 : std::atof(text.c_str());
}

// The tags mutagen reads of the file under its easy names (title, artist, album, tracknumber
// without a "/total"), WMA attributes mapped to the same names.
inline std::map<std::string, std::string> tagsOf(const stdfs::path& file) {
    const std::string script = R"(
import sys, mutagen
f = mutagen.File(sys.argv[1], easy=True)
tags = {}
if f is not None and type(f).__name__ == 'ASF':
    names = {'Title': 'title', 'Author': 'artist', 'WM/AlbumTitle': 'album',
             'WM/TrackNumber': 'tracknumber'}
    for key, values in (f.tags or {}).items():
        if key in names:
            tags[names[key]] = str(values[0])
elif f is not None:
    for key in ('title', 'artist', 'album', 'tracknumber'):
        values = (f.tags or {}).get(key)
        if values:
            tags[key] = str(values[0]).split('/')[0]
for key in sorted(tags):
    print('%s=%s' % (key, tags[key]))
)";
    const statusflowtest::SCommandResult read = runCommand(
        vanto::testing::systemPython() + " -c " + quoted(stdfs::path(script)) + " " + quoted(file));
    EXPECT_EQ(read.status, 0) << read.output;
    std::map<std::string, std::string> tags;
    std::istringstream lines(read.output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            tags[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return tags;
}

// The converted file against its source: the length of the source within the encoder's
// padding (the last frame filled and the encoder's delay, well under a fifth of a second), the
// source's tags, and the loudness within 1 LU of the target.
inline void expectConvertedTrack(const stdfs::path& converted, const STrack& track) {
    SCOPED_TRACE(track.discName);
    const double seconds = durationOf(converted);
    EXPECT_GE(seconds, track.seconds - 0.02);
    EXPECT_LE(seconds, track.seconds + 0.2);
    EXPECT_EQ(tagsOf(converted), track.tags);
    const std::optional<double> loudness = loudnesstest::ffmpegLoudness(converted);
    ASSERT_TRUE(loudness.has_value());
    EXPECT_NEAR(*loudness, kTargetLufs, 1.0);
}

}  // namespace mp3roadtest
