// Audio encoders writing real files from a 10-minute stereo 44.1 kHz WAV (sweeping tones over
// pink noise), each beside its peer on the same input: FLAC (the FLAC writer) beside `flac -5`,
// Ogg Vorbis at quality 0.5 beside `oggenc -q5`, Opus at 128 kbit/s beside `opusenc --bitrate
// 128 --framesize 60`, MP3 at 192 kbit/s (the MP3 encoder) beside `lame -b 192 --cbr`. Our side
// reads the WAV file in 0.1 s blocks as the ripping loop hands them over. Wall time and processor
// time, each the best of three runs, ours and the peer's taken in turn; sizes of the files written.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/ShellSupport.h"
#include "kelvad/audio/Mp3AcmEncoder.h"
#include "kuv2/AudioChunk.h"
#include "kuv2/Context.h"
#include "kuv2/writers/FLACFormat.h"
#include "kuv2/writers/OGGFormat.h"
#include "kuv2/writers/OpusFormat.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryManager.h"

namespace {

namespace stdfs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kBlockFrames = kRate / 10;

using benchshell::quote;
using benchshell::run;

// Calls block for every 0.1 s of the WAV file's samples (the data chunk found by walking the
// RIFF chunks); false when the file cannot be read.
bool readBlocks(const stdfs::path& wav, const std::function<bool(const char*, int)>& block) {
    std::ifstream in(wav, std::ios::binary);
    char header[12];
    if (!in.read(header, 12) || std::memcmp(header, "RIFF", 4) != 0) {
        return false;
    }
    char chunk[8];
    std::uint32_t size = 0;
    while (in.read(chunk, 8)) {
        std::memcpy(&size, chunk + 4, 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            break;
        }
        in.seekg(size + (size & 1), std::ios::cur);
    }
    std::vector<char> buffer(static_cast<std::size_t>(kBlockFrames) * 4);
    std::uint64_t left = size;
    while (left > 0 && in) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        in.read(buffer.data(), static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0 || !block(buffer.data(), static_cast<int>(got / 4))) {
            return false;
        }
        left -= got;
    }
    return true;
}

// The writer fed from the WAV file, closed at the end.
bool throughWriter(const vanto::P<kuv2::common::IAudioFormat>& writer, const stdfs::path& wav) {
    writer->open();
    if (!writer->isOpened()) {
        return false;
    }
    const vanto::P<vanto::IMemoryManager> memory = vanto::newObject<vanto::CMemoryManager>();
    const bool ok = readBlocks(wav, [&](const char* data, int frames) {
        const vanto::P<vanto::IMemoryBlock> block = memory->getMemoryBlock(frames * 4);
        std::memcpy(block->getData(), data, static_cast<std::size_t>(frames) * 4);
        writer->writeAudioChunk(kuv2::audio::newAudioChunk(0.0, block));
        return true;
    });
    writer->close();
    return ok;
}

vanto::P<vanto::IURI> uriOf(const stdfs::path& path) {
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path.string()));
}

struct Times {
    double wall = 1e30;
    double cpu = 1e30;
};

double cpuSeconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The wall time of one run and the processor time it took (this process's for our side,
// the children's for a peer), in seconds; a failed run counts as forever.
Times timed(const std::function<bool()>& work, int who) {
    rusage before{};
    getrusage(who, &before);
    const auto start = std::chrono::steady_clock::now();
    if (!work()) {
        std::fprintf(stderr, "a run failed\n");
        return {};
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage after{};
    getrusage(who, &after);
    return {wall, cpuSeconds(after) - cpuSeconds(before)};
}

// The format named on the command line; empty for all.
std::string onlyFormat;

void compare(const char* what, const std::function<bool()>& ours, const stdfs::path& ourFile,
             const std::string& peerName, const std::string& peerCommand,
             const stdfs::path& peerFile) {
    if (!onlyFormat.empty() && std::string(what).rfind(onlyFormat, 0) != 0) {
        return;
    }
    Times own;
    Times peer;
    for (int i = 0; i < 3; ++i) {
        const Times a = timed(ours, RUSAGE_SELF);
        const Times b = timed([&] { return run(peerCommand); }, RUSAGE_CHILDREN);
        own = {std::min(own.wall, a.wall), std::min(own.cpu, a.cpu)};
        peer = {std::min(peer.wall, b.wall), std::min(peer.cpu, b.cpu)};
    }
    std::error_code ignored;
    std::printf(
        "%-18s ours %6.2f s (cpu %6.2f s) %9ju bytes   %-38s %6.2f s (cpu %6.2f s) %9ju bytes   "
        "ratio %.3fx (cpu %.3fx)\n",
        what, own.wall, own.cpu, static_cast<std::uintmax_t>(stdfs::file_size(ourFile, ignored)),
        peerName.c_str(), peer.wall, peer.cpu,
        static_cast<std::uintmax_t>(stdfs::file_size(peerFile, ignored)), own.wall / peer.wall,
        own.cpu / peer.cpu);
    std::fflush(stdout);
}

}  // namespace

// An argument names the one format to run ("FLAC", "Ogg", "Opus", "MP3"); none runs all.
int main(int argc, char** argv) {
    onlyFormat = argc > 1 ? argv[1] : "";
    const stdfs::path folder = stdfs::temp_directory_path() / "tw-audio-encode-bench";
    stdfs::create_directories(folder);
    const stdfs::path wav = folder / "ten.wav";
    if (!stdfs::exists(wav) &&
        !run("sox -n -r 44100 -c 2 -b 16 " + quote(wav.string()) +
             " synth 600 sine 110-880 sine 165-660 pinknoise remix 1,3 2,3 tremolo 0.7 30 "
             "gain -6")) {
        std::fprintf(stderr, "the 10-minute WAV could not be made\n");
        return 1;
    }
    const std::string in = quote(wav.string());
    const auto context = [] { return kuv2::audio::createAudioContext(); };

    const stdfs::path flac = folder / "ours.flac";
    compare(
        "FLAC",
        [&] {
            return throughWriter(vanto::newObject<kuv2::flac::CFLACFormat>(
                                     context(), u"kuv2_flac", uriOf(flac), kRate, 2, 2),
                                 wav);
        },
        flac, "flac -5", "flac -s -f -5 -o " + quote((folder / "peer.flac").string()) + " " + in,
        folder / "peer.flac");

    const stdfs::path ogg = folder / "ours.ogg";
    compare(
        "Ogg Vorbis q 0.5",
        [&] {
            auto writer = vanto::newObject<kuv2::vorbis::COGGFormat>(context(), u"kuv2_vorbis",
                                                                     uriOf(ogg), kRate, 2, 2);
            writer->setAudioQuality(0.5);
            return throughWriter(writer, wav);
        },
        ogg, "oggenc -q5", "oggenc -Q -q5 -o " + quote((folder / "peer.ogg").string()) + " " + in,
        folder / "peer.ogg");

    const stdfs::path opus = folder / "ours.opus";
    compare(
        "Opus 128 kbit/s",
        [&] {
            auto writer = vanto::newObject<kuv2::opus::COpusFormat>(context(), u"kuv2_opus",
                                                                    uriOf(opus), kRate, 2, 2);
            writer->setAudioBitRate(128000, -1, -1);
            return throughWriter(writer, wav);
        },
        opus, "opusenc --bitrate 128 --framesize 60",
        "opusenc --quiet --bitrate 128 --framesize 60 " + in + " " +
            quote((folder / "peer.opus").string()),
        folder / "peer.opus");

    const stdfs::path mp3 = folder / "ours.mp3";
    const std::string mp3Path = mp3.string();
    compare(
        "MP3 192 kbit/s",
        [&] {
            CMP3ACMEncoder encoder;
            const CTagMap tags;
            if (!encoder.Open(std::u16string(mp3Path.begin(), mp3Path.end()), kRate, 2, false, 0,
                              192000, &tags)) {
                return false;
            }
            return readBlocks(wav, [&](const char* data,
                                       int frames) { return encoder.Write(data, frames); }) &&
                   encoder.Close();
        },
        mp3, "lame -b 192 --cbr",
        "lame --quiet -b 192 --cbr " + in + " " + quote((folder / "peer.mp3").string()),
        folder / "peer.mp3");
    return 0;
}
