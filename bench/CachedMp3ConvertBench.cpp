// Twenty FLAC tracks (about 70 minutes in all) converted to MP3 at 192 kbit/s by the cached MP3
// converter over the engine's CD-audio stream of each file, as the conversion page's worker
// runs it (no normalisation, no tags), beside `flac -d -c T | lame -b 192 --cbr - T.mp3` per
// track. Both on core 0: this process pins itself, the peer runs under `taskset -c 0`. The
// tracks are made with sox and flac in a temporary folder at the start. Prints both wall times
// and their ratio (goal: at most 1.05).

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ShellSupport.h"
#include "kelvad/audio/CDAudioStreamConverter.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TempFileContainer.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/SoundStream.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/LocatorText.h"

namespace {

namespace stdfs = std::filesystem;
using benchshell::quote;
using benchshell::run;
using Clock = std::chrono::steady_clock;

constexpr int kTracks = 20;
constexpr int kBitRate = 192000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// 20 tracks of 3:20 to 3:39 (70 minutes in all, FLAC written by sox): swept tones over pink noise,
// each a little different.
std::vector<stdfs::path> makeTracks(const stdfs::path& folder) {
    std::vector<stdfs::path> tracks;
    for (int i = 0; i < kTracks; ++i) {
        const stdfs::path track = folder / ("track" + std::to_string(i) + ".flac");
        const int seconds = 200 + i;
        const int low = 110 + 7 * i;
        if (!run("sox -V1 -n -r 44100 -c 2 -b 16 " + quote(track.string()) + " synth " +
                 std::to_string(seconds) + " sine " + std::to_string(low) + "-" +
                 std::to_string(low * 6) + " sine " + std::to_string(low * 3 / 2) + "-" +
                 std::to_string(low * 4) + " pinknoise remix 1,3 2,3 tremolo 0.6 30 gain -6")) {
            return {};
        }
        tracks.push_back(track);
    }
    return tracks;
}

vorx::Ref<vorx::IString> urlOf(const stdfs::path& path) {
    const std::string text = vorx::engine::fileLocatorOf(path.string());
    return vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText(text.c_str(), -1));
}

std::u16string wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The converter's side: one MP3 file per track in the container (removed with it at the
// end); false on a failure. bytes gets the size of the files.
bool convertAll(const std::vector<stdfs::path>& tracks, const stdfs::path& folder,
                std::uint64_t& bytes) {
    CSessionReport report;
    report.Init();
    SConverterServices services;
    services.tempFiles =
        vanto::newObject<CTempFileContainer>([] { return vanto::P<vanto::IValueStore>(); });
    services.tempFiles->SetTempFolder(wide(folder.string()));
    services.report = &report;
    for (const stdfs::path& track : tracks) {
        const vorx::Ref<vorx::IString> url = urlOf(track);
        const auto described =
            vorx::Ref<vorx::IInterface>::adopt(VORX_Audio_GetMediaSourceInfo(url.get(), 0));
        const auto info =
            vorx::query<vorx::IMediaSourceInfo>(described.get(), vorx::kIdMediaSourceInfo);
        const auto source =
            vorx::Ref<vorx::IReadStream>::adopt(VORX_Audio_CreateCDAudioStream(url.get(), 0));
        if (!info || !source) {
            std::fprintf(stderr, "no CD audio for %s\n", track.c_str());
            return false;
        }
        const auto ms = static_cast<std::uint32_t>(info->GetPlayingTime() * 1000);
        const vorx::Ref<ICDAudioStreamConverter> converter = CreateMP3StreamConverterEx(
            services, source.get(), wide(vorx::engine::fileLocatorOf(track.string())), ms);
        const std::int32_t result =
            converter->Init(2, 44100, 2, false, 0.0, kBitRate, -1.0, nullptr, nullptr, nullptr);
        if (result != kConverterReady || converter->GetSize() < 1000) {
            std::fprintf(stderr, "conversion of %s answered %d\n%s\n", track.c_str(), result,
                         report.ToString().c_str());
            return false;
        }
        bytes += converter->GetSize();
    }
    return true;
}

std::uint64_t bytesIn(const stdfs::path& folder) {
    std::uint64_t total = 0;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        total += entry.file_size();
    }
    return total;
}

bool peerAll(const std::vector<stdfs::path>& tracks, const stdfs::path& folder) {
    for (const stdfs::path& track : tracks) {
        const stdfs::path mp3 = folder / (track.stem().string() + ".mp3");
        if (!run("taskset -c 0 sh -c " +
                 quote("flac -d -c -s " + quote(track.string()) +
                       " | lame --quiet -b 192 --cbr - " + quote(mp3.string())))) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main() {
    const stdfs::path folder = stdfs::temp_directory_path() / "tw-cached-mp3-bench";
    stdfs::remove_all(folder);
    stdfs::create_directories(folder / "ours");
    stdfs::create_directories(folder / "peer");
    std::printf("making %d FLAC tracks ...\n", kTracks);
    const std::vector<stdfs::path> tracks = makeTracks(folder);
    if (tracks.empty()) {
        std::fprintf(stderr, "the FLAC tracks could not be made (sox, flac)\n");
        return 1;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) {
        std::fprintf(stderr, "could not pin to core 0\n");
        return 1;
    }
    vorx::engine::install();

    auto start = Clock::now();
    if (!peerAll(tracks, folder / "peer")) {
        std::fprintf(stderr, "the peer failed\n");
        return 1;
    }
    const double peer = secondsSince(start);
    start = Clock::now();
    std::uint64_t ourBytes = 0;
    if (!convertAll(tracks, folder / "ours", ourBytes)) {
        return 1;
    }
    const double ours = secondsSince(start);
    std::printf("cached MP3 converter, 20 tracks at 192 kbit/s: %.2f s\n", ours);
    std::printf("flac -d -c | lame -b 192 --cbr:               %.2f s\n", peer);
    std::printf("MP3 bytes: ours %llu, peer %llu\n", static_cast<unsigned long long>(ourBytes),
                static_cast<unsigned long long>(bytesIn(folder / "peer")));
    std::printf("ratio ours / peer: %.3f (goal at most 1.05)\n", ours / peer);
    stdfs::remove_all(folder);
    return 0;
}
