// Audio files decoded to raw CD audio (44,100 Hz, 2 channels, 16 bits) through the media
// framework's plug-in handler (openAudioSource), written to a raw PCM file, beside the
// reference tools writing the same bytes to a file: a 60-minute 320 kbit/s stereo MP3 beside
// `mpg123 -q -s`, 10-minute FLAC and Ogg Vorbis files beside `ffmpeg -f s16le`, and the MP3
// and FLAC read boxed (the source in the child process kuv2_slave) beside in process. The
// input files are made once with sox, lame, flac and oggenc and kept in the benchmark's build
// folder. Wall time, best of three runs after a warm-up run; the outputs are compared.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/ShellSupport.h"
#include "kuv2/AudioChunk.h"
#include "kuv2/BoxedPlugins.h"
#include "kuv2/Context.h"
#include "kuv2/PluginHandler.h"
#include "kuv2/SlaveHandler.h"
#include "kuv2/decmpa/MpaPlugin.h"
#include "kuv2/ffmpeg/FFmpegPlugin.h"
#include "vanto/core/URI.h"

namespace {

namespace stdfs = std::filesystem;

using benchshell::quote;
using benchshell::run;

// The benchmark's inputs, made on the first run: the 60-minute sound (tones over pink noise,
// so the encoders have something to keep) as MP3, and its first 10 minutes as FLAC and Vorbis.
bool makeInputs(const stdfs::path& folder) {
    stdfs::create_directories(folder);
    const stdfs::path mp3 = folder / "hour320.mp3";
    if (!stdfs::exists(mp3)) {
        std::printf("making the 60-minute MP3 (once)...\n");
        std::fflush(stdout);
        const stdfs::path part = folder / "hour320.part.mp3";
        if (!run("sox -n -r 44100 -c 2 -b 16 -t wav - synth 3600 pinknoise sine 440 sine 660 "
                 "remix 1,2 1,3 gain -9 2>/dev/null | lame --quiet -b 320 - " +
                 quote(part.string())) ||
            std::rename(part.c_str(), mp3.c_str()) != 0) {
            return false;
        }
    }
    const stdfs::path wav = folder / "ten.wav";
    if (!stdfs::exists(folder / "ten.flac") || !stdfs::exists(folder / "ten.ogg")) {
        if (!run("sox -n -r 44100 -c 2 -b 16 " + quote(wav.string()) +
                 " synth 600 pinknoise sine 440 sine 660 remix 1,2 1,3 gain -9") ||
            !run("flac -s -f -o " + quote((folder / "ten.flac").string()) + " " +
                 quote(wav.string())) ||
            !run("oggenc -Q -q 5 -o " + quote((folder / "ten.ogg").string()) + " " +
                 quote(wav.string()))) {
            return false;
        }
        stdfs::remove(wav);
    }
    return true;
}

// Decodes file through a plug-in handler (boxed or in process) into output; false on failure.
bool decode(const stdfs::path& file, const stdfs::path& output, bool boxed) {
    const vanto::P<kuv2::common::IKUVContext> context = kuv2::audio::createAudioContext();
    context->addPlugin(vanto::String("kuv2_ffmpeg"));
    context->addPlugin(vanto::String("kuv2_decmpa"));
    const vanto::P<kuv2::common::IPluginHandler> handler =
        kuv2::common::createPluginHandler(context, boxed);
    vanto::P<kuv2::common::IAudioSource> source = handler->openAudioSource(
        vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(file.string())), 44100, 2, 2, false);
    if (!source) {
        return false;
    }
    if (!source->isOpened()) {
        source->open();
    }
    FILE* out = std::fopen(output.c_str(), "wb");
    if (!out) {
        return false;
    }
    bool ok = true;
    while (const vanto::P<kuv2::audio::IAudioChunk> chunk = source->getNextAudioChunk()) {
        ok = ok && std::fwrite(chunk->getData(), 1, chunk->getSize(), out) ==
                       static_cast<size_t>(chunk->getSize());
    }
    source->close();
    return std::fclose(out) == 0 && ok;
}

// The best wall time of three runs after a warm-up run, in seconds; negative on failure.
double bestOf3(const std::function<bool()>& work) {
    double best = 1e30;
    for (int i = 0; i < 4; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            return -1.0;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (i > 0) {
            best = std::min(best, seconds);
        }
    }
    return best;
}

bool sameFiles(const stdfs::path& a, const stdfs::path& b) {
    return run("cmp -s " + quote(a.string()) + " " + quote(b.string()));
}

void compare(const char* what, const stdfs::path& file, const std::string& peerName,
             const std::string& peerCommand, const stdfs::path& work, bool withBoxed) {
    const stdfs::path ours = work / "ours.raw";
    const stdfs::path theirs = work / "theirs.raw";
    const stdfs::path boxed = work / "boxed.raw";
    const double own = bestOf3([&] { return decode(file, ours, false); });
    const double peer = bestOf3([&] { return run(peerCommand + " > " + quote(theirs.string())); });
    std::printf("%-34s openAudioSource %7.2f s   %-16s %7.2f s   ratio %.3fx   output %s\n", what,
                own, peerName.c_str(), peer, own / peer,
                sameFiles(ours, theirs) ? "identical" : "DIFFERS");
    if (withBoxed) {
        const double box = bestOf3([&] { return decode(file, boxed, true); });
        std::printf(
            "%-34s boxed           %7.2f s   in process       %7.2f s   ratio %.3fx   "
            "output %s\n",
            what, box, own, box / own, sameFiles(boxed, ours) ? "identical" : "DIFFERS");
    }
    std::fflush(stdout);
    stdfs::remove(ours);
    stdfs::remove(theirs);
    stdfs::remove(boxed);
}

}  // namespace

int main() {
    const stdfs::path folder = KUV2_BENCH_FOLDER;
    if (!makeInputs(folder)) {
        std::fprintf(stderr, "the benchmark's input files could not be made\n");
        return 1;
    }
    kuv2::ffmpeg::install();
    kuv2::decmpa::install();
    kuv2::common::installBoxedFactory();
    kuv2::common::SlaveSettings::setProgramPath(vanto::String::fromUTF8Bytes(KUV2_SLAVE_PROGRAM));
    const stdfs::path work = folder / "work";
    stdfs::create_directories(work);
    compare("MP3 60 min 320 kbit/s", folder / "hour320.mp3", "mpg123 -q -s",
            "mpg123 -q -s " + quote((folder / "hour320.mp3").string()), work, true);
    compare("FLAC 10 min", folder / "ten.flac", "ffmpeg -f s16le",
            "ffmpeg -v error -nostdin -i " + quote((folder / "ten.flac").string()) + " -f s16le -",
            work, true);
    compare("Ogg Vorbis 10 min", folder / "ten.ogg", "ffmpeg -f s16le",
            "ffmpeg -v error -nostdin -i " + quote((folder / "ten.ogg").string()) + " -f s16le -",
            work, false);
    return 0;
}
